// The browser build in Debian's Chromium (headless, WebGL 2 on SwiftShader), driven by real touch
// events through puppeteer-core: the title, a game started by taps, steering by a drag, the
// tutorial, a replayed script whose dump must equal the desktop's, settings across a reload, and
// the page's message when WebGL 2 is missing. Every page must end with no console error.
//
//   IRONLANE_SITE     the built page (default build-web/site)
//   IRONLANE_NATIVE   the desktop binary for the dump comparison (default build/ironlane)
//   IRONLANE_SHOTS    a folder to keep the screenshots in (default: none kept)
//   CHROMIUM          the browser (default /usr/bin/chromium)
import {after, before, describe, test} from 'node:test';
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const site = path.resolve(process.env.IRONLANE_SITE || path.join(root, 'build-web/site'));
const nativeGame = path.resolve(process.env.IRONLANE_NATIVE || path.join(root, 'build/ironlane'));
const shots = process.env.IRONLANE_SHOTS ? path.resolve(process.env.IRONLANE_SHOTS) : null;
const fixtures = path.join(here, 'fixtures');
const settingsKey = 'ironlane/settings.json';
const viewport = {width: 540, height: 1170, isMobile: true, hasTouch: true, deviceScaleFactor: 1};
const kTypes = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.jsonl': 'text/plain', '.png': 'image/png'};

let server, base, browser;

// The site and the fixtures from one loopback server (fixtures under /fixtures/).
function serve() {
  return new Promise((resolve) => {
    const s = http.createServer((req, res) => {
      const url = new URL(req.url, 'http://127.0.0.1');
      let file = url.pathname.startsWith('/fixtures/')
        ? path.join(fixtures, path.basename(url.pathname))
        : path.join(site, path.normalize(url.pathname === '/' ? '/index.html' : url.pathname));
      if (!file.startsWith(site) && !file.startsWith(fixtures)) file = '';
      fs.readFile(file, (err, data) => {
        if (err) {
          res.writeHead(404);
          res.end();
          return;
        }
        res.writeHead(200, {'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream'});
        res.end(data);
      });
    });
    s.listen(0, '127.0.0.1', () => resolve(s));
  });
}

before(async () => {
  assert.ok(fs.existsSync(path.join(site, 'ironlane.wasm')), `no browser build in ${site}`);
  server = await serve();
  base = `http://127.0.0.1:${server.address().port}/`;
  browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio'],
  });
  if (shots) fs.mkdirSync(shots, {recursive: true});
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
});

// A page on the game with the console watched. `stored` is put in localStorage as the settings
// text before the first load (not on reloads).
async function openGame(query = '', {stored = null, context = null, pixelRatio = 1} = {}) {
  const ctx = context || await browser.createBrowserContext();
  const page = await ctx.newPage();
  const problems = [];
  page.on('console', (m) => { if (m.type() === 'error') problems.push(m.text()); });
  page.on('pageerror', (e) => problems.push(e.message));
  page.on('requestfailed', (r) => problems.push('request failed: ' + r.url()));
  await page.setViewport({...viewport, deviceScaleFactor: pixelRatio});
  if (stored !== null) {
    await page.evaluateOnNewDocument((key, text) => {
      if (!sessionStorage.getItem('seeded')) {
        localStorage.setItem(key, text);
        sessionStorage.setItem('seeded', '1');
      }
    }, settingsKey, stored);
  }
  await page.goto(base + 'index.html' + query);
  return {page, problems, close: () => (context ? page.close() : ctx.close())};
}

// Runs `body` on a fresh page of the game and closes it however the body ends, so a failed test
// leaves no game running beside the next.
async function withGame(query, options, body) {
  const g = await openGame(query, options);
  try {
    await body(g);
  } finally {
    await g.close();
  }
}

async function waitRunning(page) {
  await page.waitForFunction(() => window.ironlane.state.phase !== 'loading', {timeout: 60000});
  const error = await page.evaluate(() => window.ironlane.state.error);
  assert.equal(error, null, 'the game did not start');
}

