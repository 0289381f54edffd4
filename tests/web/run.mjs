// Browser tests of the web build, in Debian's headless chromium over the DevTools protocol.
// Run by scripts/web.sh test (which builds build/web/ and the desktop program first).
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {execFileSync, spawnSync} from 'node:child_process';
import {mkdtempSync, mkdirSync, readFileSync, writeFileSync, readdirSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';
import puppeteer from 'puppeteer-core';
import {serve} from './serve.mjs';
import './result_reload.mjs';  // reloads on the result screens, in their own browser

const repo = resolve(fileURLToPath(import.meta.url), '../../..');
const web = join(repo, 'build/web');
const desktop = join(repo, 'build/default/src/tidepath');
const cipher = join(repo, 'build/default/tests/tidepath_cipher');
const out = join(repo, 'build/web-test');  // screenshots of every screen, for a look
mkdirSync(out, {recursive: true});
const work = mkdtempSync(join(tmpdir(), 'tidepath-web-'));

let server, browser, origin;
before(async () => {
  server = await serve(web);
  origin = `http://127.0.0.1:${server.address().port}/`;
  browser = await launch();
});
after(async () => {
  await browser?.close();
  server?.close();
  rmSync(work, {recursive: true, force: true});
});

export function launch() {
  // WebGL 2 through chromium's software renderer; no GPU on the test machines.
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
      '--autoplay-policy=no-user-gesture-required', '--disable-background-timer-throttling',
      '--disable-renderer-backgrounding'],
  });
}

// A page in a fresh profile (its own IndexedDB), with every console error and failed load kept.
async function openPage(viewport, {context} = {}) {
  context ??= await browser.createBrowserContext();
  const page = await context.newPage();
  page.problems = [];
  page.on('console', m => { if (m.type() === 'error') page.problems.push('console: ' + m.text()); });
  page.on('pageerror', e => page.problems.push('page error: ' + e.message));
  page.on('requestfailed', r => page.problems.push('failed load: ' + r.url()));
  page.on('response', r => { if (r.status() >= 400) page.problems.push(`HTTP ${r.status()}: ${r.url()}`); });
  await page.setViewport(viewport);
  page.cdp = await page.createCDPSession();
  return {page, context};
}

async function start(page, url = origin) {
  await page.goto(url, {waitUntil: 'load'});
  try {
    await waitFor(page, () => window.tidepath && tidepath.running(30), 90000);
  } catch (e) {
    const state = await page.evaluate(() => JSON.stringify({hidden: document.hidden, run: !!(window.Module && Module.calledRun),
      probe: tidepath.running(0) ? tidepath.probe() : null})).catch(x => String(x));
    throw new Error(`the game did not start: ${state.slice(0, 400)}; ${page.problems.join('; ')}`);
  }
}

const probe = page => page.evaluate(() => tidepath.probe());
const nextFrame = page => page.evaluate(() => new Promise(r => requestAnimationFrame(() => r())));
function waitFor(page, fn, timeout = 30000, arg) {
  return page.waitForFunction(fn, {timeout, polling: 100}, arg);
}

// Real touches through the browser's input pipeline (touchstart/move/end on the canvas).
async function touch(page, type, points) {
  await page.cdp.send('Input.dispatchTouchEvent',
    {type, touchPoints: points.map(([x, y], id) => ({x, y, id, radiusX: 4, radiusY: 4, force: 1}))});
}
async function tap(page, [x, y]) {
  await touch(page, 'touchStart', [[x, y]]);
  await nextFrame(page);
  await nextFrame(page);
  await touch(page, 'touchEnd', []);
  await nextFrame(page);
  await nextFrame(page);
}
async function tapButton(page, name) {
  const at = (await probe(page)).buttons[name];
  assert.ok(at, `no ${name} button on the screen`);
  await tap(page, at);
}

