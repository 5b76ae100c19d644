// Loads the program: kontur.js, its WebAssembly and kontur.data, fetched side
// by side as the page opens (the page preloads two of them), with a progress line;
// a file that fails, stalls or is not what it should be is named on the page
// in words for the visitor (what to do on the server goes to the console).
// Once the program runs, its files are handed to the service worker, which
// keeps the page for offline use without fetching them again, and a new
// version of the page, once the browser has it, is offered with a notice.
'use strict';

var KonturLoader = (function () {
  var PROGRAM = 'kontur.js';
  var DATA = 'kontur.data';
  var WASM = 'kontur.wasm';
  // How long a download may go without a byte before the page says so.
  var STALL_MS = 20000;
  var WASM_MAGIC = [0x00, 0x61, 0x73, 0x6d];
  // How to serve the page, for a page opened as a file.
  var SERVE_COMMAND = 'python3 -m http.server --bind 127.0.0.1 -d build-web 8000';
  var SERVED_ADDRESS = 'http://127.0.0.1:8000/';
  var SERVER_ADVICE = 'On the server: rebuild the page\'s folder (web/build.sh) and serve all of it.';

  var update = document.getElementById('update');
  var updateButton = document.getElementById('update-reload');

  // What loading did, for the curious (and the browser test): bytes per file
  // and in all, whether the service worker keeps the program, a new version
  // waiting.
  var state = { loaded: {}, total: {}, offlineReady: false, updateOffered: false, wasmFile: null };
  var kept = {};  // the program's files as loaded: name -> { bytes, type }

  // Why a file did not come: a text's key and its values, and whether trying
  // again may help.
  var NO_CONNECTION = { key: 'noConnection', values: [] };
  var STALLED = { key: 'stalled', values: [STALL_MS / 1000], retry: true };
  var WRONG_FILE = { key: 'wrongFile', values: [] };

  function httpProblem(response) {
    if (response.status === 404) return { key: 'missingFile', values: [] };
    return { key: 'httpError', values: [response.status] };
  }

  function failed(file, why) {
    var args = [why.key].concat(why.values);
    var english = KonturTexts.english.apply(null, args);
    console.warn('Kontur: ' + file + ' ' + english + '. ' + SERVER_ADVICE);
    KonturPage.loadFailed(file + ': ' + english,
                          KonturTexts.text('cannotLoad', file, KonturTexts.text.apply(null, args),
                                           KonturTexts.text(why.retry ? 'pleaseTryAgain' : 'pleaseReload')),
                          KonturTexts.text(why.retry ? 'tryAgain' : 'reload'));
  }

  function kiloBytes(bytes) {
    return Math.round(bytes / 1000);
  }

  function showProgress() {
    if (KonturPage.state.ended || KonturPage.state.runs > 0) return;
    var loaded = 0, total = 0;
    Object.keys(state.loaded).forEach(function (file) {
      loaded += state.loaded[file];
      total += Math.max(state.total[file] || 0, state.loaded[file]);
    });
    KonturPage.showMessage(total > 0 ? KonturTexts.text('loadingAmount', kiloBytes(loaded), kiloBytes(total))
                                     : KonturTexts.text('loading'), false);
  }

  // A file's bytes, read as they come, so that the progress line moves and a
  // download that stops is noticed. Rejects with { file, why }.
  function fetchFile(file) {
    var controller = typeof AbortController === 'function' ? new AbortController() : null;
    var stalled = false;
    var timer = null;
    var watch = function () {
      clearTimeout(timer);
      timer = setTimeout(function () {
        stalled = true;
        if (controller) controller.abort();
      }, STALL_MS);
    };
    var fail = function (why) {
      clearTimeout(timer);
      throw { file: file, why: stalled ? STALLED : why };
    };
    state.loaded[file] = 0;
    watch();
    return fetch(file, controller ? { signal: controller.signal } : {}).then(function (response) {
      if (!response.ok) fail(httpProblem(response));
      state.total[file] = Number(response.headers.get('Content-Length')) || 0;
      if (!response.body || !response.body.getReader) return response.arrayBuffer();
      var reader = response.body.getReader();
      var chunks = [];
      var read = function () {
        return reader.read().then(function (part) {
          if (part.done) return joined(chunks);
          chunks.push(part.value);
          state.loaded[file] += part.value.length;
          watch();
          showProgress();
          return read();
        });
      };
      return read();
    }, function () {
      fail(NO_CONNECTION);
    }).then(function (bytes) {
      clearTimeout(timer);
      state.loaded[file] = bytes.byteLength;
      return bytes;
    }, function (error) {
      if (error && error.file) throw error;
      fail(NO_CONNECTION);
    });
  }

  function joined(chunks) {
    var size = chunks.reduce(function (sum, chunk) { return sum + chunk.length; }, 0);
    var bytes = new Uint8Array(size);
    var at = 0;
    chunks.forEach(function (chunk) {
      bytes.set(chunk, at);
      at += chunk.length;
    });
    return bytes.buffer;
  }

  function startsWith(bytes, magic) {
    var view = new Uint8Array(bytes, 0, Math.min(bytes.byteLength, magic.length));
    return view.length === magic.length && magic.every(function (byte, i) { return view[i] === byte; });
  }

  // The WebAssembly build this browser runs (choose_wasm.js has chosen).
  function wasmFile() {
    return Module.locateFile ? Module.locateFile(WASM, '') : WASM;
  }

  // kontur.js asks for its WebAssembly when it has run; the page has been
  // fetching it since it opened.
  function instantiateProgram(build) {
    return function (imports, done) {
      var file = state.wasmFile;
      build.then(function (bytes) {
        if (!startsWith(bytes, WASM_MAGIC)) throw { file: file, why: WRONG_FILE };
        kept[file] = { bytes: bytes, type: 'application/wasm' };
        return WebAssembly.instantiate(bytes, imports).then(function (result) {
          done(result.instance, result.module);
        }, function (error) {
          throw { file: file, why: { key: 'notFitting', values: [error.message] } };
        });
      }).catch(function (failure) {
        failed(failure.file || file, failure.why || NO_CONNECTION);
      });
      return {};
    };
  }

  // kontur.js runs from the bytes the page fetched, so it is not fetched twice.
  function runProgram(source) {
    var text = new TextDecoder().decode(source);
    if (/^\s*</.test(text)) throw { file: PROGRAM, why: WRONG_FILE };
    kept[PROGRAM] = { bytes: source, type: 'text/javascript' };
    var script = document.createElement('script');
    script.src = URL.createObjectURL(new Blob([source], { type: 'text/javascript' }));
    document.body.appendChild(script);
  }

  // A browser loads neither kontur.wasm nor kontur.data into a page opened
  // from a file, so the program is loaded only into a served page; a page
  // opened from a file says how to serve it.
  function sayHowToServe() {
    var command = document.createElement('code');
    command.textContent = SERVE_COMMAND;
    KonturPage.showMessageNodes([KonturTexts.text('servedOnly'), document.createElement('br'),
                                 KonturTexts.text('serveCommand'), command,
                                 KonturTexts.text('thenOpen', SERVED_ADDRESS)], true);
  }

  function load() {
    if (location.protocol === 'file:') {
      sayHowToServe();
      return;
    }
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
      KonturPage.loadFailed('no WebAssembly', KonturTexts.text('noWebAssembly'), null);
      return;
    }
    showProgress();
    var program = fetchFile(PROGRAM);
    var data = fetchFile(DATA);
    state.wasmFile = wasmFile();
    var build = fetchFile(state.wasmFile);
    build.catch(function () {});  // reported when kontur.js asks for it
    Promise.all([program, data]).then(function (files) {
      kept[DATA] = { bytes: files[1], type: 'application/octet-stream' };
      Module.instantiateWasm = instantiateProgram(build);
      Module.getPreloadedPackage = function () { return files[1]; };
      runProgram(files[0]);
    }).catch(function (failure) {
      failed(failure.file, failure.why || NO_CONNECTION);
    });
  }

  // --- Offline use and new versions ---------------------------------------------

  function handOverFiles(worker) {
    var files = Object.keys(kept).map(function (name) {
      return { name: name, bytes: kept[name].bytes, type: kept[name].type };
    });
    var channel = new MessageChannel();
    channel.port1.onmessage = function () {
      state.offlineReady = true;
      channel.port1.close();
    };
    worker.postMessage({ kind: 'keep', files: files }, [channel.port2]);
  }

  function offerUpdate(registration) {
    if (!registration.waiting || !navigator.serviceWorker.controller || state.updateOffered) return;
    state.updateOffered = true;
    update.hidden = false;
    updateButton.addEventListener('click', function () {
      navigator.serviceWorker.addEventListener('controllerchange', function () { location.reload(); });
      if (registration.waiting) registration.waiting.postMessage({ kind: 'activate' });
    });
  }

  function watchForUpdates(registration) {
    offerUpdate(registration);
    registration.addEventListener('updatefound', function () {
      var installing = registration.installing;
      if (!installing) return;
      installing.addEventListener('statechange', function () {
        if (installing.state === 'installed') offerUpdate(registration);
      });
    });
  }

  function keepOffline() {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('service_worker.js').then(function (registration) {
      watchForUpdates(registration);
      return navigator.serviceWorker.ready;
    }).then(function (registration) {
      if (registration.active) handOverFiles(registration.active);
    }).catch(function (error) {
      console.warn('Kontur: no offline use: ' + error);
    });
  }

  return {
    state: state,
    load: load,
    keepOffline: keepOffline,
  };
})();

KonturLoader.load();