const snapshot = (page) => page.evaluate(() => window.ironlane.snapshot());

function object(snap, p) {
  const o = snap.objects.find((x) => x.path === p);
  assert.ok(o, `no ${p} in the scene`);
  return o;
}

// The centre of a UI element in the page's CSS pixels: the dump has its pivot in screen pixels,
// origin at the bottom left.
async function centreOf(page, p) {
  const snap = await snapshot(page);
  const o = object(snap, p);
  const canvas = object(snap, 'Canvas');
  const screenW = canvas.position[0] * 2, screenH = canvas.position[1] * 2;
  const rt = o.components.RectTransform;
  const x = o.position[0] + (0.5 - rt.pivot[0]) * rt.sizeDelta[0] * o.scale[0];
  const y = o.position[1] + (0.5 - rt.pivot[1]) * rt.sizeDelta[1] * o.scale[1];
  const box = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return {left: r.left, top: r.top, width: r.width, height: r.height};
  });
  return {x: box.left + x / screenW * box.width, y: box.top + (screenH - y) / screenH * box.height};
}

async function tap(page, p) {
  const c = await centreOf(page, p);
  await page.touchscreen.tap(c.x, c.y);
}

// Waits until the live snapshot satisfies `check` (polled a few times a second).
async function until(page, what, check, timeoutMs = 20000) {
  const end = Date.now() + timeoutMs;
  let snap;
  while (Date.now() < end) {
    snap = await snapshot(page);
    if (snap && check(snap)) return snap;
    await new Promise((r) => setTimeout(r, 150));
  }
  assert.fail(`timed out waiting for ${what}`);
}

const active = (snap, p) => object(snap, p).active;
const gaming = (snap) => snap.state.GameController.isGaming;

async function shoot(page, name) {
  const png = await page.screenshot({type: 'png'});
  if (shots) fs.writeFileSync(path.join(shots, name + '.png'), png);
  return png;
}

// Shares of the picture's pixels in the given colour classes, counted in the page.
function colourShares(page, png, classes) {
  return page.evaluate(async (b64, classes) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    const tests = Object.fromEntries(Object.entries(classes).map(([k, f]) => [k, new Function('r', 'g', 'b', 'return ' + f)]));
    const counts = Object.fromEntries(Object.keys(classes).map((k) => [k, 0]));
    const seen = new Set();
    for (let i = 0; i < d.length; i += 4) {
      seen.add((d[i] >> 4) << 8 | (d[i + 1] >> 4) << 4 | (d[i + 2] >> 4));
      for (const k in tests) if (tests[k](d[i], d[i + 1], d[i + 2])) counts[k]++;
    }
    const n = d.length / 4;
    return {...Object.fromEntries(Object.entries(counts).map(([k, v]) => [k, v / n])), colours: seen.size};
  }, Buffer.from(png).toString('base64'), classes);
}