// Pixel statistics of two PNGs, worked out by the browser's own decoder: how varied the
// first is (a blank or one-colour frame has no spread), and how far apart the two are after
// averaging 8x8 blocks (animation moves a few pixels; a wrong scene differs everywhere).
async function compareImages(page, a, b) {
  return page.evaluate(async (a, b) => {
    const load = async d => {
      const img = new Image();
      img.src = 'data:image/png;base64,' + d;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.width; c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return g.getImageData(0, 0, c.width, c.height);
    };
    const A = await load(a), B = b ? await load(b) : null;
    let sum = 0, sq = 0, n = 0;
    for (let i = 0; i < A.data.length; i += 4) {
      const l = (A.data[i] + A.data[i + 1] + A.data[i + 2]) / 3;
      sum += l; sq += l * l; n++;
    }
    const spread = Math.sqrt(sq / n - (sum / n) ** 2);
    if (!B) return {spread};
    if (A.width !== B.width || A.height !== B.height) return {spread, size: [A.width, A.height, B.width, B.height]};
    let diff = 0, blocks = 0;
    for (let by = 0; by + 8 <= A.height; by += 8)
      for (let bx = 0; bx + 8 <= A.width; bx += 8) {
        for (let ch = 0; ch < 3; ch++) {
          let sa = 0, sb = 0;
          for (let y = by; y < by + 8; y++)
            for (let x = bx; x < bx + 8; x++) {
              const i = (y * A.width + x) * 4 + ch;
              sa += A.data[i]; sb += B.data[i];
            }
          diff += Math.abs(sa - sb) / 64;
        }
        blocks++;
      }
    return {spread, blockDiff: diff / (blocks * 3)};
  }, a.toString('base64'), b ? b.toString('base64') : null);
}

function xvfb(args, opts = {}) {
  return spawnSync('xvfb-run', ['-a', '-s', '-screen 0 1280x1024x24', ...args], {encoding: 'utf8', ...opts});
}

test('the page loads without a console error and draws the start screen like the desktop GLES frame', async () => {
  const size = {width: 540, height: 960};
  const ref = join(work, 'desktop-start.png');
  const r = xvfb([desktop, '--gles', '--size', `${size.width}x${size.height}`, '--data-dir', join(work, 'desk-start'),
    '--screenshot', ref, '--frames', '30']);
  assert.equal(r.status, 0, `desktop screenshot failed: ${r.stderr}`);
  const {page, context} = await openPage({...size, deviceScaleFactor: 1});
  await start(page);
  const shot = await page.screenshot();
  writeFileSync(join(out, 'start-540x960.png'), shot);
  const p = await probe(page);
  assert.deepEqual(page.problems, []);
  assert.equal(p.glErrors, 0);
  assert.ok(p.screens.start, 'the start screen is not shown');
  assert.deepEqual(p.canvas, [size.width, size.height, 1]);
  const cmp = await compareImages(page, shot, readFileSync(ref));
  assert.equal(cmp.size, undefined, `sizes differ: ${cmp.size}`);
  assert.ok(cmp.spread > 20, `the frame is nearly one colour (spread ${cmp.spread})`);
  assert.ok(cmp.blockDiff < 6, `the browser frame is far from the desktop one (mean block difference ${cmp.blockDiff})`);
  await context.close();
});

const phone = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
let played;  // the page that played level 1, kept for the reload test

test('a touch drag from the swimmer to the chest completes level 1', async () => {
  const {page, context} = await openPage(phone);
  await start(page);
  await tapButton(page, 'Button_Start');
  await waitFor(page, () => tidepath.probe().playing && tidepath.probe().stroke, 30000);
  const stroke = (await probe(page)).stroke;
  // Densely, one step per frame, as a finger would.
  const points = [stroke[0]];
  for (let i = 1; i < stroke.length; i++) {
    const [ax, ay] = points[points.length - 1], [bx, by] = stroke[i];
    const steps = Math.max(1, Math.ceil(Math.hypot(bx - ax, by - ay) / 6));
    for (let s = 1; s <= steps; s++) points.push([ax + (bx - ax) * s / steps, ay + (by - ay) * s / steps]);
  }
  const [x0, y0] = points[0];
  const [x1, y1] = points[points.length - 1];
  assert.ok(Math.hypot(x1 - x0, y1 - y0) > 50, 'the stroke is too short to be a path');
  await touch(page, 'touchStart', [points[0]]);
  await nextFrame(page);
  for (const p of points.slice(1)) {
    await touch(page, 'touchMove', [p]);
    await nextFrame(page);
  }
  await touch(page, 'touchEnd', []);
  await waitFor(page, () => tidepath.events().some(e => e.event === 'progression' && e.status === 'complete' &&
    e.progression === 'Level_1'), 90000);
  await waitFor(page, () => tidepath.probe().screens.complete, 30000);
  // The coins fly to the counter on the result screen (they were saved at the chest).
  await waitFor(page, () => tidepath.probe().coinsShown > 0, 30000);
  await page.screenshot({path: join(out, 'level-complete-390x844@3.png')});
  assert.deepEqual(page.problems, []);
  played = {page, context};
});

