// What the game's pictures are painted with, as drawn, and where on a
// screenshot a kind of pixel lies.

// The playing cloth, lit or in shade.
export const cloth = (p) => p[1] > p[0] + 25 && p[1] > p[2] + 15;
// A green button's face (lighter than the cloth under it).
export const buttonGreen = (p) => p[1] > 95 && p[1] > p[0] + 40 && p[1] > p[2] + 20;
// The blue-grey of a plain button.
export const buttonBlue = (p) => p[2] > 85 && p[2] > p[0] + 25 && p[2] > p[1] + 10;
// The panels' blue-black backdrop.
export const panelBody = (p) => p[2] > p[0] + 5 && p[2] > p[1] && p[2] >= 32 && p[2] < 90;
// The orange of the power slider and the fire button.
export const controlOrange = (p) => p[0] > 180 && p[1] > 100 && p[1] < 200 && p[2] < 80;
// Caption ink.
export const ink = (p) => p[0] > 200 && p[1] > 200 && p[2] > 190;

export function pixel(img, x, y) {
  const o = (y * img.width + x) * 4;
  return [img.rgba[o], img.rgba[o + 1], img.rgba[o + 2]];
}

/** The share of a box's pixels (whole image if none) that match. */
export function share(img, pred, box = { x0: 0, y0: 0, x1: img.width, y1: img.height }) {
  let n = 0, all = 0;
  for (let y = Math.max(0, box.y0); y < Math.min(img.height, box.y1); ++y)
    for (let x = Math.max(0, box.x0); x < Math.min(img.width, box.x1); ++x, ++all)
      if (pred(pixel(img, x, y))) ++n;
  return all ? n / all : 0;
}

/**
 * The connected areas of matching pixels inside a box, largest first, as
 * boxes (x1, y1 exclusive) with their pixel counts. Areas under minArea
 * pixels (text, specks) are left out.
 */
export function regions(img, pred, box = { x0: 0, y0: 0, x1: img.width, y1: img.height }, minArea = 200) {
  const { width } = img, seen = new Uint8Array(img.width * img.height), out = [];
  const inside = (x, y) => x >= box.x0 && x < box.x1 && y >= box.y0 && y < box.y1;
  for (let y0 = Math.max(0, box.y0); y0 < Math.min(img.height, box.y1); ++y0)
    for (let x0 = Math.max(0, box.x0); x0 < Math.min(img.width, box.x1); ++x0) {
      if (seen[y0 * width + x0] || !pred(pixel(img, x0, y0))) continue;
      const r = { x0, y0, x1: x0 + 1, y1: y0 + 1, area: 0 }, stack = [[x0, y0]];
      seen[y0 * width + x0] = 1;
      while (stack.length) {
        const [x, y] = stack.pop();
        ++r.area;
        r.x0 = Math.min(r.x0, x); r.y0 = Math.min(r.y0, y);
        r.x1 = Math.max(r.x1, x + 1); r.y1 = Math.max(r.y1, y + 1);
        for (const [nx, ny] of [[x + 1, y], [x - 1, y], [x, y + 1], [x, y - 1]]) {
          if (!inside(nx, ny) || nx >= img.width || ny >= img.height || nx < 0 || ny < 0) continue;
          const i = ny * width + nx;
          if (!seen[i] && pred(pixel(img, nx, ny))) {
            seen[i] = 1;
            stack.push([nx, ny]);
          }
        }
      }
      if (r.area >= minArea) out.push(r);
    }
  return out.sort((a, b) => b.area - a.area);
}

export const centre = (r) => ({ x: (r.x0 + r.x1) / 2, y: (r.y0 + r.y1) / 2 });

/** The share of pixels that differ by more than `tolerance` in any channel. */
export function changed(a, b, box = { x0: 0, y0: 0, x1: a.width, y1: a.height }, tolerance = 24) {
  let n = 0, all = 0;
  for (let y = box.y0; y < box.y1; ++y)
    for (let x = box.x0; x < box.x1; ++x, ++all) {
      const p = pixel(a, x, y), q = pixel(b, x, y);
      if (Math.abs(p[0] - q[0]) > tolerance || Math.abs(p[1] - q[1]) > tolerance || Math.abs(p[2] - q[2]) > tolerance) ++n;
    }
  return all ? n / all : 0;
}