describe('the page in Chromium', () => {
  test('the title draws: sky, the orange title and the green start button, and no console error', () =>
    withGame('', {stored: '{"tutor": 5}'}, async (g) => {
      await waitRunning(g.page);
      await until(g.page, 'a few frames', (s) => s.frame >= 30);
      const shares = await colourShares(g.page, await shoot(g.page, 'title'), {
        sky: 'b > 180 && b > r + 40 && g > r',
        orange: 'r > 200 && g > 90 && g < 190 && b < 90',
        green: 'g > r + 50 && g > b + 50',
      });
      assert.ok(shares.colours > 200, `only ${shares.colours} colours: a blank picture`);
      assert.ok(shares.sky > 0.05, `sky ${shares.sky}`);
      assert.ok(shares.orange > 0.002, `title orange ${shares.orange}`);
      assert.ok(shares.green > 0.01, `green ${shares.green}`);
      assert.ok(await g.page.evaluate(() => window.ironlane.state.firstFrameMs) > 0);
      assert.deepEqual(g.problems, []);
    }));

  test('F3 shows the frame-time figures in the top-left corner and hides them again', () =>
    withGame('', {stored: '{"tutor": 5}'}, async (g) => {
      await waitRunning(g.page);
      await until(g.page, 'a few frames', (s) => s.frame >= 30);
      // The corner's share of dark pixels: the sky there is light.
      const corner = async (name) => {
        const png = await g.page.screenshot({type: 'png', clip: {x: 0, y: 0, width: 120, height: 100}});
        if (shots) fs.writeFileSync(path.join(shots, name + '.png'), png);
        return (await colourShares(g.page, png, {dark: 'r + g + b < 260', lettering: 'g > 180 && g >= r && g >= b && r > 150'}));
      };
      const plain = await corner('overlay-off');
      await g.page.keyboard.press('F3');
      const at = (await snapshot(g.page)).frame;
      await until(g.page, 'a few frames more', (s) => s.frame >= at + 20);
      const shown = await corner('overlay-on');
      assert.ok(shown.dark > plain.dark + 0.4, `dark ${plain.dark} -> ${shown.dark}`);
      assert.ok(shown.lettering > 0.005, `lettering ${shown.lettering}`);
      await g.page.keyboard.press('F3');
      const at2 = (await snapshot(g.page)).frame;
      await until(g.page, 'a few frames more', (s) => s.frame >= at2 + 20);
      const hidden = await corner('overlay-off-again');
      assert.ok(Math.abs(hidden.dark - plain.dark) < 0.05, `dark ${plain.dark} -> ${hidden.dark}`);
      assert.deepEqual(g.problems, []);
    }));

  test('taps start a game, a drag on the steering pad turns the tank, a drag on the screen aims', () =>
    withGame('?seed=3', {stored: '{"tutor": 5}'}, async (g) => {
      await waitRunning(g.page);
      await tap(g.page, 'Canvas/UI/MainBtns/btn_startGame');
      await until(g.page, 'the skill cards', (s) => active(s, 'Canvas/UI/SelectSkills'));
      await shoot(g.page, 'skills');
      await tap(g.page, 'Canvas/UI/SelectSkills/SkillsHolder/card_1');
      await until(g.page, 'the game to start', gaming);
      await until(g.page, 'the tank to drive', (s) => s.state.PlayerTankUnit.isPlayerAct);
      await shoot(g.page, 'driving');

      const pad = await centreOf(g.page, 'Canvas/Game/PlayerCtrl/TouchUtil/stk');
      const yawBefore = object(await snapshot(g.page), 'Player').rotation[1];
      await g.page.touchscreen.touchStart(pad.x, pad.y);
      for (let i = 1; i <= 10; ++i) await g.page.touchscreen.touchMove(pad.x + i * 9, pad.y);
      const turned = await until(g.page, 'the tank to turn', (s) => {
        const yaw = object(s, 'Player').rotation[1];
        return Math.abs(((yaw - yawBefore + 540) % 360) - 180) > 3;
      });
      await g.page.touchscreen.touchEnd();
      const yaw = object(turned, 'Player').rotation[1];
      assert.ok(yaw > 0 && yaw < 90, `a drag to the right turns right (yaw ${yaw})`);

      // The aim stick: a drag on the open screen aims the main gun, its marker over the aimed point.
      const aim = await centreOf(g.page, 'Canvas/Game/PlayerCtrl/JoyStickUtil');
      await g.page.touchscreen.touchStart(aim.x, aim.y);
      for (let i = 1; i <= 8; ++i) await g.page.touchscreen.touchMove(aim.x + i * 3, aim.y - i * 12);
      await until(g.page, 'the aim marker', (s) => active(s, 'Canvas/Game/PlayerCtrl/JoyStickUtil/ico_cann'));
      await shoot(g.page, 'aim');
      await g.page.touchscreen.touchEnd();
      assert.deepEqual(g.problems, []);
    }));

  test('a hidden page stops the game and its sound, and comes back to the pause screen', () =>
    withGame('', {stored: '{"tutor": 5}'}, async (g) => {
      await waitRunning(g.page);
      await tap(g.page, 'Canvas/UI/MainBtns/btn_startGame');
      await until(g.page, 'the skill cards', (s) => active(s, 'Canvas/UI/SelectSkills'));
      await tap(g.page, 'Canvas/UI/SelectSkills/SkillsHolder/card_1');
      await until(g.page, 'the tank to drive', (s) => s.state.PlayerTankUnit.isPlayerAct);
      await g.page.waitForFunction(() => window.ironlane.audioState() === 'running', {timeout: 10000});

      const other = await g.page.browserContext().newPage();
      await other.bringToFront();
      await g.page.waitForFunction(() => document.hidden);
      const hidden = await snapshot(g.page);
      await new Promise((r) => setTimeout(r, 1000));
      assert.equal((await snapshot(g.page)).gameTime, hidden.gameTime, 'the game went on while hidden');
      await g.page.waitForFunction(() => window.ironlane.audioState() === 'suspended', {timeout: 5000});

      await g.page.bringToFront();
      const back = await until(g.page, 'the pause screen', (s) => active(s, 'Canvas/UI/PauseBtns'));
      assert.equal(back.timeScale, 0);
      await other.close();
      assert.deepEqual(g.problems, []);
    }));

  test('on a pixel ratio of 2 the canvas draws every device pixel, and a mouse plays too', () =>
    withGame('', {stored: '{"tutor": 5}', pixelRatio: 2}, async (g) => {
      await waitRunning(g.page);
      const size = await g.page.evaluate(() => {
        const c = document.getElementById('canvas');
        return [c.width, c.height];
      });
      assert.deepEqual(size, [1080, 2340]);
      const canvas = object(await snapshot(g.page), 'Canvas');
      assert.deepEqual(canvas.position.slice(0, 2), [540, 1170], 'the game sees the whole drawing buffer');
      const start = await centreOf(g.page, 'Canvas/UI/MainBtns/btn_startGame');
      await g.page.mouse.click(start.x, start.y);
      await until(g.page, 'the skill cards', (s) => active(s, 'Canvas/UI/SelectSkills'));
      const card = await centreOf(g.page, 'Canvas/UI/SelectSkills/SkillsHolder/card_2');
      await g.page.mouse.click(card.x, card.y);
      await until(g.page, 'the game to start', gaming);
      assert.deepEqual(g.problems, []);
    }));

  test('a first run shows the tutorial over the skill cards', () =>
    withGame('', {}, async (g) => {
      await waitRunning(g.page);
      await tap(g.page, 'Canvas/UI/MainBtns/btn_startGame');
      const snap = await until(g.page, 'the tutorial', (s) => active(s, 'Canvas/Tutorial'));
      assert.equal(object(snap, 'Canvas/Tutorial/txt_tutor').components.Text.text, '点击选择一项基础技能');
      await until(g.page, 'the cards under it', (s) => active(s, 'Canvas/UI/SelectSkills'));
      await shoot(g.page, 'tutorial');
      assert.deepEqual(g.problems, []);
    }));
});