test('a reload keeps the coins, the level and the name, and the desktop reads the saved files', async () => {
  assert.ok(played, 'needs the level played by the test above');
  const {page, context} = played;
  await waitFor(page, () => tidepath.probe().buttons.Button_Home, 30000);
  await tapButton(page, 'Button_Home');
  await waitFor(page, () => tidepath.probe().screens.start, 30000);
  // A new name, typed into the name field.
  const field = (await probe(page)).texts.find(t => t.text === 'Player');
  assert.ok(field, 'no name field showing "Player"');
  const [l, t, r, b] = field.rect;
  await tap(page, [(l + r) / 2, (t + b) / 2]);
  for (let i = 0; i < 10; i++) await page.keyboard.press('Backspace');
  await page.keyboard.type('Mia', {delay: 30});
  await page.keyboard.press('Enter');
  await waitFor(page, () => tidepath.probe().name === 'Mia', 10000);
  const before = await probe(page);
  assert.ok(before.level >= 2, `level ${before.level} after completing level 1`);
  await page.evaluate(() => tidepath.saved());
  await page.reload({waitUntil: 'load'});
  await waitFor(page, () => window.tidepath && tidepath.running(30), 90000);
  const afterReload = await probe(page);
  assert.deepEqual([afterReload.coins, afterReload.level, afterReload.name], [before.coins, before.level, 'Mia']);

  // Each enciphered file deciphers with the desktop build's key, and the desktop enciphers
  // the plain text back to exactly the browser's bytes.
  for (const name of ['UserData.xml', 'LevelData.xml']) {
    const bytes = Buffer.from(await page.evaluate(n => tidepath.file(n), name));
    assert.ok(bytes.length > 0, `${name} is missing from the browser storage`);
    const file = join(work, 'browser-' + name);
    writeFileSync(file, bytes);
    const plain = execFileSync(cipher, ['decipher', file]);
    assert.ok(plain.toString().startsWith('<'), `${name} does not decipher to XML`);
    const plainFile = file + '.plain';
    writeFileSync(plainFile, plain);
    const again = execFileSync(cipher, ['encipher', plainFile]);
    assert.ok(again.equals(bytes), `${name}: the desktop enciphers the same text to other bytes`);
  }
  const plain = execFileSync(cipher, ['decipher', join(work, 'browser-UserData.xml')]).toString();
  assert.match(plain, new RegExp(`\\b${before.coins}\\b`), 'the stored profile does not hold the coins shown');
  assert.deepEqual(page.problems, []);
  await context.close();
});

test('the browser reads the files the desktop wrote', async () => {
  // The desktop plays level 1 into a data folder of its own.
  const dir = join(work, 'desk-played');
  const r = spawnSync(desktop, ['--headless', '--autoplay', '1', '--data-dir', dir], {encoding: 'utf8'});
  assert.equal(r.status, 0, `desktop autoplay failed: ${r.stdout}${r.stderr}`);
  const coins = Number(/(\d+) coins/.exec(r.stdout.trim().split('\n').pop())?.[1]);
  assert.ok(coins > 0, `no coins in: ${r.stdout}`);
  const files = Object.fromEntries(['UserData.xml', 'LevelData.xml', 'preferences.json']
    .map(n => [n, Array.from(readFileSync(join(dir, n)))]));
  const {page, context} = await openPage(phone);
  // Put the files into the browser storage without starting the game, then start it.
  await page.goto(origin + '#storage-only', {waitUntil: 'load'});
  await waitFor(page, () => window.Module && Module.FS && Module.calledRun, 60000);
  await page.evaluate(async files => {
    for (const [n, bytes] of Object.entries(files)) Module.FS.writeFile('/data/' + n, new Uint8Array(bytes));
    await new Promise((ok, fail) => Module.FS.syncfs(false, e => e ? fail(e) : ok()));
  }, files);
  await start(page, origin);
  const p = await probe(page);
  assert.equal(p.coins, coins);
  assert.ok(p.level >= 2, `level ${p.level}`);
  assert.deepEqual(page.problems, []);
  await context.close();
});

