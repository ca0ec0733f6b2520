// The browser build's test: the page served from this machine, driven in headless Chromium
// through playwright-core. Each check prints one line: "ok <name>: ...", "FAIL <name>: ..."
// or "skipped: <name>: <why>"; the run ends with one RESULT line of figures (download size,
// time to first frame, frame rate) and exits non-zero when a check failed.
//
// Checks marked [game] need parts the game provides and skip, saying why, until it does:
//   - content/scenes/game.json, the scene the program opens (first frame, no error lines);
//   - a courier the camera follows, for the drag (and, when the game reports them, stats
//     COURIER_KEYS with its ground position);
//   - a --bot flag that plays by itself and reports a `deliveries` stat, for a delivery;
//   - COUNTER_KEYS stats of stored counters (reported with --bot), for the reload check;
//   - an audio device, opened at the first touch and running after it.
// Everything else checks the engine and the page: touch and mouse reaching the engine's
// input, the canvas filling a phone's screen with the pixel ratio capped, audio opened by
// the first touch, stored settings surviving a reload through IndexedDB.
//
//   node tools/web/test.mjs BUILD_DIR SOURCE_DIR     (HX_CHROMIUM: the browser to use)
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import zlib from 'node:zlib';
import { decodePng, pixelVariety, pixelDifference } from './png.mjs';
import { startServer } from './server.mjs';

const COURIER_KEYS = ['courier_x', 'courier_z'];
const COUNTER_KEYS = ['cash', 'gems'];

const [buildDir, sourceDir] = process.argv.slice(2).map((p) => path.resolve(p));
const require = createRequire(path.join(buildDir, 'node_modules', 'x.js'));
const { chromium } = require('playwright-core');

function findChromium() {
  if (process.env.HX_CHROMIUM) return process.env.HX_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {}
  }
  throw new Error('no chromium on PATH (set HX_CHROMIUM)');
}

const results = [];
let failed = 0;
function report(status, name, detail) {
  if (status === 'ok') console.log(`ok   ${name}: ${detail}`);
  else if (status === 'skip') console.log(`skipped: ${name}: ${detail}`);
  else {
    failed++;
    console.log(`FAIL ${name}: ${detail}`);
  }
  results.push({ status, name });
}
class Skip extends Error {}
async function check(name, fn) {
  try {
    report('ok', name, await fn());
  } catch (err) {
    if (err instanceof Skip) report('skip', name, err.message);
    else report('fail', name, err && err.stack ? err.stack.split('\n').slice(0, 3).join(' | ') : String(err));
  }
}
function expect(cond, message) {
  if (!cond) throw new Error(message);
}
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// --- the page -------------------------------------------------------------------------------
const { server, port } = await startServer(buildDir, 0);
const base = `http://127.0.0.1:${port}/hexpress.html`;
const browser = await chromium.launch({
  executablePath: findChromium(),
  args: ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
    '--disable-quic',
    // Audio must wait for a gesture, as on a phone; WebGL on the software renderer when
    // there is no GPU (newer Chromium asks for this explicitly).
    '--autoplay-policy=user-gesture-required', '--enable-unsafe-swiftshader'],
});

