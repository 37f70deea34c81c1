// The Ironlane page: checks for WebGL 2, shows a loading bar while the game and its data download,
// starts the game with options from the URL, and offers what tests and tools need on
// window.ironlane (the run's state, the JSON dump, screenshots).
//
// URL parameters, in the desktop command line's words: seed, frames, seconds, dt, lang, ads,
// screen (WxH), dump-every; input=URL replays an input script (at the fixed frame time, on the
// script's screen; fast=1 steps it as fast as it goes, drawing once an animation frame); dump=1
// writes the JSON dump, read back with ironlane.dump().
(function () {
  'use strict';
  var params = new URLSearchParams(window.location.search);
  var overlay = document.getElementById('overlay');
  var fill = document.getElementById('fill');
  var statusLine = document.getElementById('status');
  var canvas = document.getElementById('canvas');
  // The page's own words, in the game's two languages (the game starts in Chinese).
  var lang = (params.get('lang') || 'cn').toLowerCase() === 'en' ? 'en' : 'cn';
  var words = {
    cn: {
      loading: '加载中', starting: '启动中…',
      noWebGL2: 'Ironlane 需要 WebGL 2，但这个浏览器没有提供（或已关闭）。请使用最新的 Chrome、Firefox、Safari 或 Edge，并打开硬件加速。',
      noDownload: '游戏下载失败。请检查网络后刷新页面。',
      noStart: '游戏无法启动（详见控制台）。',
      stopped: '游戏已停止：',
    },
    en: {
      loading: 'Loading', starting: 'Starting…',
      noWebGL2: 'Ironlane needs WebGL 2, which this browser does not offer (or has switched off). ' +
        'Try a current Chrome, Firefox, Safari or Edge, with hardware acceleration on.',
      noDownload: 'The game could not be downloaded. Check the connection and reload.',
      noStart: 'The game could not start (see the console).',
      stopped: 'The game stopped: ',
    },
  }[lang];
  document.documentElement.lang = lang === 'en' ? 'en' : 'zh-CN';
  statusLine.textContent = words.loading + '…';

  var state = {
    phase: 'loading',   // loading, running, finished, failed
    startedMs: performance.now(),
    firstFrameMs: null,
    error: null,
    dumpPath: null,
    messages: [],
  };
  var waiters = {finished: [], firstFrame: [], screenshot: []};
  function settle(list, value) { while (list.length) list.shift()(value); }

  function fail(message) {
    state.phase = 'failed';
    state.error = message;
    overlay.classList.remove('gone');
    overlay.classList.add('failed');
    statusLine.textContent = message;
    settle(waiters.finished, null);
    settle(waiters.firstFrame, null);
  }

  function hasWebGL2() {
    try {
      return !!document.createElement('canvas').getContext('webgl2');
    } catch (e) {
      return false;
    }
  }

  // No scrolling, zooming or pull-to-refresh from a touch anywhere on the page.
  ['touchstart', 'touchmove', 'touchend', 'gesturestart'].forEach(function (type) {
    document.addEventListener(type, function (e) { if (e.cancelable) e.preventDefault(); }, {passive: false});
  });

  // A fixed screen (a replay's) keeps its aspect on the page, centred.
  var fixedScreen = null;
  function fitCanvas() {
    if (!fixedScreen) return;
    var w = window.innerWidth, h = window.innerHeight;
    var scale = Math.min(w / fixedScreen[0], h / fixedScreen[1]);
    var cw = Math.floor(fixedScreen[0] * scale), ch = Math.floor(fixedScreen[1] * scale);
    canvas.style.width = cw + 'px';
    canvas.style.height = ch + 'px';
    canvas.style.left = Math.floor((w - cw) / 2) + 'px';
    canvas.style.top = Math.floor((h - ch) / 2) + 'px';
  }
  window.addEventListener('resize', fitCanvas);

  function logLine(text) {
    state.messages.push(text);
    if (/^ironlane:|\bERROR\b/.test(text)) console.error(text);
    else if (/\bWARN\b/.test(text)) console.warn(text);
    else console.log(text);
  }

  function args() {
    var out = [];
    var names = ['seed', 'frames', 'seconds', 'dt', 'lang', 'ads', 'screen', 'dump-every'];
    names.forEach(function (name) {
      if (params.has(name)) out.push('--' + name, params.get(name));
    });
    if (params.has('input')) out.push('--input', '/replay/input.jsonl');
    if (params.get('dump') === '1') out.push('--dump', '/out/dump.json');
    return out;
  }

  function fetchText(url) {
    return fetch(url).then(function (r) {
      if (!r.ok) throw new Error(url + ': ' + r.status + ' ' + r.statusText);
      return r.text();
    });
  }

  var Module = {
    canvas: canvas,
    noInitialRun: true,
    print: logLine,
    printErr: logLine,
    // Emscripten reports the data package's download as "Downloading data... (loaded/total)".
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
      if (m && Number(m[2]) > 0) {
        fill.style.width = Math.round(100 * Number(m[1]) / Number(m[2])) + '%';
        statusLine.textContent = words.loading + ' ' + Math.round(Number(m[1]) / 1048576 * 10) / 10 + ' / ' +
          Math.round(Number(m[2]) / 1048576 * 10) / 10 + ' MB';
      } else if (text) {
        statusLine.textContent = text.replace(/\.\.\./g, '…');
      }
    },
    onAbort: function (what) { fail(words.stopped + what); },
    onIronlane: function (name, detail) {
      if (name === 'first-frame') {
        state.phase = 'running';
        state.firstFrameMs = performance.now() - state.startedMs;
        overlay.classList.add('gone');
        settle(waiters.firstFrame, state.firstFrameMs);
      } else if (name === 'finished') {
        state.phase = 'finished';
        state.dumpPath = detail || null;
        settle(waiters.finished, state.dumpPath);
      } else if (name === 'screenshot') {
        settle(waiters.screenshot, detail);
      } else if (name === 'error') {
        fail(detail);
      }
    },
    onRuntimeInitialized: function () {
      statusLine.textContent = words.starting;
      fill.style.width = '100%';
      var ready = Promise.resolve();
      if (params.has('input')) {
        ready = fetchText(params.get('input')).then(function (text) {
          Module.FS.mkdirTree('/replay');
          Module.FS.writeFile('/replay/input.jsonl', text);
          try {
            var header = JSON.parse(text.split('\n')[0]);
            if (header.screen) fixedScreen = header.screen;
          } catch (e) { /* the game says what is wrong with the script */ }
        });
      }
      ready.then(function () {
        if (params.has('screen')) fixedScreen = params.get('screen').split('x').map(Number);
        fitCanvas();
        if (params.get('dump') === '1') Module.FS.mkdirTree('/out');
        if (params.get('fast') === '1') Module.ccall('ironlane_fast_replay', null, [], []);
        var code = Module.callMain(args());
        if (code && state.phase !== 'failed') fail(words.noStart);
      }).catch(function (e) { fail(String(e.message || e)); });
    },
  };
  window.Module = Module;

  // What tests and tools can ask the page.
  window.ironlane = {
    state: state,
    firstFrame: function () {
      return state.firstFrameMs !== null ? Promise.resolve(state.firstFrameMs)
        : new Promise(function (resolve) { waiters.firstFrame.push(resolve); });
    },
    finished: function () {
      return state.phase === 'finished' || state.phase === 'failed' ? Promise.resolve(state.dumpPath)
        : new Promise(function (resolve) { waiters.finished.push(resolve); });
    },
    // The sound output's state: "suspended" until a gesture unlocks it, then "running"; null
    // when the page plays no sound (a replay).
    audioState: function () {
      var ctx = Module['ironlaneAudioContext'];
      return ctx ? ctx.state : null;
    },
    // The JSON dump's text (the desktop's --dump format), once the run has finished.
    dump: function () {
      return state.dumpPath ? Module.FS.readFile(state.dumpPath, {encoding: 'utf8'}) : null;
    },
    // The run's snapshot now (the dump's format), parsed; null before the game has loaded.
    snapshot: function () {
      var text = Module.ccall('ironlane_snapshot', 'string', [], []);
      return text ? JSON.parse(text) : null;
    },
    // A PNG of the next frame the game draws, as a data URL.
    screenshot: function () {
      return new Promise(function (resolve) {
        waiters.screenshot.push(function (path) {
          var bytes = Module.FS.readFile(path);
          var binary = '';
          for (var i = 0; i < bytes.length; i += 0x8000)
            binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
          resolve('data:image/png;base64,' + btoa(binary));
        });
        Module.ccall('ironlane_request_screenshot', null, ['string'], ['/screenshots/page.png']);
      });
    },
  };

  if (!hasWebGL2()) {
    fail(words.noWebGL2);
    return;
  }
  var script = document.createElement('script');
  script.src = 'ironlane.js';
  script.async = true;
  script.onerror = function () { fail(words.noDownload); };
  document.body.appendChild(script);
})();
