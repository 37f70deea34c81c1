// The browser build's figures in Debian's headless Chromium (WebGL 2 on SwiftShader, a 540 × 1170
// phone viewport): the download size, the time from the page's start to the game's first frame
// (median of 5 fresh loads), the frame rate while driving, and the frame rate of the level-6
// scene (the desktop render benchmark's, built by build-web/bench-site).
//
//   node bench/web/page_bench.mjs            (after scripts/build-web and the web/test packages;
//                                             cmake --build build-web --target ironlane_level6)
//   IRONLANE_BENCH_GL=egl node bench/...      WebGL 2 through ANGLE on Mesa's llvmpipe (EGL) instead
//                                             of SwiftShader
import {createRequire} from 'node:module';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const require = createRequire(path.join(root, 'web/test/package.json'));
const puppeteer = (await import(require.resolve('puppeteer-core'))).default;
const site = path.join(root, 'build-web/site');
const benchSite = path.join(root, 'build-web/bench-site');
const kTypes = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm'};

const server = http.createServer((req, res) => {
  const url = new URL(req.url, 'http://127.0.0.1');
  const [dir, rest] = url.pathname.startsWith('/bench/') ? [benchSite, url.pathname.slice(6)] : [site, url.pathname];
  const file = path.join(dir, path.normalize(rest));
  fs.readFile(file, (err, data) => {
    if (err || !file.startsWith(dir)) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, {'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream'});
    res.end(data);
  });
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--mute-audio', ...(process.env.IRONLANE_BENCH_GL === 'egl'
    ? ['--use-gl=angle', '--use-angle=gl-egl', '--enable-gpu', '--ignore-gpu-blocklist']
    : ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'])],
});
const page0 = await browser.newPage();
console.log('WebGL 2 on:', await page0.evaluate(() => {
  const gl = document.createElement('canvas').getContext('webgl2');
  const info = gl && gl.getExtension('WEBGL_debug_renderer_info');
  return gl ? (info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : gl.getParameter(gl.RENDERER)) : 'none';
}));
await page0.close();
const viewport = {width: 540, height: 1170, isMobile: true, hasTouch: true, deviceScaleFactor: 1};

async function fresh(url, stored) {
  const ctx = await browser.createBrowserContext();
  const page = await ctx.newPage();
  await page.setViewport(viewport);
  if (stored) await page.evaluateOnNewDocument((t) => localStorage.setItem('ironlane/settings.json', t), stored);
  await page.goto(url);
  return {page, close: () => ctx.close()};
}

// The page's animation frames per second over `ms` (the game steps and draws once in each).
const frameRate = (page, ms) => page.evaluate((ms) => new Promise((resolve) => {
  let n = 0;
  const t0 = performance.now();
  const tick = (t) => {
    ++n;
    if (t - t0 < ms) requestAnimationFrame(tick);
    else resolve(n * 1000 / (t - t0));
  };
  requestAnimationFrame(tick);
}), ms);

async function tap(page, p) {
  const c = await page.evaluate((p) => {
    const s = window.ironlane.snapshot();
    const o = s.objects.find((x) => x.path === p);
    const rt = o.components.RectTransform;
    return {x: o.position[0] + (0.5 - rt.pivot[0]) * rt.sizeDelta[0] * o.scale[0],
      y: innerHeight - (o.position[1] + (0.5 - rt.pivot[1]) * rt.sizeDelta[1] * o.scale[1])};
  }, p);
  await page.touchscreen.tap(c.x, c.y);
}

const sizes = Object.fromEntries(['ironlane.wasm', 'ironlane.data', 'ironlane.js', 'ironlane-page.js', 'index.html']
  .map((f) => [f, fs.statSync(path.join(site, f)).size]));
const total = Object.values(sizes).reduce((a, b) => a + b, 0);
console.log('download (bytes):', JSON.stringify(sizes), 'total', total, `(${(total / 1048576).toFixed(2)} MiB)`);

const firsts = [];
for (let i = 0; i < 5; ++i) {
  const g = await fresh(base + 'index.html', '{"tutor": 5}');
  firsts.push(await g.page.evaluate(() => window.ironlane.firstFrame()));
  await g.close();
}
firsts.sort((a, b) => a - b);
console.log('first frame (ms, 5 loads):', firsts.map((x) => Math.round(x)).join(' '), 'median', Math.round(firsts[2]));

{
  const g = await fresh(base + 'index.html', '{"tutor": 5}');
  await g.page.evaluate(() => window.ironlane.firstFrame());
  console.log('title fps:', (await frameRate(g.page, 4000)).toFixed(1));
  await tap(g.page, 'Canvas/UI/MainBtns/btn_startGame');
  await new Promise((r) => setTimeout(r, 1500));
  await tap(g.page, 'Canvas/UI/SelectSkills/SkillsHolder/card_1');
  await new Promise((r) => setTimeout(r, 3000));
  console.log('driving fps:', (await frameRate(g.page, 5000)).toFixed(1));
  await g.close();
}

if (fs.existsSync(path.join(benchSite, 'ironlane.wasm'))) {
  const g = await fresh(base + 'bench/index.html', null);
  await g.page.waitForFunction(() => window.Module.level6Ready === true, {timeout: 120000});
  await frameRate(g.page, 1000);
  console.log('level-6 scene fps:', (await frameRate(g.page, 6000)).toFixed(1),
    await g.page.evaluate(() => `(game step ${Module.level6Step.toFixed(1)} ms of a ${Module.level6Frame.toFixed(1)} ms frame)`));
  await g.close();
} else {
  console.log('level-6 scene: not built (cmake --build build-web --target ironlane_level6)');
}
await browser.close();
server.close();
console.log('load average while measuring:', fs.readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' '),
  'on', (await import('node:os')).cpus().length, 'cores');