test('at phone size every screen is laid out readably at the device pixel ratio and follows rotation', async () => {
  const {page, context} = await openPage(phone);
  await start(page);
  const screens = [
    ['start', []],
    ['settings', ['Button_Setting']],
    ['store-dresses', ['Button_Close', 'Button_Store']],
    ['store-animations', ['Button_AnimationTab']],
    ['store-characters', ['Button_CharacterTab']],
    ['store-powers', ['Button_PowerTab']],
    ['map', ['Button_Close', 'Button_Map']],
    ['playing', ['Button_Close', 'Button_Start']],
  ];
  for (const [name, taps] of screens) {
    for (const b of taps) {
      await waitFor(page, n => tidepath.probe().buttons[n], 10000, b);
      await tapButton(page, b);
    }
    for (let i = 0; i < 30; i++) await nextFrame(page);
    const p = await probe(page);
    assert.deepEqual(p.canvas, [phone.width, phone.height, 3], name);
    await page.screenshot({path: join(out, `${name}-390x844@3.png`)});
    const shown = p.texts.filter(t => t.rect[3] > 0 && t.rect[1] < phone.height && t.rect[2] > 0 && t.rect[0] < phone.width);
    assert.ok(shown.length > 0, `${name}: no text on the screen`);
    for (const t of shown) {
      // Glyphs of at least 9 CSS pixels, boxes within the page's width.
      assert.ok(t.glyph >= 9, `${name}: "${t.text}" is ${t.glyph.toFixed(1)} px high`);
      assert.ok(t.rect[0] >= -1 && t.rect[2] <= phone.width + 1, `${name}: "${t.text}" runs off the side (${t.rect})`);
    }
  }
  // Rotated to landscape and back: the canvas follows at the same pixel ratio.
  await page.setViewport({...phone, width: phone.height, height: phone.width});
  await waitFor(page, () => tidepath.probe().canvas[1] === 390, 10000);
  await page.setViewport(phone);
  await waitFor(page, () => tidepath.probe().canvas[1] === 844, 10000);
  // The page's size changes at once; the drawing buffer follows at the next frame.
  await nextFrame(page);
  await nextFrame(page);
  const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  assert.deepEqual(size, [390 * 3, 844 * 3]);
  assert.deepEqual(page.problems, []);
  await context.close();
});

// The mean difference of two page regions' pixels (0..255), by the browser's own decoder.
async function regionDiff(page, a, b) {
  return (await compareImages(page, a, b)).blockDiff;
}

test('in joystick mode a held, dragged thumb steers the swimmer and the stick is drawn under it', async () => {
  const {page, context} = await openPage(phone);
  await start(page, origin + '?mode=joystick');
  let p = await probe(page);
  assert.ok(p.stick && !p.stick.held, `no stick at rest: ${JSON.stringify(p.stick)}`);
  await tapButton(page, 'Button_Start');
  await waitFor(page, () => tidepath.probe().playing && tidepath.probe().jumpTap, 30000);
  await tap(page, (await probe(page)).jumpTap);
  await waitFor(page, () => tidepath.probe().jumped, 30000);
  // Frames are slow in a software renderer: wait by the game's clock, not by frames.
  const waitGame = async seconds => {
    const until = (await probe(page)).gameTime + seconds;
    await waitFor(page, t => tidepath.probe().gameTime >= t, 30000, until);
  };
  await waitGame(2);  // the jump-in

  // A thumb in the open water, away from the buttons; the stick's rim is 0.12 of the short side.
  const thumb = [phone.width * 0.5, phone.height * 0.62];
  const radius = phone.width * 0.12;
  // Where the knob will be: on the rim, down and to the right.
  const knob = [thumb[0] + radius / Math.SQRT2, thumb[1] + radius / Math.SQRT2];
  const clip = {x: knob[0] - 0.25 * radius, y: knob[1] - 0.25 * radius, width: 0.5 * radius, height: 0.5 * radius};
  // Not beyond the viewport: that would resize the page for the shot.
  const restShot = await page.screenshot({clip, captureBeyondViewport: false});
  // Left alone, the swimmer stays put.
  const still = (await probe(page)).swimmer.at;
  await waitGame(0.3);
  const drift = (await probe(page)).swimmer.at.map((v, i) => v - still[i]);
  // Then held down and to the right (the way the level's designer swims it): right on the
  // screen is the world's -z, up its +y.
  const from = (await probe(page)).swimmer.at;
  await touch(page, 'touchStart', [thumb]);
  await nextFrame(page);
  for (let i = 1; i <= 4; i++) {
    await touch(page, 'touchMove', [[thumb[0] + radius * i / 4, thumb[1] + radius * i / 4]]);
    await nextFrame(page);
  }
  await waitGame(0.3);
  const held = await probe(page);
  const heldShot = await page.screenshot({clip, captureBeyondViewport: false});
  writeFileSync(join(out, 'joystick-held-390x844@3.png'), await page.screenshot());
  await touch(page, 'touchEnd', []);
  await nextFrame(page);
  await nextFrame(page);
  const moved = held.swimmer.at.map((v, i) => v - from[i]);
  assert.ok(moved[2] < drift[2] - 0.3 && moved[1] < drift[1] - 0.3,
    `held down-right the swimmer moved ${moved.slice(1)}, left alone ${drift.slice(1)} (y, z)`);
  const st = held.stick;
  assert.ok(st.held, 'the stick is not held under the thumb');
  assert.ok(Math.hypot(st.center[0] - thumb[0], st.center[1] - thumb[1]) < 2, `stick centre ${st.center}`);
  const rim = st.radius / Math.SQRT2;
  assert.ok(Math.abs(st.knob[0] - (thumb[0] + rim)) < 2 && Math.abs(st.knob[1] - (thumb[1] + rim)) < 2,
    `the knob is not on the rim under the thumb: ${JSON.stringify(st)}`);
  const after = await probe(page);
  assert.equal(after.stick.held, false, 'the stick is still held after the finger is gone');
  assert.ok(!after.screens.failed, 'the level failed while steering');
  // Drawn: the knob shows where the stick says it is.
  const drawn = await regionDiff(page, heldShot, restShot);
  assert.ok(drawn > 40, `no knob under the thumb (difference ${drawn})`);
  assert.deepEqual(page.problems, []);
  await context.close();
});