// A phone held upright unless told otherwise.
async function open({ query = '', viewport = { width: 540, height: 960 }, scale = 1, throttle = 1,
  context = null, waitFrames = 1 } = {}) {
  const ctx = context || (await browser.newContext({ viewport, deviceScaleFactor: scale, hasTouch: true, isMobile: true }));
  const page = await ctx.newPage();
  const log = [];
  const pageErrors = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => pageErrors.push(e.message));
  const cdp = await ctx.newCDPSession(page);
  if (throttle !== 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
  await page.goto(base + query);
  if (waitFrames > 0) await waitForFrames(page, waitFrames, pageErrors);
  return { ctx, page, cdp, log, pageErrors, close: () => (context ? page.close() : ctx.close()) };
}
async function waitForFrames(page, n, pageErrors = [], timeout = 30000) {
  try {
    await page.waitForFunction((k) => window.Module && Module.hexpressStats && (Module.hexpressStats() || { frames: 0 }).frames >= k, n,
      { timeout, polling: 20 });
  } catch (err) {
    throw new Error(`no frame ${n} within ${timeout} ms${pageErrors.length ? ': ' + pageErrors.join('; ') : ''}`);
  }
}
const stats = (page) => page.evaluate(() => Module.hexpressStats());
async function framesLater(page, k) {
  const now = (await stats(page)).frames;
  await waitForFrames(page, now + k);
}
async function canvasPixels(page) {
  const png = await page.locator('#canvas').screenshot();
  return decodePng(png);
}
async function touch(cdp, type, points) {
  await cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map(([x, y], id) => ({ x, y, id, radiusX: 4, radiusY: 4, force: 1 })),
  });
}
// A finger drag from one point to another over `steps` moves, one per display frame or so.
async function drag(cdp, page, from, to, steps = 30) {
  await touch(cdp, 'touchStart', [from]);
  for (let i = 1; i <= steps; i++) {
    const t = i / steps;
    await touch(cdp, 'touchMove', [[from[0] + (to[0] - from[0]) * t, from[1] + (to[1] - from[1]) * t]]);
    await page.waitForTimeout(16);
  }
}
const hasScene = fs.existsSync(path.join(sourceDir, 'content', 'scenes', 'game.json'));
const errorLines = (log) => log.filter((l) => /^error\b/.test(l));

