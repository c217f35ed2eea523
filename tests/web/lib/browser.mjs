// Headless Chromium through puppeteer-core: Debian's browser (or the one
// CHROMIUM names), a fresh profile, touch emulated as a phone's.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { decodePng } from './png.mjs';

export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      const found = execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
      if (found) return found;
    } catch { /* not this one */ }
  }
  throw new Error('no Chromium found on PATH (install Debian\'s chromium, or set CHROMIUM to its path)');
}

export async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'baizen-web-profile-'));
  const args = [
    // WebGL 2 on the CPU: ANGLE over SwiftShader, with no GPU on the machine.
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    // A closed network: nothing but the game's own server is asked.
    '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--disable-default-apps',
    // Headless Chromium lets sound start with no gesture whatever this says;
    // said outright, so every run starts its sound the same way.
    '--autoplay-policy=no-user-gesture-required',
    // The page is never behind another tab: its frames are not throttled.
    '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
    '--disable-backgrounding-occluded-windows',
  ];
  // Chromium refuses to start as root with its sandbox on.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: findChromium(),
    headless: true,
    userDataDir: profile,
    args,
    protocolTimeout: 120000,
  });
  const close = async () => {
    await browser.close().catch(() => {});
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { browser, close };
}

/**
 * One page of the game, with its console kept, touch on, and the touch
 * gestures a finger makes.
 */
export class GamePage {
  static async open(browser, width = 1280, height = 720) {
    const g = new GamePage(browser, width, height);
    await g.newTab();
    return g;
  }

  constructor(browser, width, height) {
    this.browser = browser;
    this.width = width;
    this.height = height;
    this.log = [];      // {type, text} of every console line and page error
    this.pinched = false;
  }

  async newTab() {
    if (this.page) await this.page.close();
    const page = await this.browser.newPage();
    await page.setViewport({ width: this.width, height: this.height, deviceScaleFactor: 1, hasTouch: true, isMobile: false });
    page.on('console', (m) => this.log.push({ type: m.type(), text: m.text() }));
    page.on('pageerror', (e) => this.log.push({ type: 'pageerror', text: String(e) }));
    page.on('requestfailed', (r) => this.log.push({ type: 'requestfailed', text: `${r.url()} ${r.failure()?.errorText}` }));
    this.page = page;
    this.client = await page.createCDPSession();
    await this.touchOn();
    this.pinched = false;
  }

  // Once an emulated two-finger gesture has run in a tab, Chromium delivers
  // the touches of the next document loaded there as mouse presses: the
  // game's next page opens in a new tab of the same browser (the same
  // stored files and service worker), as a player reopening it would.
  async tabForNextPage() {
    if (this.pinched) await this.newTab();
  }

  /**
   * What went wrong on the page. The game's own log reaches the console as
   * errors (its stderr) with the level in front: its info lines are not.
   */
  errors() {
    return this.log.filter((l) => (l.type === 'error' && !/^\[(info|debug)\] /.test(l.text)) ||
      l.type === 'pageerror' || l.type === 'requestfailed');
  }

  /** Loads the page and waits for the game's first frame. */
  async goto(url, timeout = 60000) {
    await this.tabForNextPage();
    this.log.length = 0;
    await this.page.goto(url, { waitUntil: 'load', timeout });
    await this.waitReady(timeout);
  }

  async reload(timeout = 60000) {
    if (this.pinched) return this.goto(this.page.url(), timeout);
    this.log.length = 0;
    await this.page.reload({ waitUntil: 'load', timeout });
    await this.waitReady(timeout);
  }

  async touchOn() {
    await this.client.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  }

  async waitReady(timeout = 60000) {
    await this.page.waitForFunction(() => window.baizen && window.baizen.ready === true, { timeout, polling: 50 });
  }

