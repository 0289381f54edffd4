// Browser tests of the web build, in Debian's headless chromium over the DevTools protocol.
// Run by scripts/web.sh test (which builds build/web/ and the desktop program first).
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {execFileSync, spawnSync} from 'node:child_process';
import {cpSync, mkdtempSync, mkdirSync, readFileSync, writeFileSync, readdirSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';
import puppeteer from 'puppeteer-core';
import {serve} from './serve.mjs';
import {compactJson, stageAssets} from '../../src/platform/web/stage-assets.mjs';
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

export function launch(autoplay = 'user-gesture-required') {
  // WebGL 2 through chromium's software renderer; no GPU on the test machines.
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
      // Sound waits for a gesture, as on a phone.
      `--autoplay-policy=${autoplay}`, '--disable-background-timer-throttling',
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

test('the packed assets are the shipped ones with their JSON compacted: the same documents, strings untouched', () => {
  const cases = [
    ['{ "a" : 1,\n  "b": [1, 2] }', '{"a":1,"b":[1,2]}'],
    ['[true , false,\tnull]\r\n', '[true,false,null]'],
    ['{"a": "x  y // not a comment /* nor this */"}', '{"a":"x  y // not a comment /* nor this */"}'],
    ['{"q": "say \\"hi\\" " , "n": -1.5e+3}', '{"q":"say \\"hi\\" ","n":-1.5e+3}'],
    ['{"a": 1} // the end\n', '{"a":1}'],
    ['/* head */ {"a": /* mid */ 2}', '{"a":2}'],
    ['[1 2]', '[1 2]'],  // kept apart, so the parser still refuses it
    ['[1 /* open', '[1/*open'],
    ['{"\u00e9" : "\u00fc \u6f6e"}', '{"\u00e9":"\u00fc \u6f6e"}'],
  ];
  for (const [text, want] of cases) assert.equal(compactJson(Buffer.from(text)).toString(), want, text);

  const staged = join(work, 'packed-assets');
  stageAssets(join(repo, 'assets'), staged);
  const files = (dir, rel = '') => readdirSync(join(dir, rel), {withFileTypes: true}).flatMap(e =>
    e.isDirectory() ? files(dir, join(rel, e.name)) : [join(rel, e.name)]);
  const shipped = files(join(repo, 'assets')).filter(f => !f.endsWith('.py') && !f.startsWith('Web/')).sort();
  assert.deepEqual(files(staged).sort(), shipped);
  let jsons = 0;
  for (const f of shipped) {
    const a = readFileSync(join(repo, 'assets', f)), b = readFileSync(join(staged, f));
    if (!f.endsWith('.json')) {
      assert.ok(a.equals(b), `${f} changed on the way into the package`);
      continue;
    }
    ++jsons;
    assert.deepEqual(JSON.parse(b.toString()), JSON.parse(a.toString()), `${f} reads differently once packed`);
    assert.ok(!/\n/.test(b.toString()) && b.length <= a.length, `${f} is not compacted`);
  }
  assert.ok(jsons > 0);
});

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

// A server of its own for a test that counts its bytes or switches it off.
async function ownServer(root = web) {
  const s = await serve(root);
  s.sockets = new Set();
  s.on('connection', c => s.sockets.add(c));
  s.wireBytes = () => [...s.sockets].reduce((n, c) => n + c.bytesWritten, 0);
  s.stop = () => new Promise(done => { for (const c of s.sockets) c.destroy(); s.close(() => done()); });
  s.origin = `http://127.0.0.1:${s.address().port}/`;
  return s;
}

// Resolves once the page's service worker is active and its cache holds every file it lists.
async function offlineReady(page) {
  await waitFor(page, async () => {
    const r = await navigator.serviceWorker.getRegistration();
    if (!r || !r.active || r.installing || r.waiting) return false;
    const names = await caches.keys();
    return names.length === 1;
  }, 60000);
}

test('the manifest and its icons load and describe an installable portrait app', async () => {
  // In the browser's own profile: a fresh (incognito) one never offers to install.
  const {page} = await openPage(phone, {context: browser.defaultBrowserContext()});
  await start(page);
  await offlineReady(page);
  const found = await page.evaluate(async () => {
    const link = rel => document.querySelector(`link[rel="${rel}"]`);
    const size = async href => {
      const img = new Image();
      img.src = href;
      await img.decode();
      return [img.naturalWidth, img.naturalHeight];
    };
    const m = link('manifest');
    const response = await fetch(m.href);
    const manifest = await response.json();
    const icons = [];
    for (const i of manifest.icons) icons.push({...i, loaded: await size(new URL(i.src, m.href).href)});
    return {manifest, type: response.headers.get('content-type'), icons, url: m.href, page: location.href,
      favicon: {sizes: link('icon').sizes.value, loaded: await size(link('icon').href)},
      touch: {sizes: link('apple-touch-icon').sizes.value, loaded: await size(link('apple-touch-icon').href)}};
  });
  const m = found.manifest;
  assert.equal(found.type, 'application/manifest+json');
  assert.equal(m.name, 'Tidepath');
  assert.equal(m.short_name, 'Tidepath');
  assert.equal(new URL(m.start_url, found.url).href, found.page, 'the start address is not the game');
  assert.ok(['standalone', 'fullscreen'].includes(m.display), `display ${m.display}`);
  assert.equal(m.orientation, 'portrait');
  assert.match(m.theme_color, /^#[0-9a-f]{6}$/i);
  assert.match(m.background_color, /^#[0-9a-f]{6}$/i);
  for (const [sizes, purpose] of [['192x192', 'any'], ['512x512', 'any'], ['512x512', 'maskable']]) {
    const icon = found.icons.find(i => i.sizes === sizes && (i.purpose || 'any').split(' ').includes(purpose));
    assert.ok(icon, `no ${purpose} icon of ${sizes}`);
    assert.equal(icon.loaded.join('x'), sizes, `${icon.src} is ${icon.loaded.join('x')}`);
  }
  assert.deepEqual([found.favicon.sizes, found.favicon.loaded.join('x')], ['32x32', '32x32']);
  assert.deepEqual([found.touch.sizes, found.touch.loaded.join('x')], ['180x180', '180x180']);
  // The browser's own verdict: it parses the manifest without a complaint and could install it.
  const parsed = await page.cdp.send('Page.getAppManifest');
  assert.deepEqual(parsed.errors, [], JSON.stringify(parsed.errors));
  const {installabilityErrors} = await page.cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, []);
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('a first visit costs at most 3 MB on the wire, and after it the game starts with the network gone', async () => {
  const own = await ownServer();
  try {
    const context = await browser.createBrowserContext();
    const {page} = await openPage(phone, {context});
    // What the browser received of each file, as encoded on the wire.
    const got = new Map();
    await page.cdp.send('Network.enable');
    page.cdp.on('Network.responseReceived', e => got.set(e.requestId, {url: e.response.url,
      encoding: e.response.headers['Content-Encoding'] || e.response.headers['content-encoding'] || ''}));
    page.cdp.on('Network.loadingFinished', e => { if (got.has(e.requestId)) got.get(e.requestId).bytes = e.encodedDataLength; });
    await start(page, own.origin);
    await offlineReady(page);
    const wire = own.wireBytes();
    const files = [...got.values()];
    const of = name => files.find(f => f.url.endsWith(name));
    for (const name of ['tidepath.wasm', 'tidepath.data', 'tidepath.js'])
      assert.match(of(name)?.encoding ?? 'not loaded', /^(br|gzip)$/, `${name} came without compression`);
    const listed = files.map(f => `${f.url.slice(own.origin.length)} ${f.encoding} ${f.bytes}`).join(', ');
    console.log(`first visit: ${(wire / 1e6).toFixed(2)} MB on the wire (${listed})`);
    assert.ok(wire <= 3e6, `a first visit sent ${wire} bytes: ${listed}`);
    assert.deepEqual(page.problems, []);
    await page.close();

    // The network gone: the server stopped and the page offline. The game starts from the copy.
    await own.stop();
    const {page: again} = await openPage(phone, {context});
    await again.cdp.send('Network.enable');
    await again.cdp.send('Network.emulateNetworkConditions', {offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1});
    await start(again, own.origin + '?mode=path');
    const p = await probe(again);
    assert.ok(p.screens.start, 'the start screen is not shown offline');
    assert.equal(p.glErrors, 0);
    assert.equal(await again.evaluate(() => !!navigator.serviceWorker.controller), true);
    await again.screenshot({path: join(out, 'offline-start-390x844@3.png')});
    assert.deepEqual(again.problems, []);
    await context.close();
  } finally {
    await own.stop().catch(() => {});
  }
});

test('a new build is taken at the next start, a reload during the update keeps the running one whole', async () => {
  // A copy of the build that becomes the next version on the spot.
  const root = join(work, 'site');
  cpSync(web, root, {recursive: true, preserveTimestamps: true});
  const own = await ownServer(root);
  try {
    const context = await browser.createBrowserContext();
    const {page} = await openPage(phone, {context});
    await start(page, own.origin);
    await offlineReady(page);
    const first = await page.evaluate(() => caches.keys());
    // What the page holds: its own page and the script the service worker hands it now.
    const version = p => p.evaluate(async () => {
      const script = await (await fetch('tidepath.js')).text();
      return [!!document.querySelector('meta[name="build"]'), script.endsWith('// second build\n')];
    });
    assert.deepEqual(await version(page), [false, false]);
    writeFileSync(join(root, 'index.html'), readFileSync(join(root, 'index.html'), 'utf8').replace('</head>', '<meta name="build" content="second">\n</head>'));
    writeFileSync(join(root, 'tidepath.js'), readFileSync(join(root, 'tidepath.js'), 'utf8') + '// second build\n');
    execFileSync(process.execPath, [join(repo, 'src/platform/web/package.mjs'), root]);
    // Reloaded while the new version downloads: the old one, all of it.
    await page.reload({waitUntil: 'load'});
    await waitFor(page, () => window.tidepath && tidepath.running(30), 90000);
    assert.deepEqual(await version(page), [false, false]);
    await waitFor(page, async () => !!(await navigator.serviceWorker.getRegistration()).waiting, 60000);
    assert.deepEqual(await version(page), [false, false], 'the running page got a file of the new version');
    assert.deepEqual(page.problems, []);
    await page.close();
    // The next start: the new version, the old copy gone.
    const {page: next} = await openPage(phone, {context});
    await start(next, own.origin);
    assert.deepEqual(await version(next), [true, true]);
    await offlineReady(next);
    const now = await next.evaluate(() => caches.keys());
    assert.equal(now.length, 1);
    assert.notEqual(now[0], first[0], 'the cache of the new version has the old name');
    assert.deepEqual(next.problems, []);
    await context.close();
  } finally {
    await own.stop();
  }
});

// chromium's user-gesture-required holds back an AudioContext only in a cross-origin frame;
// document-user-activation-required holds it back in the page too, as phone browsers do.
for (const policy of ['user-gesture-required', 'document-user-activation-required'])
test(`one tap starts the sound (${policy}): every AudioContext runs, resumed while the tap's user activation was live`, async () => {
  const strict = policy !== 'user-gesture-required';
  const own = strict ? await launch(policy) : browser;
  const context = await own.createBrowserContext();
  const {page} = await openPage(phone, {context});
  // Every sound output the page makes, and what it asked of each, with the activation state.
  await page.evaluateOnNewDocument(() => {
    const seen = window.audioSeen = {contexts: [], resumes: [], played: 0};
    const Original = window.AudioContext;
    window.AudioContext = window.webkitAudioContext = class extends Original {
      constructor(...a) {
        super(...a);
        seen.contexts.push({ctx: this, madeActive: navigator.userActivation.isActive});
      }
      resume() {
        seen.resumes.push(navigator.userActivation.isActive);
        return super.resume();
      }
    };
    const start = AudioBufferSourceNode.prototype.start;
    AudioBufferSourceNode.prototype.start = function(...a) {
      if (this.buffer && this.buffer.length > 1) seen.played++;
      return start.apply(this, a);
    };
  });
  // Puppeteer's evaluate counts as a user gesture: here the page is read without one.
  const quiet = async expression => {
    const r = await page.cdp.send('Runtime.evaluate', {expression, awaitPromise: true, returnByValue: true, userGesture: false});
    if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.text}`);
    return r.result.value;
  };
  const until = async (expression, ms) => {
    for (const end = Date.now() + ms; !(await quiet(expression).catch(() => false));) {
      if (Date.now() > end) throw new Error(`timed out waiting for ${expression}`);
      await new Promise(r => setTimeout(r, 100));
    }
  };
  const frame = () => quiet('new Promise(r => requestAnimationFrame(() => r(true)))');
  await page.goto(origin, {waitUntil: 'load'});
  await until('window.tidepath && tidepath.running(30)', 90000);
  for (let i = 0; i < 20; i++) await frame();
  const state = () => quiet(`({states: audioSeen.contexts.map(c => c.ctx.state),
    made: audioSeen.contexts.map(c => c.madeActive), resumes: audioSeen.resumes, played: audioSeen.played,
    active: navigator.userActivation.hasBeenActive})`);
  const before = await state();
  assert.equal(before.active, false);
  if (strict) {
    assert.ok(before.states.every(s => s !== 'running'), `sound runs before any gesture: ${JSON.stringify(before)}`);
    assert.equal(before.played, 0);
  }
  // One tap on the open sea of the start screen.
  const at = [phone.width / 2, phone.height * 0.55];
  await touch(page, 'touchStart', [at]);
  await frame();
  await touch(page, 'touchEnd', []);
  await until(`audioSeen.contexts.length > 0 && audioSeen.contexts.every(c => c.ctx.state === 'running')`, 10000)
    .catch(() => {});
  const after = await state();
  assert.ok(after.states.length > 0, 'no sound output after the tap');
  assert.deepEqual(after.states, after.states.map(() => 'running'), JSON.stringify(after));
  // Each output held back was made inside the activation or resumed inside it.
  if (strict)
    after.made.forEach((made, i) => assert.ok(made || after.resumes.includes(true), `context ${i}: ${JSON.stringify(after)}`));
  assert.ok(after.resumes.every(active => active), `a resume outside the activation: ${after.resumes}`);
  // The start screen's music plays now.
  await until('audioSeen.played > 0', 10000);
  assert.deepEqual(page.problems, []);
  await context.close();
  if (strict) await own.close();
});

test('a phone turned sideways (844x390) gets a cover asking to turn it upright, and play waits under it', async () => {
  const sideways = {...phone, width: 844, height: 390, isLandscape: true};
  const cover = page => page.evaluate(() => {
    const c = document.getElementById('upright'), r = c.getBoundingClientRect(), style = getComputedStyle(c);
    const top = document.elementFromPoint(innerWidth / 2, innerHeight / 2);
    const text = c.querySelector('div:not(.phone)');
    return {shown: style.display !== 'none' && c.contains(top), rect: [r.width, r.height], text: c.innerText,
      fontPx: text ? parseFloat(getComputedStyle(text).fontSize) : 0};
  });
  const {page, context} = await openPage(phone);
  await start(page);
  await tapButton(page, 'Button_Start');
  await waitFor(page, () => tidepath.probe().playing, 30000);
  assert.equal((await cover(page)).shown, false, 'the cover shows in portrait');
  // Turned while a level is in play.
  await page.setViewport(sideways);
  await waitFor(page, () => tidepath.probe().paused, 10000);
  const c = await cover(page);
  assert.ok(c.shown, 'no cover over the game');
  assert.deepEqual(c.rect, [844, 390]);
  assert.match(c.text, /^Turn your phone upright/);
  assert.ok(c.fontPx >= 20, `the cover's text is ${c.fontPx} px`);
  const t0 = (await probe(page)).gameTime;
  await new Promise(r => setTimeout(r, 1000));
  assert.equal((await probe(page)).gameTime, t0, 'the game runs on under the cover');
  await page.screenshot({path: join(out, 'sideways-844x390@3.png')});
  // A touch on the cover does not reach the game.
  await touch(page, 'touchStart', [[422, 195]]);
  await touch(page, 'touchEnd', []);
  assert.equal((await probe(page)).gameTime, t0);
  // Upright again: the level goes on.
  await page.setViewport(phone);
  await waitFor(page, t => tidepath.probe().gameTime > t + 0.2, 10000, t0);
  assert.equal((await cover(page)).shown, false);
  assert.ok((await probe(page)).playing, 'the level ended under the cover');
  // Upright but squat (a small phone with its keyboard up): no cover.
  await page.setViewport({...phone, width: 320, height: 300});
  await nextFrame(page);
  assert.equal((await cover(page)).shown, false, 'an upright phone with its keyboard up is covered');
  assert.equal((await probe(page)).paused, false);
  // A wide window with room (a desktop or a tablet) keeps the game's column, no cover.
  await page.setViewport({width: 1280, height: 800, deviceScaleFactor: 1});
  await nextFrame(page);
  assert.equal((await cover(page)).shown, false, 'a 1280x800 window is covered');
  assert.equal((await probe(page)).paused, false);
  assert.deepEqual(page.problems, []);
  await context.close();
  // Opened sideways: the cover from the start, the game waiting until the phone turns.
  const {page: side, context: sideContext} = await openPage(sideways);
  await side.goto(origin, {waitUntil: 'load'});
  await waitFor(side, () => window.tidepath && Module.calledRun && tidepath.probe().paused, 90000);
  assert.ok((await cover(side)).shown);
  await side.setViewport(phone);
  await waitFor(side, () => tidepath.running(30), 30000);
  assert.ok((await probe(side)).screens.start);
  assert.deepEqual(side.problems, []);
  await sideContext.close();
});

// Every widget a finger can work on the screen now, measured where the game's touches
// reach it: its box at least 44x44 CSS pixels, and a 5x5 grid over the 44x44 square at its
// middle all reaching it (nothing on top takes part of it). A widget that no point of its
// box reaches lies under another screen (the start screen under the store) and is no target.
async function smallTargets(page, screen) {
  const p = await probe(page);
  const [w, h] = p.canvas;
  const bad = [], measured = [];
  const boxes = p.targets.map(t => {
    const [l, top, r, b] = [Math.max(t.rect[0], 0), Math.max(t.rect[1], 0), Math.min(t.rect[2], w), Math.min(t.rect[3], h)];
    return {name: t.name, l, top, r, b, size: [r - l, b - top]};
  }).filter(t => t.r > t.l && t.b > t.top);  // the rest is scrolled out of the page
  const grids = await page.evaluate(boxes => boxes.map(({l, top, r, b, size}) => {
    const cx = (l + r) / 2, cy = (top + b) / 2, hw = Math.min(22, size[0] / 2 - 0.5), hh = Math.min(22, size[1] / 2 - 0.5);
    const out = [];
    for (let i = 0; i < 5; i++)
      for (let j = 0; j < 5; j++) {
        const x = cx + hw * (i / 2 - 1), y = cy + hh * (j / 2 - 1);
        out.push([x, y, tidepath.hit(x, y)]);
      }
    return out;
  }), boxes);
  for (const [k, t] of boxes.entries()) {
    const {size} = t, grid = grids[k];
    if (!grid.some(([, , got]) => got === t.name)) continue;  // covered
    measured.push(t.name);
    const text = `${screen}: ${t.name} ${size.map(v => v.toFixed(1)).join('x')}`;
    if (size[0] < 44 || size[1] < 44) {
      bad.push(`${text} is too small`);
      continue;
    }
    const misses = grid.filter(([, , got]) => got !== t.name);
    if (misses.length)
      bad.push(`${text}: ${misses.slice(0, 3).map(([x, y, got]) => `(${x.toFixed(0)},${y.toFixed(0)}) reaches "${got}"`).join(', ')}`);
  }
  return {bad, measured};
}

// The screens reached by buttons from the start screen, each checked by `check(name)`.
async function everyMenuScreen(page, check) {
  const screens = [
    ['start', []],
    ['settings', ['Button_Setting']],
    ['store-dresses', ['Button_Close', 'Button_Store']],
    ['store-animations', ['Button_AnimationTab']],
    ['store-characters', ['Button_CharacterTab']],
    ['store-powers', ['Button_PowerTab']],
    ['map', ['Button_Close', 'Button_Map']],
    ['start-again', ['Button_Close']],
  ];
  for (const [name, taps] of screens) {
    for (const b of taps) {
      await waitFor(page, n => tidepath.probe().buttons[n], 10000, b);
      await tapButton(page, b);
    }
    for (let i = 0; i < 8; i++) await nextFrame(page);
    await check(name);
  }
}

// Level 1 by a finger along its designer's stroke, densely, one step per frame.
async function drawStroke(page, stroke) {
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

let completeSmall;  // the level-complete screen at 320x568, kept for the share test
test('every tap target is at least 44x44 CSS px on every screen, from 320x568 up', async () => {
  const bad = [];
  const seen = new Set();
  // The smallest phone and a common one; the interface only grows on larger pages (it scales
  // with the shorter of width / 720 and height / 1280). CSS sizes are what counts: a low pixel
  // ratio keeps software drawing quick.
  for (const size of [{width: 320, height: 568, deviceScaleFactor: 2}, {width: 390, height: 844, deviceScaleFactor: 2}]) {
    const {page, context} = await openPage({...size, isMobile: true, hasTouch: true});
    // The share sheet, as a phone's: what the game hands it is kept.
    await page.evaluateOnNewDocument(() => {
      Object.defineProperty(Navigator.prototype, 'share', {configurable: true,
        value: data => { (window.shared ??= []).push(data); return Promise.resolve(); }});
    });
    await start(page);
    const check = async screen => {
      const r = await smallTargets(page, `${size.width}x${size.height} ${screen}`);
      bad.push(...r.bad);
      r.measured.forEach(t => seen.add(t));
    };
    await everyMenuScreen(page, check);
    if (size.width !== 320) {
      await context.close();
      continue;
    }
    // A level in play and its result screen, at the smallest size.
    await tapButton(page, 'Button_Start');
    await waitFor(page, () => tidepath.probe().playing && tidepath.probe().stroke, 30000);
    await check('playing');
    await drawStroke(page, (await probe(page)).stroke);
    await waitFor(page, () => tidepath.probe().screens.complete, 90000);
    await check('complete');
    await waitFor(page, () => tidepath.probe().buttons.Button_Home, 30000);
    for (let i = 0; i < 10; i++) await nextFrame(page);
    await check('complete-buttons');
    await page.screenshot({path: join(out, 'level-complete-320x568@2.png')});
    completeSmall = {page, context};
  }
  // The level-failed screen at the smallest size: a path that stops short in open water,
  // where the breath runs out.
  {
    const {page, context} = await openPage({width: 320, height: 568, deviceScaleFactor: 2, isMobile: true, hasTouch: true});
    await start(page);
    await tapButton(page, 'Button_Start');
    await waitFor(page, () => tidepath.probe().playing && tidepath.probe().stroke, 30000);
    const stroke = (await probe(page)).stroke;
    await drawStroke(page, stroke.slice(0, Math.max(2, Math.round(stroke.length * 0.4))));
    await waitFor(page, () => tidepath.probe().screens.failed || tidepath.probe().screens.complete, 90000);
    assert.ok((await probe(page)).screens.failed, 'the short path completed the level');
    await waitFor(page, () => tidepath.probe().buttons.Button_Retry, 30000);
    for (let i = 0; i < 10; i++) await nextFrame(page);
    const failed = await smallTargets(page, '320x568 failed');
    bad.push(...failed.bad);
    failed.measured.forEach(t => seen.add(t));
    await page.screenshot({path: join(out, 'level-failed-320x568@2.png')});
    await context.close();
  }

  // The notice that a damaged save was restored from its copy, at the smallest size.
  const dir = join(work, 'desk-notice');
  const r = spawnSync(desktop, ['--headless', '--autoplay', '1', '--data-dir', dir], {encoding: 'utf8'});
  assert.equal(r.status, 0, `desktop autoplay failed: ${r.stdout}${r.stderr}`);
  const {page, context} = await openPage({width: 320, height: 568, deviceScaleFactor: 2, isMobile: true, hasTouch: true});
  await page.goto(origin + '#storage-only', {waitUntil: 'load'});
  await waitFor(page, () => window.Module && Module.FS && Module.calledRun, 60000);
  await page.evaluate(async good => {
    Module.FS.writeFile('/data/UserData.xml', 'not a save');
    Module.FS.writeFile('/data/UserData.xml.bak', new Uint8Array(good));
    await new Promise((ok, fail) => Module.FS.syncfs(false, e => e ? fail(e) : ok()));
  }, Array.from(readFileSync(join(dir, 'UserData.xml'))));
  await start(page, origin);
  await waitFor(page, () => tidepath.probe().texts.some(t => /restored|copy|damaged/i.test(t.text)), 10000);
  for (let i = 0; i < 10; i++) await nextFrame(page);
  const notice = await smallTargets(page, '320x568 notice');
  bad.push(...notice.bad);
  notice.measured.forEach(t => seen.add(t));
  await page.screenshot({path: join(out, 'notice-320x568@2.png')});
  await context.close();

  console.log(`tap targets measured: ${[...seen].join(', ')}`);
  assert.deepEqual(bad, []);
  for (const name of ['Button_DressTab', 'Button_Close', 'Button_Feedback', 'NameField', 'Button_Share', 'Button_Home',
    'Button_Ok', 'Tile_1', 'Button_Retry'])
    assert.ok(seen.has(name), `${name} was never measured`);

  // Widgets of screens a test cannot bring up (a save that failed to write): by the scene's
  // layout. At 320x568 the interface is drawn at 568/1280 of its design size, so 100 design
  // units are 44.4 CSS px. The developer's coin buttons are never in a player's game.
  const scene = JSON.parse(readFileSync(join(repo, 'assets/Scenes/Main.json'), 'utf8'));
  const small = [];
  const walk = (o, path) => {
    const here = `${path}/${o.name}`;
    const types = (o.components || []).map(c => c.type);
    const rt = (o.components || []).find(c => c.type === 'RectTransform')?.fields;
    const fixed = rt && String(rt.anchorMin) === String(rt.anchorMax);
    if (fixed && (types.includes('Button') || types.includes('InputField')) && !/CoinPlus|AddCoin/.test(o.name) &&
        (rt.sizeDelta[0] < 100 || rt.sizeDelta[1] < 100))
      small.push(`${here} ${rt.sizeDelta.join('x')}`);
    (o.children || []).forEach(c => walk(c, here));
  };
  walk(scene, '');
  assert.deepEqual(small, []);
});

test('the share sheet gets the game\'s own title with the level-complete screenshot', async () => {
  assert.ok(completeSmall, 'needs the level-complete screen of the test above');
  const {page, context} = completeSmall;
  await tapButton(page, 'Button_Share');
  await waitFor(page, () => window.shared && window.shared.length > 0, 30000);
  const shared = await page.evaluate(() => window.shared);
  assert.equal(shared.length, 1);
  assert.equal(shared[0].title, 'Tidepath: swim to the treasure');
  assert.deepEqual(page.problems, []);
  await context.close();
});