describe('replays', () => {
  // Every 600 frames up to 3000: the first 600, and long enough after them for
  // a last-bit difference of the two C libraries' maths to show in the angles read back.
  test('a script replayed in the page gives the desktop\'s dumps, every 600 frames to 3000', async () => {
    assert.ok(fs.existsSync(nativeGame), `no desktop build at ${nativeGame}`);
    const script = path.join(fixtures, 'drive.jsonl');
    const home = fs.mkdtempSync(path.join(os.tmpdir(), 'ironlane-web-'));
    const desktopDump = path.join(home, 'dump.jsonl');
    execFileSync(nativeGame,
      ['--headless', '--input', script, '--frames', '3000', '--dump-every', '600', '--dump', desktopDump],
      {stdio: 'ignore', env: {...process.env, HOME: home, XDG_CONFIG_HOME: '', XDG_STATE_HOME: ''}});
    const lines = (text) => text.trim().split('\n').map((l) => JSON.parse(l));
    const desktop = lines(fs.readFileSync(desktopDump, 'utf8'));
    fs.rmSync(home, {recursive: true, force: true});

    await withGame('?input=fixtures/drive.jsonl&frames=3000&dump-every=600&dump=1&fast=1', {}, async (g) => {
      await g.page.waitForFunction(() => ['finished', 'failed'].includes(window.ironlane.state.phase),
        {timeout: 180000});
      const web = lines(await g.page.evaluate(() => window.ironlane.dump()));
      assert.deepEqual(web.map((d) => d.frame), [600, 1200, 1800, 2400, 3000]);
      // The run must have got somewhere for the comparison to mean anything.
      assert.ok(web[0].state.GameController.isGaming && web[0].state.GameController.score > 0);
      for (let i = 0; i < web.length; ++i) assert.deepEqual(web[i], desktop[i], `frame ${web[i].frame}`);
      assert.deepEqual(g.problems, []);
    });
  });
});

