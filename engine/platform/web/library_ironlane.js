// The browser's side of the web platform (linked with --js-library): Web Audio output pulled from
// the game's software mixer, the settings kept in the page's localStorage, and news for the page.
mergeInto(LibraryManager.library, {
  $IronlaneAudio: {ctx: null, node: null, buffer: 0, frames: 0, unlock: null},

  // A script processor asks for `frames` stereo frames at a time; the mixer renders them
  // interleaved into a buffer on the heap, which is split into the two outputs here. Browsers keep
  // a context suspended until the page has had a gesture: the first touch, click or key resumes it.
  ironlane_audio_open__deps: ['$IronlaneAudio', 'malloc'],
  ironlane_audio_open: function(sampleRate, frames) {
    var A = IronlaneAudio;
    var Ctx = window.AudioContext || window.webkitAudioContext;
    if (!Ctx) return 0;
    try {
      A.ctx = new Ctx({sampleRate: sampleRate, latencyHint: 'interactive'});
    } catch (e) {
      try { A.ctx = new Ctx(); } catch (e2) { return 0; }
    }
    A.frames = frames;
    A.buffer = _malloc(frames * 2 * 4);
    A.node = A.ctx.createScriptProcessor(frames, 0, 2);
    A.node.onaudioprocess = function(ev) {
      var out = ev.outputBuffer;
      var n = Math.min(out.length, A.frames);
      Module['_ironlane_audio_render'](A.buffer, n);
      var mixed = HEAPF32.subarray(A.buffer >> 2, (A.buffer >> 2) + n * 2);
      var l = out.getChannelData(0), r = out.getChannelData(1);
      for (var i = 0; i < n; ++i) { l[i] = mixed[2 * i]; r[i] = mixed[2 * i + 1]; }
    };
    A.node.connect(A.ctx.destination);
    Module['ironlaneAudioContext'] = A.ctx;
    A.unlock = function() {
      if (A.ctx && A.ctx.state === 'suspended' && !document.hidden) A.ctx.resume();
    };
    ['touchend', 'pointerdown', 'mousedown', 'keydown'].forEach(function(type) {
      document.addEventListener(type, A.unlock, true);
    });
    return A.ctx.sampleRate | 0;
  },

  ironlane_audio_close__deps: ['$IronlaneAudio', 'free'],
  ironlane_audio_close: function() {
    var A = IronlaneAudio;
    if (!A.ctx) return;
    ['touchend', 'pointerdown', 'mousedown', 'keydown'].forEach(function(type) {
      document.removeEventListener(type, A.unlock, true);
    });
    A.node.disconnect();
    A.node.onaudioprocess = null;
    A.ctx.close();
    Module['ironlaneAudioContext'] = null;
    _free(A.buffer);
    A.ctx = A.node = A.unlock = null;
    A.buffer = 0;
  },

  // Stops the sound while the page is hidden and lets it go on (if a gesture has unlocked it) when
  // the page is back.
  ironlane_audio_pause__deps: ['$IronlaneAudio'],
  ironlane_audio_pause: function(paused) {
    var A = IronlaneAudio;
    if (!A.ctx) return;
    if (paused) A.ctx.suspend(); else A.ctx.resume();
  },

  ironlane_audio_running__deps: ['$IronlaneAudio'],
  ironlane_audio_running: function() {
    return IronlaneAudio.ctx && IronlaneAudio.ctx.state === 'running' ? 1 : 0;
  },

  // The stored text under a localStorage key as a heap string the caller frees; 0 when absent or
  // when storage is refused (private mode, a sandboxed frame).
  ironlane_storage_get__deps: ['malloc'],
  ironlane_storage_get: function(key) {
    var value = null;
    try { value = window.localStorage.getItem(UTF8ToString(key)); } catch (e) { value = null; }
    if (value === null) return 0;
    var size = lengthBytesUTF8(value) + 1;
    var ptr = _malloc(size);
    stringToUTF8(value, ptr, size);
    return ptr;
  },

  // 1 when stored, 0 when the browser refused (storage full or switched off).
  ironlane_storage_set: function(key, value) {
    try {
      window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
      return 1;
    } catch (e) {
      return 0;
    }
  },

  // Tells the page what happened ("first-frame", "finished", "error", ...): Module.onIronlane.
  ironlane_page_event: function(name, detail) {
    var handler = Module['onIronlane'];
    if (handler) handler(UTF8ToString(name), UTF8ToString(detail));
  },
});
