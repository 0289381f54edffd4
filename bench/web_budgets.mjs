// Budgets of the browser build, each beside its desktop baseline measured in the same run:
// the bytes of a first visit, page start to first frame, and the frame time of level 1 in play.
// Run by scripts/web.sh bench (needs build/web/, build/default/ and Xvfb, which it starts).
// Prints GOAL lines like the other benchmark programs; exits non-zero when one is missed.
import {spawn, spawnSync} from 'node:child_process';
import {mkdtempSync, rmSync, statSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';
import {createRequire} from 'node:module';

const repo = resolve(fileURLToPath(import.meta.url), '../..');
const require = createRequire(join(repo, 'tests/web/package.json'));
const puppeteer = require('puppeteer-core');
const {serve} = await import(join(repo, 'tests/web/serve.mjs'));
const web = join(repo, 'build/web');
const desktop = join(repo, 'build/default/src/tidepath');
const runs = Number(process.env.WEB_BENCH_RUNS || 5);
const work = mkdtempSync(join(tmpdir(), 'tidepath-web-bench-'));
const median = a => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];
let failed = false;
function goal(what, value, target, ok) {
  process.stderr.write(`GOAL\t${what}\t${value}\t${target}\t${ok ? 'ok' : 'MISSED'}\n`);
  console.log(`${ok ? 'ok    ' : 'MISSED'} ${what}: ${value} (goal ${target})`);
  if (!ok) failed = true;
}
// One X server for every desktop run, so no run counts its start.
const xvfb = spawn('Xvfb', ['-displayfd', '1', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'], {stdio: ['ignore', 'pipe', 'ignore']});
process.on('exit', () => xvfb.kill());
const display = await new Promise((done, fail) => {
  xvfb.stdout.once('data', d => done(':' + String(d).trim()));
  xvfb.once('exit', code => fail(new Error(`Xvfb did not start (${code})`)));
});
function desktopRun(args) {
  const r = spawnSync(desktop, args, {encoding: 'utf8', env: {...process.env, DISPLAY: display}});
  if (r.status !== 0) throw new Error(`desktop ${args.join(' ')} failed: ${r.stdout}${r.stderr}`);
  return r.stdout;
}

const server = await serve(web);
const origin = `http://127.0.0.1:${server.address().port}/`;
const browser = await puppeteer.launch({executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    '--disable-background-timer-throttling', '--disable-renderer-backgrounding']});
const viewport = {width: 540, height: 960, deviceScaleFactor: 1, hasTouch: true};
async function page() {
  const context = await browser.createBrowserContext();
  const p = await context.newPage();
  await p.setViewport(viewport);
  p.cdp = await p.createCDPSession();
  return {p, context};
}
const probe = p => p.evaluate(() => tidepath.probe());
const frame = p => p.evaluate(() => new Promise(r => requestAnimationFrame(() => r())));

// 1. What a first visit costs on the wire with scripts/web.sh serve (its .br/.gz copies):
// every byte its own server sent (headers too) until the game runs and its offline copy is
// made, beside the files as built.
{
  const own = await serve(web);
  const sockets = new Set();
  own.on('connection', c => sockets.add(c));
  const {p, context} = await page();
  await p.goto(`http://127.0.0.1:${own.address().port}/`, {waitUntil: 'load'});
  await p.waitForFunction(async () => {
    const r = window.tidepath && tidepath.running(30) && await navigator.serviceWorker.getRegistration();
    return !!(r && r.active && !r.installing && (await caches.keys()).length === 1);
  }, {timeout: 90000, polling: 200});
  const wire = [...sockets].reduce((n, c) => n + c.bytesWritten, 0);
  await context.close();
  for (const c of sockets) c.destroy();
  own.close();
  const raw = ['index.html', 'tidepath.js', 'tidepath.wasm', 'tidepath.data'].reduce((n, f) => n + statSync(join(web, f)).size, 0);
  console.log(`first visit: ${(wire / 1e6).toFixed(2)} MB on the wire, ${(raw / 1e6).toFixed(2)} MB as built`);
  goal('first visit on the wire (scripts/web.sh serve), MB', (wire / 1e6).toFixed(2), '<= 3', wire <= 3e6);
}

// 2. Start to first frame on screen, each side from its launch: the page from navigation
// (its request, download from this machine, compile, unpack, storage, until the first
// frame's last pixel is drawn) beside a fresh desktop process from its spawn until its first
// frame is swapped and finished (as bench_startup times it), with a new data folder each time
// (a new player) on one X server started beforehand. Interleaved, after one start of each
// that is not counted (disk caches warm, as on any start but the very first).
function desktopFirstFrame(dataDir) {
  return new Promise((done, fail) => {
    const start = performance.now();
    let seen = -1, out = '';
    const child = spawn(desktop, ['--gles', '--size', '540x960', '--data-dir', dataDir],
      {env: {...process.env, DISPLAY: display, TIDEPATH_QUIT_AFTER_FIRST_FRAME: '1'}, stdio: ['ignore', 'pipe', 'pipe']});
    child.stdout.on('data', d => {
      out += d;
      if (seen < 0 && out.includes('first frame presented')) seen = performance.now() - start;
    });
    child.stderr.on('data', d => { out += d; });
    child.on('exit', code => (seen >= 0 ? done(seen) : fail(new Error(`desktop start failed (${code}): ${out}`))));
  });
}
async function browserFirstFrame() {
  const {p, context} = await page();
  await p.goto(origin, {waitUntil: 'load'});
  await p.waitForFunction(() => window.tidepath && tidepath.running(0) && tidepath.probe().firstFrameMs > 0, {timeout: 90000});
  const ms = (await probe(p)).firstFrameMs;
  await context.close();
  return ms;
}
const webFirst = [], deskFirst = [];
for (let i = -1; i < runs; i++) {
  const w = await browserFirstFrame();
  const d = await desktopFirstFrame(join(work, `first-${i}`));
  if (i >= 0) webFirst.push(w), deskFirst.push(d);
}
// Each run's pair side by side, then the goal on the medians.
const pairs = (w, d, f) => w.map((v, i) => `${f(v)} / ${f(d[i])} = ${(v / d[i]).toFixed(2)}x`).join('; ');
const w1 = median(webFirst), d1 = median(deskFirst);
console.log(`first frame, browser / desktop GLES ms, run by run: ${pairs(webFirst, deskFirst, v => v.toFixed(0))}`);
console.log(`first frame: browser ${w1.toFixed(0)} ms, desktop GLES ${d1.toFixed(0)} ms (medians of ${runs})`);
goal('first frame after start, browser / desktop GLES', (w1 / d1).toFixed(2) + 'x', '<= 1.6x', w1 <= 1.6 * d1);

// 3. Level 1 in play: the browser driven by a touch drag along the designer's path, the
// desktop by its autoplay of the same path; median work per frame (input, update, draw) over
// the frames of the level in play, each side `runs` times, interleaved.
async function browserLevelFrame() {
  const {p, context} = await page();
  await p.goto(origin, {waitUntil: 'load'});
  await p.waitForFunction(() => window.tidepath && tidepath.running(30), {timeout: 90000});
  const tapAt = async ([x, y]) => {
    await p.cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x, y, id: 0}]});
    await frame(p); await frame(p);
    await p.cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  };
  await tapAt((await probe(p)).buttons.Button_Start);
  await p.waitForFunction(() => tidepath.probe().playing && tidepath.probe().stroke, {timeout: 30000});
  // From here, with the level in play, frames are recorded; the desktop's frame time ends
  // with the swap, which waits for the software renderer: here each frame likewise waits for
  // its last pixel.
  await p.evaluate(() => Module._tp_time_with_gpu(1));
  const stroke = (await probe(p)).stroke;
  await p.cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x: stroke[0][0], y: stroke[0][1], id: 0}]});
  for (let i = 1; i < stroke.length; i++)
    for (let s = 1; s <= 10; s++) {
      const [ax, ay] = stroke[i - 1], [bx, by] = stroke[i];
      await frame(p);
      await p.cdp.send('Input.dispatchTouchEvent', {type: 'touchMove',
        touchPoints: [{x: ax + (bx - ax) * s / 10, y: ay + (by - ay) * s / 10, id: 0}]});
    }
  await p.cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  await p.waitForFunction(() => { const q = tidepath.probe(); return !q.playing || q.screens.complete; }, {timeout: 90000});
  const ms = (await probe(p)).frameMsP50;
  await context.close();
  return ms;
}
function desktopLevelFrame() {
  // Nearly every frame of the level in play (290 on this path; fewer than asked is an error).
  const out = desktopRun(['--autoplay', '1', '--gles', '--size', '540x960', '--bench-frames', '280']);
  return Number(/p50 ([\d.]+) ms/.exec(out)[1]);
}
const webLevel = [], deskLevel = [];
for (let i = 0; i < runs; i++) webLevel.push(await browserLevelFrame()), deskLevel.push(desktopLevelFrame());
const webFrame = median(webLevel), deskFrame = median(deskLevel);
console.log(`level 1 frame time p50, browser / desktop GLES ms, run by run: ${pairs(webLevel, deskLevel, v => v.toFixed(2))}`);
console.log(`level 1 frame time p50: browser ${webFrame.toFixed(2)} ms, desktop GLES ${deskFrame.toFixed(2)} ms (medians of ${runs})`);
goal('level 1 frame time p50, browser / desktop GLES', (webFrame / deskFrame).toFixed(2) + 'x', '<= 1.7x',
  webFrame <= 1.7 * deskFrame);

await browser.close();
server.close();
xvfb.kill();
rmSync(work, {recursive: true, force: true});
process.exit(failed ? 1 : 0);
