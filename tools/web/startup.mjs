// Start-up benchmark of the browser build: fresh loads of the page in headless Chromium, each
// timed from the start of navigation to the end of the first frame, with the app's own stage
// times (start_<stage>_ms: the store, type registration, the window, the scene, the first
// frame) and the page's moment the program started (main_ms). Several builds are loaded in
// turn, load after load, so a machine busy with something else slows them alike; the medians
// are printed per build and throttle, ending with one RESULT line (keys prefixed by the
// build's label when more than one is given).
//   node tools/web/startup.mjs [--runs N] [--throttle 1,4] [LABEL=]BUILD_DIR...
// (playwright-core as tools/web/test.sh installs it; HX_CHROMIUM names another browser.)
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startServer } from './server.mjs';

let runs = 7;
let throttles = [1, 4];
const builds = [];
const argv = process.argv.slice(2);
for (let i = 0; i < argv.length; i++) {
  if (argv[i] === '--runs') runs = Number(argv[++i]);
  else if (argv[i] === '--throttle') throttles = argv[++i].split(',').map(Number);
  else {
    const eq = argv[i].indexOf('=');
    const dir = path.resolve(eq > 0 ? argv[i].slice(eq + 1) : argv[i]);
    builds.push({ label: eq > 0 ? argv[i].slice(0, eq) : path.basename(dir), dir });
  }
}
if (!builds.length || !(runs > 0) || throttles.some((t) => !(t >= 1))) {
  console.error('usage: node tools/web/startup.mjs [--runs N] [--throttle 1,4] [LABEL=]BUILD_DIR...');
  process.exit(2);
}

// playwright-core from the first build folder that has it, else from the checkout's build-web.
const here = path.dirname(fileURLToPath(import.meta.url));
const homes = [...builds.map((b) => b.dir), path.resolve(here, '../../build-web')];
const home = homes.find((d) => fs.existsSync(path.join(d, 'node_modules', 'playwright-core')));
if (!home) {
  console.error('no playwright-core in ' + homes.join(', ') + ' (tools/web/test.sh installs it)');
  process.exit(2);
}
const { chromium } = createRequire(path.join(home, 'node_modules', 'x.js'))('playwright-core');
const executablePath = process.env.HX_CHROMIUM ||
  execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser || command -v google-chrome'],
    { encoding: 'utf8' }).trim().split('\n')[0];

for (const b of builds) {
  const { server, port } = await startServer(b.dir, 0);
  b.server = server;
  b.url = `http://127.0.0.1:${port}/hexpress.html`;
  b.samples = new Map(); // throttle -> [{ key: ms }]
}
const browser = await chromium.launch({
  executablePath,
  args: ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
    '--disable-quic', '--autoplay-policy=user-gesture-required', '--enable-unsafe-swiftshader'],
});

async function load(b, throttle) {
  const ctx = await browser.newContext({ viewport: { width: 540, height: 960 }, hasTouch: true, isMobile: true });
  try {
    const page = await ctx.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    const cdp = await ctx.newCDPSession(page);
    if (throttle !== 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
    await page.goto(b.url);
    await page.waitForFunction(() => window.Module && Module.hexpressStats && (Module.hexpressStats() || { frames: 0 }).frames >= 1,
      null, { timeout: 60000, polling: 20 }).catch(() => {
      throw new Error(`${b.label}: no first frame within 60 s ${errors.join('; ')}`);
    });
    const s = await page.evaluate(() => Module.hexpressStats());
    const sample = { first_frame_ms: s.first_frame_ms, loop_ms: s.start_ms };
    for (const [k, v] of Object.entries(s.stats)) if (/^start_.*_ms$/.test(k)) sample[k] = Number(v);
    return sample;
  } finally {
    await ctx.close();
  }
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
for (const throttle of throttles) {
  for (let i = 0; i < runs; i++) {
    // Alternating which build goes first, so neither always has the warmer machine.
    const order = i % 2 ? [...builds].reverse() : builds;
    for (const b of order) {
      if (!b.samples.has(throttle)) b.samples.set(throttle, []);
      b.samples.get(throttle).push(await load(b, throttle));
    }
  }
}
await browser.close();
for (const b of builds) b.server.close();

const result = [];
for (const b of builds) {
  for (const throttle of throttles) {
    const samples = b.samples.get(throttle);
    const keys = Object.keys(samples[0]);
    const medians = Object.fromEntries(keys.map((k) => [k, median(samples.map((s) => s[k] ?? 0))]));
    const all = samples.map((s) => Math.round(s.first_frame_ms)).join(',');
    console.log(`${b.label} cpu${throttle}x (${runs} loads): ` +
      keys.map((k) => `${k}=${medians[k].toFixed(1)}`).join(' ') + `  [first frames ${all}]`);
    const prefix = builds.length > 1 ? `${b.label}_` : '';
    const suffix = throttle === 1 ? '' : `_cpu${throttle}x`;
    result.push(`${prefix}first_frame_ms${suffix}=${Math.round(medians.first_frame_ms)}`);
  }
}
console.log('RESULT ' + result.join(' '));