test('the name field focuses the page text box, so a phone shows its keyboard, and takes the text once', async () => {
  const {page, context} = await openPage(phone);
  // An odd mode in the address is named in a warning; the levels play as they are set up.
  const warnings = [];
  page.on('console', m => { if (m.type() === 'warn') warnings.push(m.text()); });
  await start(page, origin + '?mode=sideways');
  assert.ok(warnings.some(w => w.includes('unknown mode "sideways"')), `warnings: ${warnings}`);
  assert.equal((await probe(page)).stick, undefined, 'a stick without a joystick mode');
  const field = (await probe(page)).texts.find(t => t.text === 'Player');
  assert.ok(field, 'no name field showing "Player"');
  const [l, t, r, b] = field.rect;
  const middle = [(l + r) / 2, (t + b) / 2];
  await tap(page, middle);
  const box = await page.evaluate(() => {
    const e = document.activeElement, rect = e.getBoundingClientRect();
    return {id: e.id, tag: e.tagName, value: e.value, rect: [rect.left, rect.top, rect.right, rect.bottom]};
  });
  assert.equal(box.tag, 'INPUT', `the focused element is ${box.tag}#${box.id}`);
  // The default name is only the field's placeholder, so the box starts empty.
  assert.equal(box.value, '', 'the box does not hold the field\'s text');
  assert.ok(box.rect[0] <= middle[0] && middle[0] <= box.rect[2] && box.rect[1] <= middle[1] && middle[1] <= box.rect[3],
    `the box ${box.rect} is not over the field ${field.rect}`);
  for (let i = 0; i < 8; i++) await page.keyboard.press('Backspace');
  // Keys on the layout, characters beyond it, then an input method's composition.
  await page.keyboard.type('Zoë', {delay: 30});
  await page.keyboard.sendCharacter('海');
  await page.cdp.send('Input.imeSetComposition', {text: 'an', selectionStart: 2, selectionEnd: 2});
  for (let i = 0; i < 3; i++) await nextFrame(page);
  const label = async () => (await probe(page)).texts.map(x => x.text);
  assert.ok((await label()).includes('Zoë海'), `while composing the field shows ${JSON.stringify(await label())}`);
  await page.cdp.send('Input.insertText', {text: '岸'});
  for (let i = 0; i < 3; i++) await nextFrame(page);
  assert.ok((await label()).includes('Zoë海岸'), `the field shows ${JSON.stringify(await label())}`);
  await page.keyboard.press('Enter');
  await waitFor(page, () => tidepath.probe().name !== 'Player', 10000);
  assert.equal((await probe(page)).name, 'Zoë海岸');
  for (let i = 0; i < 3; i++) await nextFrame(page);
  assert.notEqual(await page.evaluate(() => document.activeElement.tagName), 'INPUT', 'the box keeps the focus');
  // A tap on the field and another on the open water: editing ends and the box lets go.
  await tap(page, middle);
  assert.equal(await page.evaluate(() => document.activeElement.tagName), 'INPUT');
  assert.equal((await probe(page)).editing, true);
  await tap(page, [phone.width / 2, phone.height * 0.6]);
  assert.equal((await probe(page)).editing, false, 'a tap elsewhere does not end the editing');
  assert.notEqual(await page.evaluate(() => document.activeElement.tagName), 'INPUT', 'a tap elsewhere keeps the box');
  assert.equal((await probe(page)).name, 'Zoë海岸');
  assert.deepEqual(page.problems, []);
  await context.close();
});
