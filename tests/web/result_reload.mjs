// The level-complete screen on a phone: the page reloaded (the tab closed, the phone killing
// the browser) at any moment from the chest on keeps the finished level and its award, paid
// once; reloaded on the failed screen it pays nothing. Imported by run.mjs.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';
import puppeteer from 'puppeteer-core';
import {serve} from './serve.mjs';

const repo = resolve(fileURLToPath(import.meta.url), '../../..');
let server, browser, origin;
before(async () => {
  server = await serve(join(repo, 'build/web'));
  origin = `http://127.0.0.1:${server.address().port}/`;
  browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
      // Sound waits for a gesture, as on a phone.
      '--autoplay-policy=user-gesture-required', '--disable-background-timer-throttling',
      '--disable-renderer-backgrounding'],
  });
});
after(async () => {
  await browser?.close();
  server?.close();
});

// A phone's shape at pixel ratio 1, so the software renderer keeps the game's pace.
const phone = {width: 390, height: 844, deviceScaleFactor: 1, isMobile: true, hasTouch: true};

const probe = page => page.evaluate(() => tidepath.probe());
const nextFrame = page => page.evaluate(() => new Promise(r => requestAnimationFrame(() => r())));
const waitFor = (page, fn, timeout = 30000, arg) => page.waitForFunction(fn, {timeout, polling: 'raf'}, arg);
const running = page => waitFor(page, () => window.tidepath && tidepath.running(30), 90000);

async function touch(page, type, points) {
  await page.cdp.send('Input.dispatchTouchEvent',
    {type, touchPoints: points.map(([x, y], id) => ({x, y, id, radiusX: 4, radiusY: 4, force: 1}))});
}
async function tapButton(page, name) {
  const at = (await probe(page)).buttons[name];
  assert.ok(at, `no ${name} button on the screen`);
  await touch(page, 'touchStart', [at]);
  await nextFrame(page);
  await nextFrame(page);
  await touch(page, 'touchEnd', []);
  await nextFrame(page);
}

// A fresh browser profile on the start screen.
async function newPlayer() {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  page.problems = [];
  page.on('console', m => { if (m.type() === 'error') page.problems.push('console: ' + m.text()); });
  page.on('pageerror', e => page.problems.push('page error: ' + e.message));
  await page.setViewport(phone);
  page.cdp = await page.createCDPSession();
  await page.goto(origin, {waitUntil: 'load'});
  await running(page);
  return {page, context};
}

// Level 1 from the start screen with one finger along the level's designer stroke; `through`
// ends it early (a stroke into the water that never reaches the chest).
async function playLevel1(page, {short = false} = {}) {
  await tapButton(page, 'Button_Start');
  await waitFor(page, () => tidepath.probe().playing && tidepath.probe().stroke, 30000);
  let stroke = (await probe(page)).stroke;
  if (short) stroke = stroke.slice(0, 2);
  const points = [stroke[0]];
  for (let i = 1; i < stroke.length; i++) {
    const [ax, ay] = points[points.length - 1], [bx, by] = stroke[i];
    const steps = Math.max(1, Math.ceil(Math.hypot(bx - ax, by - ay) / 6));
    for (let s = 1; s <= steps; s++) points.push([ax + (bx - ax) * s / steps, ay + (by - ay) * s / steps]);
  }
  await touch(page, 'touchStart', [points[0]]);
  await nextFrame(page);
  for (const p of points.slice(1)) {
    await touch(page, 'touchMove', [p]);
    await nextFrame(page);
  }
  await touch(page, 'touchEnd', []);
}

// Reloaded the moment it is reached, with no wait for the storage: what a closed tab leaves.
async function reloadAndLook(page) {
  await page.reload({waitUntil: 'load'});
  await running(page);
  return probe(page);
}

const moments = [
  ['at the chest', () => { const p = tidepath.probe(); return !p.playing && !p.screens.complete; }],
  ['as the level-complete screen shows', () => tidepath.probe().screens.complete],
  ['while the coins fly', () => { const p = tidepath.probe(); return p.screens.complete && p.coinsFlying > 0 && p.coinsShown < 50; }],
  ['when the buttons show', () => { const p = tidepath.probe(); return p.screens.complete && !!p.buttons.Button_Next; }],
];

for (const [moment, reached] of moments) {
  test(`a reload ${moment} keeps level 1's advance and its 50 coins, paid once`, async () => {
    const {page, context} = await newPlayer();
    const start = await probe(page);
    assert.deepEqual([start.level, start.coins], [1, 0]);
    await playLevel1(page);
    await waitFor(page, reached, 90000);
    const p = await reloadAndLook(page);
    assert.ok(p.screens.start, `not on the start screen after the reload: ${JSON.stringify(p.screens)}`);
    assert.deepEqual([p.level, p.coins], [2, 50], 'level and coins after the reload');
    // Nothing is paid late, and the next Play is level 2's.
    const until = p.gameTime + 3;
    await waitFor(page, t => tidepath.probe().gameTime >= t, 30000, until);
    assert.equal((await probe(page)).coins, 50);
    await tapButton(page, 'Button_Start');
    await waitFor(page, () => tidepath.probe().playing, 30000);
    assert.ok((await probe(page)).texts.some(t => t.text === 'Level 02'), 'the level played next is not level 2');
    assert.deepEqual(page.problems, []);
    await context.close();
  });
}

// The browser's page process killed outright, as a phone kills a browser in the background:
// no page events run and IndexedDB gets no last write; the next page must still find it all.
for (const [moment, reached] of moments.slice(0, 2)) {
  test(`the tab killed ${moment} keeps level 1's advance and its 50 coins`, async () => {
    const {page, context} = await newPlayer();
    await playLevel1(page);
    await waitFor(page, reached, 90000);
    // The crash never answers its own command: wait for the page to report it instead.
    const crashed = new Promise(done => page.once('error', done));
    page.cdp.send('Page.crash').catch(() => {});
    await crashed;
    const again = await context.newPage();
    await again.setViewport(phone);
    await again.goto(origin, {waitUntil: 'load'});
    await running(again);
    const p = await probe(again);
    assert.deepEqual([p.level, p.coins], [2, 50], 'level and coins on the next page');
    await context.close();
  });
}

test('a reload on the failed screen pays nothing and keeps level 1', async () => {
  const {page, context} = await newPlayer();
  await playLevel1(page, {short: true});
  await waitFor(page, () => tidepath.probe().screens.failed, 90000);
  await waitFor(page, () => !!tidepath.probe().buttons.Button_Retry, 10000);
  const p = await reloadAndLook(page);
  assert.deepEqual([p.level, p.coins], [1, 0]);
  assert.deepEqual(page.problems, []);
  await context.close();
});
