// The game's screens as a player sees them: where the menu's buttons, the
// match's controls and the practice column are, found on the drawn picture.
import * as px from './pixels.mjs';

const byRows = (a, b) => (Math.abs(a.y0 - b.y0) > 8 ? a.y0 - b.y0 : a.x0 - b.x0);

/** The centred panel (menu, set-up, pause), or null. */
export function panel(img) {
  const r = px.regions(img, px.panelBody, undefined, 20000)[0];
  return r && r.x0 < img.width / 2 && r.x1 > img.width / 2 ? r : null;
}

/** The buttons of a kind inside the panel, top row first, left to right. */
export function panelButtons(img, pred) {
  const p = panel(img);
  if (!p) return [];
  return px.regions(img, pred, p, 2500).filter((r) => r.x1 - r.x0 > 60 && r.y1 - r.y0 > 20).sort(byRows);
}

/** The main menu: its game buttons (8 Ball, 9 Ball) are the panel's top green row. */
export function menu(img) {
  const green = panelButtons(img, px.buttonGreen);
  if (green.length < 2) return null;
  return { eight: green[0], nine: green[1], green, plain: panelButtons(img, px.buttonBlue) };
}

/** The set-up panel: Start is the plain button at the bottom right. */
export function setup(img) {
  const plain = panelButtons(img, px.buttonBlue);
  if (plain.length < 2 || menu(img)) return null;
  const bottom = Math.max(...plain.map((r) => r.y1));
  const row = plain.filter((r) => r.y1 > bottom - 10).sort((a, b) => a.x0 - b.x0);
  return row.length >= 2 ? { back: row[0], start: row[row.length - 1] } : null;
}

/** The match screen for a person's turn: the power slider and the fire button. */
export function match(img) {
  const strip = { x0: 0, y0: Math.floor(img.height * 0.75), x1: img.width, y1: img.height };
  const orange = px.regions(img, px.controlOrange, strip, 300);
  const fire = orange.find((r) => Math.abs((r.x1 - r.x0) - (r.y1 - r.y0)) < 0.25 * (r.y1 - r.y0));
  const slider = orange.find((r) => r.x1 - r.x0 > 4 * (r.y1 - r.y0));
  if (!fire || !slider) return null;
  // The square controls of the top band, right to left: pause, sound, view.
  const top = px.regions(img, px.buttonGreen, { x0: Math.floor(img.width / 2), y0: 0, x1: img.width, y1: Math.floor(img.height * 0.15) }, 300)
    .filter((r) => (r.x1 - r.x0) < 1.6 * (r.y1 - r.y0) && (r.y1 - r.y0) < 1.6 * (r.x1 - r.x0))
    .sort((a, b) => b.x0 - a.x0);
  return { fire, slider, pause: top[0], sound: top[1], view: top[2], column: practiceColumn(img) };
}

/**
 * The practice column down the right of the table view, top row first:
 * Try again and Set up, and in set-up Remove, Restore, Save and Load.
 */
export function practiceColumn(img) {
  const band = { x0: Math.floor(img.width * 0.7), y0: Math.floor(img.height * 0.12), x1: img.width, y1: Math.floor(img.height * 0.88) };
  return px.regions(img, px.buttonGreen, band, 1000).filter((r) => r.x1 - r.x0 > 1.8 * (r.y1 - r.y0)).sort(byRows);
}

/**
 * The cue ball seen from behind it: the width in pixels of the lit white
 * disc under the middle of the screen (the cue's shaft below it is
 * narrower). It grows as the camera comes closer, whichever way the aim is.
 */
export function cueBallWidth(img) {
  const white = (p) => p[0] > 235 && p[1] > 235 && p[2] > 225;
  const box = { x0: Math.floor(img.width * 0.35), y0: Math.floor(img.height * 0.45), x1: Math.ceil(img.width * 0.65), y1: Math.floor(img.height * 0.88) };
  const lit = px.regions(img, white, box, 100);
  return lit.length ? lit[0].x1 - lit[0].x0 : 0;
}

/** Where a finger on open cloth turns the aim: the middle band, clear of every control. */
export function openTable(img) {
  return { x: Math.round(img.width * 0.3), y: Math.round(img.height * 0.55) };
}