// --- checks ---------------------------------------------------------------------------------
let first;
await check('page loads and runs frames', async () => {
  first = await open({ waitFrames: 3 });
  // Before any gesture the game has opened no sound output (it opens at the first touch).
  first.audioAtLoad = await first.page.evaluate(() =>
    Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none');
  expect(first.pageErrors.length === 0, 'page errors: ' + first.pageErrors.join('; '));
  const s = await stats(first.page);
  expect(s.running, 'the loop is not running');
  const gl = first.log.find((l) => l.startsWith('info Window:')) || '';
  expect(/WebGL 2/.test(gl), 'no WebGL2 context in the log: ' + (gl || first.log.slice(0, 3).join(' | ')));
  return `${s.frames} frames, ${gl.replace('info Window: ', '')}`;
});
if (!first) {
  await browser.close();
  server.close();
  process.exit(1);
}

await check('[game] scene loads without error lines', async () => {
  if (!hasScene) throw new Skip('content/scenes/game.json does not exist yet');
  const errors = errorLines(first.log);
  expect(errors.length === 0, errors.slice(0, 5).join(' | '));
  return `${first.log.length} log lines, no errors`;
});

await check('[game] first frame is drawn', async () => {
  if (!hasScene) throw new Skip('content/scenes/game.json does not exist yet: nothing to draw but the clear colour');
  const img = await canvasPixels(first.page);
  const v = pixelVariety(img);
  expect(v.colours >= 16 && v.dominantShare < 0.99,
    `a near-uniform frame: ${v.colours} colours, the commonest covers ${(v.dominantShare * 100).toFixed(1)}%`);
  return `${img.width}x${img.height}, ${v.colours} colours, commonest ${(v.dominantShare * 100).toFixed(1)}%`;
});

await check('touch reaches the engine in drawable pixels', async () => {
  const { page, cdp } = first;
  await touch(cdp, 'touchStart', [[270, 480]]);
  await framesLater(page, 3);
  const down = (await stats(page)).input;
  await touch(cdp, 'touchMove', [[300, 240]]);
  await framesLater(page, 3);
  const moved = (await stats(page)).input;
  await touch(cdp, 'touchEnd', []);
  await framesLater(page, 3);
  const up = (await stats(page)).input;
  expect(down.touches === 1, `touches while a finger is down: ${down.touches}`);
  // Bottom-left origin: a finger at CSS (270, 480) of a 540x960 canvas is (270, 480) from below.
  expect(Math.abs(down.x - 270) <= 1 && Math.abs(down.y - 480) <= 1, `finger at (${down.x}, ${down.y}), wanted (270, 480)`);
  expect(Math.abs(moved.x - 300) <= 1 && Math.abs(moved.y - 720) <= 1, `moved to (${moved.x}, ${moved.y}), wanted (300, 720)`);
  expect(up.touches === 0, `touches after the finger left: ${up.touches}`);
  // Three fingers at once (the game has a three-finger gesture).
  await touch(cdp, 'touchStart', [[100, 300], [200, 300], [300, 300]]);
  await framesLater(page, 3);
  const three = (await stats(page)).input;
  await touch(cdp, 'touchEnd', []);
  await framesLater(page, 3);
  expect(three.touches === 3, `touches with three fingers down: ${three.touches}`);
  return `down (${down.x}, ${down.y}), moved (${moved.x}, ${moved.y}), released; three fingers seen`;
});

await check('mouse stands in for touch 0 on a desktop', async () => {
  const { page } = first;
  await page.mouse.move(100, 800);
  await page.mouse.down();
  await framesLater(page, 3);
  const down = (await stats(page)).input;
  await page.mouse.up();
  await framesLater(page, 3);
  const up = (await stats(page)).input;
  expect(down.primary_down && down.touches === 1, `button held: primary_down=${down.primary_down} touches=${down.touches}`);
  expect(Math.abs(down.x - 100) <= 1 && Math.abs(down.y - 160) <= 1, `mouse at (${down.x}, ${down.y}), wanted (100, 160)`);
  expect(!up.primary_down && up.touches === 0, `after release: primary_down=${up.primary_down} touches=${up.touches}`);
  return `held at (${down.x}, ${down.y}), released`;
});

await check('canvas fills a phone screen, pixel ratio capped at 2', async () => {
  const phone = await open({ viewport: { width: 360, height: 740 }, scale: 3 });
  try {
    const m = await phone.page.evaluate(() => {
      const c = document.getElementById('canvas');
      const r = c.getBoundingClientRect();
      return { w: c.width, h: c.height, cssW: r.width, cssH: r.height, left: r.left, top: r.top };
    });
    expect(m.cssW === 360 && m.cssH === 740 && m.left === 0 && m.top === 0, `canvas box ${JSON.stringify(m)}`);
    expect(m.w === 720 && m.h === 1480, `drawing buffer ${m.w}x${m.h}, wanted 720x1480 (ratio 3 capped at 2)`);
    const logged = phone.log.find((l) => l.startsWith('info Window:')) || '';
    expect(/drawable 720x1480/.test(logged), 'the engine did not get the capped size: ' + logged);
    return `360x740 CSS at ratio 3 -> ${m.w}x${m.h} pixels`;
  } finally {
    await phone.close();
  }
});

await check('a wide screen gets a centred portrait column', async () => {
  const desk = await open({ viewport: { width: 1280, height: 720 } });
  try {
    const m = await desk.page.evaluate(() => {
      const r = document.getElementById('canvas').getBoundingClientRect();
      return { w: r.width, h: r.height, left: r.left };
    });
    expect(m.h === 720 && m.w === 540 && m.left === 370, `canvas box ${JSON.stringify(m)}`);
    return `1280x720 -> ${m.w}x${m.h} at x=${m.left}`;
  } finally {
    await desk.close();
  }
});

await check('[game] audio opens at the first touch and runs', async () => {
  const { page, cdp } = first;
  const before = first.audioAtLoad;
  expect(before === 'none', `an audio context (${before}) before any gesture: the start opened the output`);
  await touch(cdp, 'touchStart', [[10, 10]]);
  await touch(cdp, 'touchEnd', []);
  await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', null, { timeout: 5000 })
    .catch(() => {});
  const after = await page.evaluate(() => Module.SDL2.audioContext.state);
  expect(after === 'running', `audio context ${after} after the touches`);
  return `audio context: ${before} at load -> ${after} after a touch`;
});

await check('[game] a touch drag moves the courier', async () => {
  if (!hasScene) throw new Skip('content/scenes/game.json does not exist yet');
  const { page, cdp } = first;
  const s0 = (await stats(page)).stats;
  // The camera follows the courier, so walking shows as the whole view moving; what moves
  // on its own over the same time is the baseline.
  const idleFrom = await canvasPixels(page);
  await page.waitForTimeout(1000);
  const before = await canvasPixels(page);
  const idle = pixelDifference(idleFrom, before);
  await drag(cdp, page, [270, 700], [270, 600], 20);
  await page.waitForTimeout(800);
  const after = await canvasPixels(page);
  await touch(cdp, 'touchEnd', []);
  await framesLater(page, 3);
  const changed = pixelDifference(before, after);
  expect(changed > 0.2 && changed > 4 * idle,
    `the view changed in ${(changed * 100).toFixed(1)}% of the pixels (by itself: ${(idle * 100).toFixed(1)}%)`);
  let where = '';
  if (COURIER_KEYS.every((k) => k in s0)) {
    const s1 = (await stats(page)).stats;
    const moved = Math.hypot(...COURIER_KEYS.map((k) => Number(s1[k]) - Number(s0[k])));
    expect(moved > 0.5, `the courier moved ${moved.toFixed(2)} m`);
    where = `, courier moved ${moved.toFixed(2)} m`;
  }
  return `${(changed * 100).toFixed(1)}% of the pixels changed (by itself ${(idle * 100).toFixed(1)}%)${where}`;
});

let bot = null;
await check('[game] the bot makes a delivery', async () => {
  const help = await open({ query: '?--help', waitFrames: 0 });
  // The help text lists --help itself; it is printed line by line as the program starts.
  for (let i = 0; i < 200 && !help.log.some((l) => /--help/.test(l)); i++) await help.page.waitForTimeout(50);
  await help.page.waitForTimeout(200);
  const helpText = help.log.join('\n');
  await help.close();
  if (!/--bot\b/.test(helpText)) throw new Skip('the program has no --bot flag yet');
  const ctx = await browser.newContext({ viewport: { width: 540, height: 960 }, hasTouch: true, isMobile: true });
  bot = await open({ query: '?--bot&--seed=1', context: ctx });
  bot.ctx = ctx;
  if (!('deliveries' in (await stats(bot.page)).stats)) throw new Skip('the game reports no deliveries stat with --bot yet');
  const t0 = Date.now();
  await bot.page.waitForFunction(() => Number(Module.hexpressStats().stats.deliveries) >= 1, null,
    { timeout: 120000, polling: 250 });
  const s = (await stats(bot.page)).stats;
  return `${s.deliveries} after ${((Date.now() - t0) / 1000).toFixed(1)} s; ` +
    COUNTER_KEYS.filter((k) => k in s).map((k) => `${k}=${s[k]}`).join(' ');
});

await check('[game] stored counters are the same after a reload', async () => {
  if (!bot) throw new Skip('no bot run (see the bot check)');
  try {
    const { page } = bot;
    const read = async () => {
      const s = (await stats(page)).stats;
      return Object.fromEntries(COUNTER_KEYS.filter((k) => k in s).map((k) => [k, s[k]]));
    };
    let values = await read();
    if (!Object.keys(values).length) throw new Skip(`the game reports none of ${COUNTER_KEYS.join(', ')}`);
    // Counters still at zero would read the same from an empty store: wait for the coins
    // of the delivery, which arrive after it.
    await page.waitForFunction((keys) => keys.some((k) => Number(Module.hexpressStats().stats[k]) > 0),
      COUNTER_KEYS, { timeout: 60000, polling: 250 })
      .catch(() => { throw new Error(`${COUNTER_KEYS.join(', ')} stayed at zero for a minute after the delivery`); });
    values = await read();
    // Then until they hold still for a second, and what was read is what the store copied
    // to IndexedDB.
    for (let i = 0; i < 20; i++) {
      await page.waitForTimeout(1000);
      await page.evaluate(() => Module.hexpressFlushed());
      const again = await read();
      if (JSON.stringify(again) === JSON.stringify(values)) break;
      values = again;
    }
    await page.reload();
    await waitForFrames(page, 1, bot.pageErrors);
    const back = await read();
    const diff = Object.entries(values).filter(([k, v]) => back[k] !== v);
    expect(diff.length === 0, diff.map(([k, v]) => `${k}: ${v} before, ${back[k]} after`).join('; '));
    return Object.entries(values).map(([k, v]) => `${k}=${v}`).join(' ') + ' before and after';
  } finally {
    await bot.ctx.close();
  }
});

await check('stored settings survive a reload (IndexedDB)', async () => {
  const ctx = await browser.newContext({ viewport: { width: 540, height: 960 }, hasTouch: true, isMobile: true });
  try {
    const a = await open({ context: ctx });
    const fresh = await a.page.evaluate(() => Module.hexpressStore.getInt('web_test_probe', -1));
    expect(fresh === -1, `a new browser profile already has the probe key (${fresh})`);
    expect(await a.page.evaluate(() => Module.hexpressStore.persistent()), 'the store is not on a file');
    const value = 1000 + Math.floor(Math.random() * 1e6);
    await a.page.evaluate((v) => Module.hexpressStore.setInt('web_test_probe', v), value);
    await a.page.evaluate(() => Module.hexpressFlushed());
    const flushes = await a.page.evaluate(() => Module.hexpressFlushes);
    expect(flushes >= 1, 'the write was not copied to IndexedDB');
    await a.page.reload();
    await waitForFrames(a.page, 1, a.pageErrors);
    const back = await a.page.evaluate(() => Module.hexpressStore.getInt('web_test_probe', -1));
    expect(back === value, `after a reload the probe reads ${back}, wrote ${value}`);
    await a.page.close();
    return `wrote ${value}, read ${back} after a reload`;
  } finally {
    await ctx.close();
  }
});

// --- figures --------------------------------------------------------------------------------
// Measured with no other page running, so each load has the machine to itself.
await first.close();
const figures = {};
await check('figures', async () => {
  let gz = 0;
  for (const f of ['hexpress.wasm', 'hexpress.js', 'hexpress.data', 'hexpress.html']) {
    const size = zlib.gzipSync(fs.readFileSync(path.join(buildDir, f)), { level: 9 }).length;
    figures[`${f.split('.')[1]}_gzip_kb`] = Math.round(size / 1024);
    gz += size;
  }
  figures.download_gzip_kb = Math.round(gz / 1024);

  // From the start of navigation to the end of the first frame (the page's clock), the
  // median of three fresh loads.
  const firstFrame = async (throttle) => {
    const runs = [];
    for (let i = 0; i < 3; i++) {
      const p = await open({ throttle });
      runs.push((await stats(p.page)).first_frame_ms);
      await p.close();
    }
    return Math.round(median(runs));
  };
  figures.first_frame_ms = await firstFrame(1);
  figures.first_frame_ms_cpu4x = await firstFrame(4);

  const p = await open({ waitFrames: 30 });
  try {
    const a = await stats(p.page);
    const t0 = Date.now();
    await p.page.waitForTimeout(3000);
    const b = await stats(p.page);
    figures.fps_540x960 = Number(((b.frames - a.frames) * 1000 / (Date.now() - t0)).toFixed(1));
    figures.frame_ms = Number(b.tick_ms.toFixed(2));
    figures.quality = b.stats.quality || 'none';
  } finally {
    await p.close();
  }
  return Object.entries(figures).map(([k, v]) => `${k}=${v}`).join(' ');
});

await browser.close();
server.close();
const skipped = results.filter((r) => r.status === 'skip').length;
console.log(`${results.length - failed - skipped} passed, ${failed} failed, ${skipped} skipped`);
console.log('RESULT ' + Object.entries(figures).map(([k, v]) => `${k}=${v}`).join(' '));
process.exit(failed ? 1 : 0);