  /** The next console line after `from` (an index into log) that matches. */
  async waitForLog(re, { from = 0, timeout = 20000 } = {}) {
    const end = Date.now() + timeout;
    for (;;) {
      for (let i = from; i < this.log.length; ++i) {
        const m = this.log[i].text.match(re);
        if (m) return { index: i, match: m };
      }
      if (Date.now() > end) throw new Error(`no console line matching ${re} within ${timeout} ms`);
      await sleep(50);
    }
  }

  linesMatching(re, from = 0) {
    return this.log.slice(from).map((l) => l.text).filter((t) => re.test(t));
  }

  /** The page as drawn, as RGBA pixels at the page's own size. */
  async picture() {
    return decodePng(Buffer.from(await this.page.screenshot({ type: 'png' })));
  }

  /** Frames drawn by the game (requestAnimationFrame turns on the page). */
  async frames(n = 1) {
    await this.page.evaluate((k) => new Promise((done) => {
      const next = () => (--k <= 0 ? done() : requestAnimationFrame(next));
      requestAnimationFrame(next);
    }), n);
  }

  async touch(type, points) {
    await this.client.send('Input.dispatchTouchEvent', {
      type,
      touchPoints: points.map((p, id) => ({ x: p.x, y: p.y, id, radiusX: 4, radiusY: 4, force: 1 })),
    });
  }

  /** A finger down and up again a few frames later, as a tap lasts. */
  async tap(at) {
    await this.touch('touchStart', [at]);
    await this.frames(3);
    await this.touch('touchEnd', []);
    await this.frames(3);
  }

  /** One finger from `from` to `to` in `steps` moves, a frame apart. */
  async drag(from, to, steps = 12) {
    await this.touch('touchStart', [from]);
    await this.frames(2);
    for (let i = 1; i <= steps; ++i) {
      const t = i / steps;
      await this.touch('touchMove', [{ x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t }]);
      await this.frames(1);
    }
    await this.frames(2);
    await this.touch('touchEnd', []);
    await this.frames(3);
  }

  /**
   * Two fingers about `at`, from `d0` apart to `d1` apart along the width:
   * one finger lands, the second joins it, both spread, and they lift one
   * at a time, as a hand does (two fingers lifted in one event leave the
   * browser's gesture state stuck, and later touches arrive as mouse presses).
   */
  async pinch(at, d0, d1, steps = 12) {
    const pair = (d) => [{ x: at.x - d / 2, y: at.y }, { x: at.x + d / 2, y: at.y }];
    await this.touch('touchStart', pair(d0).slice(0, 1));
    await this.frames(1);
    await this.touch('touchStart', pair(d0));
    await this.frames(2);
    for (let i = 1; i <= steps; ++i) {
      await this.touch('touchMove', pair(d0 + (d1 - d0) * (i / steps)));
      await this.frames(1);
    }
    await this.frames(2);
    await this.touch('touchEnd', pair(d1).slice(0, 1));
    await this.frames(1);
    await this.touch('touchEnd', []);
    await this.frames(3);
    this.pinched = true;
  }

  /** A file the game wrote, read through the page's file system (null if absent). */
  async readFile(file) {
    return this.page.evaluate((f) => {
      try { return Module.FS.readFile(f, { encoding: 'utf8' }); } catch { return null; }
    }, file);
  }

  /** Every file under a folder of the page's file system whose name matches. */
  async findFiles(root, nameRe) {
    return this.page.evaluate((r, src) => {
      const re = new RegExp(src), FS = Module.FS, found = [];
      const walk = (dir, depth) => {
        let names = [];
        try { names = FS.readdir(dir); } catch { return; }
        for (const n of names) {
          if (n === '.' || n === '..') continue;
          const p = (dir === '/' ? '' : dir) + '/' + n;
          if (p === '/dev' || p === '/proc') continue;
          let st;
          try { st = FS.stat(p); } catch { continue; }
          if (FS.isDir(st.mode)) { if (depth < 8) walk(p, depth + 1); } else if (re.test(n)) found.push(p);
        }
      };
      walk(r, 0);
      return found;
    }, root, nameRe.source);
  }
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