describe('stored settings', () => {
  test('a switched-off sound effect stays off after a reload', () =>
    withGame('', {stored: '{"tutor": 5}'}, async (g) => {
      await waitRunning(g.page);
      await until(g.page, 'the sound switch', (s) => active(s, 'Canvas/UI/Sound&Music/togs/tog_sfx'));
      await tap(g.page, 'Canvas/UI/Sound&Music/togs/tog_sfx');
      await until(g.page, 'sound effects off', (s) => s.settings.sfx_mute === 0);
      await g.page.waitForFunction((key) => JSON.parse(localStorage.getItem(key)).sfx_mute === 0, {},
        settingsKey);
      await g.page.reload();
      await waitRunning(g.page);
      const snap = await until(g.page, 'the loaded settings', (s) => s.frame > 2);
      assert.equal(snap.settings.sfx_mute, 0);
      assert.equal(snap.settings.tutor, 5);
      assert.equal(object(snap, 'Canvas/UI/Sound&Music/togs/tog_sfx').components.Toggle.isOn, false);
      assert.deepEqual(g.problems, []);
    }));

  test('a damaged stored text keeps what can be read and is set aside', () => {
    const damaged = '{"tutor": 5, "bgm_mute": 0, "sfx_mu';
    return withGame('', {stored: damaged}, async (g) => {
      await waitRunning(g.page);
      const snap = await until(g.page, 'the loaded settings', (s) => s.frame > 2);
      assert.equal(snap.settings.tutor, 5);
      assert.equal(snap.settings.bgm_mute, 0);
      const [kept, aside] = await g.page.evaluate(
        (key) => [localStorage.getItem(key), localStorage.getItem(key + '.bad')], settingsKey);
      assert.deepEqual(JSON.parse(kept), {bgm_mute: 0, tutor: 5});
      assert.equal(aside, damaged);
      // The recovery is the game's warning, not an error.
      assert.deepEqual(g.problems, []);
    });
  });
});

test('without WebGL 2 the page says so plainly, in the game\'s language', async () => {
  const ctx = await browser.createBrowserContext();
  try {
    const page = await ctx.newPage();
    await page.evaluateOnNewDocument(() => {
      const real = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : real.call(this, kind, ...rest);
      };
    });
    await page.goto(base + 'index.html');
    assert.match(await page.$eval('#status', (e) => e.textContent), /需要 WebGL 2/);
    assert.equal(await page.evaluate(() => window.ironlane.state.phase), 'failed');
    await page.goto(base + 'index.html?lang=en');
    assert.match(await page.$eval('#status', (e) => e.textContent), /needs WebGL 2/);
  } finally {
    await ctx.close();
  }
});
