// The page around the program: the picture put into the canvas (fitted by
// kontur_view.js); the queue of keys the program polls, from the keyboard
// and from the key bar of touch screens; the tone; the downloads, the link and
// the values kept in the address; the values panel as text for screen
// readers; the loading of the program with a clear message for every file
// that fails, and the line below the picture that says how the program ended.
'use strict';

var KonturPage = (function () {
  var WIDTH = KonturView.WIDTH;
  var HEIGHT = KonturView.HEIGHT;
  // How to serve the page, for a page opened as a file.
  var SERVE_COMMAND = 'python3 -m http.server --bind 127.0.0.1 -d build-web 8000';
  var SERVED_ADDRESS = 'http://127.0.0.1:8000/';
  var VOLUME = 0.15;
  // Keys without a character that the program takes. Tab, the function keys
  // and the shortcuts with Ctrl or Meta stay the browser's.
  var NAMED_KEYS = new Set(['Enter', 'Backspace', 'Escape', 'Esc', 'ArrowUp', 'ArrowDown',
    'ArrowLeft', 'ArrowRight', 'Home', 'End', 'PageUp', 'PageDown', 'Insert', 'Delete']);
  // The program's screens, as the web device names them.
  var SCREENS = ['title', 'entry', 'results', 'none'];
  // The downloads the program makes, by request number: file name and type.
  var DOWNLOADS = [
    { name: 'kontur.dxf', type: 'image/vnd.dxf' },
    { name: 'kontur.svg', type: 'image/svg+xml' },
    { name: 'kontur.json', type: 'application/json' },
    { name: 'kontur.csv', type: 'text/csv' },
  ];
  var LATENCIES_KEPT = 256;

  var page = document.getElementById('page');
  var canvas = KonturView.canvas;
  var picture = KonturView.picture;
  var status = document.getElementById('status');
  var message = document.getElementById('message');
  var restart = document.getElementById('restart');
  var fullscreenButton = document.getElementById('fullscreen');
  var keybar = document.getElementById('keybar');
  var typing = document.getElementById('typing');
  var downloads = document.getElementById('downloads');
  var linkField = document.getElementById('link');
  var panelText = document.getElementById('panel-text');

  var keys = [];
  var requests = [];
  var audio = null;
  var tone = null;           // the oscillator sounding, if any
  var wakeProgram = null;    // ends the program's wait for a key
  var keyTime = null;        // when the key the program is answering arrived
  var writtenFragment = null;  // the fragment the page put into the address itself
  var restartReloads = false;

  // What the page is doing, for the curious (and the browser test): whether
  // the program runs and waits for a key, how often it found the key queue
  // empty, how many keys it was given and tones it asked for, how long from a
  // key to the picture that answers it (ms, the latest ones), the screen it
  // shows and the keys of its key bar, how it ended.
  var state = { running: false, waiting: false, idlePolls: 0, keysGiven: 0, beeps: 0,
                presents: 0, runs: 0, latencies: [], screen: null, pageKeys: '', ended: null };

  // --- Sound ------------------------------------------------------------------

  function startAudio() {
    // Browsers allow sound only after a user gesture, so it is made on the
    // first key; it runs only while a tone sounds, so that a waiting page
    // keeps no audio thread awake.
    if (audio) return;
    var AudioContextType = window.AudioContext || window.webkitAudioContext;
    if (!AudioContextType) return;
    try {
      audio = new AudioContextType();
    } catch (error) {
      return;
    }
    audio.suspend();
  }

  function stopTone() {
    if (!tone) return;
    tone.stop();
    tone.disconnect();
    tone = null;
  }

  function beep(frequency, seconds) {
    state.beeps += 1;
    if (!audio) return;
    // A new tone replaces one still sounding, so refused keys never pile up sound.
    stopTone();
    var oscillator = audio.createOscillator();
    var gain = audio.createGain();
    oscillator.type = 'square';
    oscillator.frequency.value = frequency;
    gain.gain.value = VOLUME;
    oscillator.connect(gain).connect(audio.destination);
    oscillator.onended = function () {
      if (tone !== oscillator) return;  // replaced by a newer tone
      tone = null;
      audio.suspend();
    };
    if (audio.state === 'suspended') audio.resume();
    var begin = audio.currentTime;
    oscillator.start(begin);
    oscillator.stop(begin + seconds);
    tone = oscillator;
  }

  // --- Keys -------------------------------------------------------------------

  function wake() {
    if (wakeProgram) wakeProgram();
  }

  function giveKey(key) {
    startAudio();
    if (!state.running) return;
    keys.push(key);
    if (wakeProgram) keyTime = performance.now();
    wake();
  }

  function isCharacter(key) {
    return Array.from(key).length === 1;
  }

  // The key name the program is given for a keydown, or null for the browser's keys.
  function programKey(event) {
    var key = event.key;
    if (event.isComposing || (event.altKey && key === 'Enter')) return null;
    if (NAMED_KEYS.has(key)) return key;
    if (!isCharacter(key)) return null;  // Tab, F1..F12, a modifier alone, a dead key
    if ((event.ctrlKey || event.metaKey) && !event.getModifierState('AltGraph')) return null;
    return key;
  }

  // Keys go to the program while nothing else of the page has the focus: a
  // focused button or field answers them itself.
  function keysAreTheProgramsHere(target) {
    return target === canvas || target === document.body || target === document.documentElement ||
           target === page;
  }

  function onKeyDown(event) {
    if (event.altKey && event.key === 'Enter') {
      // Full screen belongs to the page, in the window as here.
      event.preventDefault();
      if (!event.repeat) KonturView.toggleFullscreen();
      return;
    }
    if (!state.running || !keysAreTheProgramsHere(event.target)) return;
    var key = programKey(event);
    if (key === null) return;
    event.preventDefault();
    giveKey(key);
  }

  // The text field of the key bar: what the device's keyboard types goes to
  // the program character by character, and the field stays empty.
  function onTyped() {
    var text = typing.value;
    typing.value = '';
    Array.from(text).forEach(giveKey);
  }

  function onTypingKeyDown(event) {
    if (event.altKey && event.key === 'Enter') return;  // the window's handler toggles
    if (event.key === 'Enter' || (event.key === 'Backspace' && typing.value === '')) {
      event.preventDefault();
      event.stopPropagation();
      giveKey(event.key);
    }
  }

  function onKeyBarClick(event) {
    var button = event.target.closest('button[data-key]');
    if (button) giveKey(button.dataset.key);
  }

  // Settles when a key or a request is queued, or when the program ends; no
  // timer, so a waiting page does not wake.
  function waitForKey() {
    return new Promise(function (resolve) {
      if (keys.length > 0 || requests.length > 0 || !state.running) {
        resolve();
        return;
      }
      wakeProgram = function () {
        wakeProgram = null;
        state.waiting = false;
        resolve();
      };
      keyTime = null;
      state.waiting = true;
    });
  }

  function present(memory, offset) {
    picture.data.set(new Uint8ClampedArray(memory, offset, WIDTH * HEIGHT * 4));
    KonturView.draw();
    state.presents += 1;
    if (keyTime !== null) {
      state.latencies.push(performance.now() - keyTime);
      if (state.latencies.length > LATENCIES_KEPT) state.latencies.shift();
      keyTime = null;
    }
  }

  // --- The screens, the bars and the values kept ------------------------------

  function showScreen(kind, pageKeys) {
    var screen = SCREENS[kind] || null;
    state.screen = screen;
    state.pageKeys = pageKeys;
    keybar.querySelectorAll('button').forEach(function (button) {
      var on = button.dataset.on;
      button.hidden = !(on === screen || (on.length === 1 && pageKeys.indexOf(on) >= 0));
    });
    typing.hidden = screen !== 'entry';
    keybar.hidden = false;
    var calculated = screen === 'results' || screen === 'none';
    if (downloads.hidden === calculated) {
      downloads.hidden = !calculated;
      linkField.hidden = true;
      KonturView.fit();
    }
  }

  function showPanelText(text) {
    if (panelText.textContent !== text) panelText.textContent = text;
  }

  // The values typed so far stand in the address, so that a reload and a
  // copied link bring them back.
  function keepValues(fragment) {
    if (fragment === writtenFragment) return;
    writtenFragment = fragment;
    var address = location.pathname + location.search + (fragment ? '#' + fragment : '');
    history.replaceState(history.state, '', address);
  }

  // The values the program types as it starts: those of the address, on the
  // page's first start only (a new start after the end begins afresh).
  function startFragment() {
    return state.runs === 1 ? location.hash.slice(1) : '';
  }

  function saveBlob(blob, name) {
    var url = URL.createObjectURL(blob);
    var anchor = document.createElement('a');
    anchor.href = url;
    anchor.download = name;
    document.body.appendChild(anchor);
    anchor.click();
    anchor.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
  }

  function download(kind, bytes) {
    var file = DOWNLOADS[kind];
    if (file) saveBlob(new Blob([bytes], { type: file.type }), file.name);
  }

  function savePicture() {
    var shot = document.createElement('canvas');
    shot.width = WIDTH;
    shot.height = HEIGHT;
    shot.getContext('2d').putImageData(picture, 0, 0);
    shot.toBlob(function (blob) { if (blob) saveBlob(blob, 'kontur.png'); }, 'image/png');
  }

  // After a click with the mouse the keys belong to the program again; a
  // button pressed from the keyboard keeps the focus where the user took it.
  function focusAfterClick(event) {
    if (event.detail > 0 && state.running) canvas.focus();
  }

  function onDownloadClick(event) {
    var button = event.target.closest('button[data-download]');
    if (!button) return;
    focusAfterClick(event);
    if (button.dataset.download === 'png') {
      savePicture();
      return;
    }
    requests.push(Number(button.dataset.download));
    wake();
  }

  function copyLink() {
    var link = location.href;
    var shown = function (copied) {
      linkField.value = link;
      linkField.hidden = copied;
      showMessage(copied ? 'Link kopiert. (Link copied.)'
                         : 'Den Link bitte hier kopieren. (Copy the link from here.)', false);
      if (!copied) linkField.select();
    };
    if (navigator.clipboard && navigator.clipboard.writeText)
      navigator.clipboard.writeText(link).then(function () { shown(true); },
                                               function () { shown(false); });
    else shown(false);
  }

  // --- The program's run and its end --------------------------------------------

  function showMessage(text, isError) {
    message.textContent = text;
    status.classList.toggle('error', !!isError);
  }

  function start() {
    keys.length = 0;
    requests.length = 0;
    state.running = true;
    state.ended = null;
    state.runs += 1;
    restart.hidden = true;
    showMessage('', false);
    canvas.focus();
    // An exception that leaves the program rejects the call.
    Promise.resolve(Module.ccall('kontur_run', null, [], [], { async: true })).catch(function (error) {
      if (state.running)
        finished(3, error instanceof Error ? error.message : 'ein Fehler im Programm (an error in the program)');
    });
  }

  function finished(kind, text) {
    state.running = false;
    state.waiting = false;
    state.screen = null;
    wake();
    stopTone();
    if (audio) audio.suspend();
    state.ended = { kind: kind, message: text };
    keys.length = 0;
    requests.length = 0;
    keybar.hidden = true;
    downloads.hidden = true;
    if (kind === 0) showMessage('Das Programm ist beendet.', false);
    else if (kind === 1) showMessage('Das Programm wurde durch einen Fehler beendet: ' + text, true);
    else if (kind === 2) showMessage('Kontur kann nicht starten: ' + text, true);
    else showMessage('Kontur wurde unerwartet beendet: ' + text, true);
    restart.hidden = false;
    restart.focus();
    KonturView.fit();
  }

  // --- Loading -------------------------------------------------------------------

  // A file of the page that could not be had: which, why, what to do, in
  // German and English; "Neu starten" reloads the page.
  function loadFailed(file, why) {
    if (state.ended) return;
    state.ended = { kind: 4, message: file + ': ' + why.en };
    restartReloads = true;
    showMessage('Kontur kann nicht geladen werden: ' + file + ' ' + why.de + '. Bitte die Seite ' +
                'neu laden; bleibt der Fehler, den Ordner der Seite neu bauen (web/build.sh) und ' +
                'ganz ausliefern.\n(Kontur cannot be loaded: ' + file + ' ' + why.en + '. Please ' +
                'reload the page; if the error stays, rebuild the page\'s folder (web/build.sh) ' +
                'and serve all of it.)', true);
    restart.hidden = false;
    KonturView.fit();
  }

  function httpProblem(response) {
    if (response.status === 404)
      return { de: 'fehlt auf dem Server (HTTP 404)', en: 'is missing on the server (HTTP 404)' };
    return { de: 'kam mit dem Fehler HTTP ' + response.status + ' vom Server',
             en: 'came with the error HTTP ' + response.status + ' from the server' };
  }

  var NO_CONNECTION = { de: 'kam nicht an (keine Verbindung zum Server)',
                        en: 'did not arrive (no connection to the server)' };

  function fetchFile(file) {
    return fetch(file).then(function (response) {
      if (!response.ok) throw { file: file, why: httpProblem(response) };
      return response.arrayBuffer();
    }, function () {
      throw { file: file, why: NO_CONNECTION };
    });
  }

  function registerServiceWorker() {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('service_worker.js').catch(function (error) {
      console.warn('Kontur: no offline use: ' + error);
    });
  }

  // A browser loads neither kontur.wasm nor kontur.data into a page opened
  // from a file, so the program is loaded only into a served page; a page
  // opened from a file says how to serve it.
  function sayHowToServe() {
    message.textContent = '';
    var command = document.createElement('code');
    command.textContent = SERVE_COMMAND;
    message.append('Kontur läuft nur in einer Seite, die ein Webserver ausliefert, nicht in ' +
                   'einer als Datei geöffneten Seite.', document.createElement('br'),
                   'Im Quellordner starten: ', command, ', dann ' + SERVED_ADDRESS + ' öffnen.',
                   document.createElement('br'),
                   '(Kontur must be served over HTTP: run this command in the source folder, ' +
                   'then open ' + SERVED_ADDRESS + '.)');
    status.classList.add('error');
  }

  // The page fetches kontur.data and the program's WebAssembly itself, so
  // that a failure names its file: kontur.data before kontur.js, which takes
  // it from Module; the WebAssembly when kontur.js asks for it, by the name
  // its loader chose (a build without vector instructions where they cannot run).
  function instantiateProgram(imports, done) {
    var file = Module.locateFile ? Module.locateFile('kontur.wasm', '') : 'kontur.wasm';
    fetchFile(file).then(function (bytes) {
      return WebAssembly.instantiate(bytes, imports).then(function (result) {
        done(result.instance, result.module);
      }, function (error) {
        throw { file: file, why: { de: 'passt nicht zu kontur.js (' + error.message + ')',
                                   en: 'does not fit kontur.js (' + error.message + ')' } };
      });
    }).catch(function (failure) {
      loadFailed(failure.file || file, failure.why || NO_CONNECTION);
    });
    return {};
  }

  function load() {
    if (location.protocol === 'file:') {
      sayHowToServe();
      return;
    }
    if (typeof WebAssembly !== 'object') {
      loadFailed('kontur.wasm', { de: 'kann nicht laufen: der Browser kennt kein WebAssembly',
                                  en: 'cannot run: the browser has no WebAssembly' });
      return;
    }
    showMessage('Kontur wird geladen \u2026 (loading)', false);
    fetchFile('kontur.data').then(function (data) {
      Module.instantiateWasm = instantiateProgram;
      Module.getPreloadedPackage = function () { return data; };
      var program = document.createElement('script');
      program.src = 'kontur.js';
      program.onerror = function () {
        fetch('kontur.js', { method: 'HEAD' }).then(function (response) {
          loadFailed('kontur.js', response.ok ? NO_CONNECTION : httpProblem(response));
        }, function () { loadFailed('kontur.js', NO_CONNECTION); });
      };
      document.body.appendChild(program);
    }, function (failure) {
      loadFailed(failure.file, failure.why);
    });
  }

  // --- Wiring -----------------------------------------------------------------------

  page.hidden = false;
  fullscreenButton.hidden = !document.fullscreenEnabled;
  window.addEventListener('keydown', onKeyDown);
  window.addEventListener('hashchange', function () {
    // A link pasted into this page's address: the program starts anew with it.
    if (location.hash.slice(1) !== writtenFragment) location.reload();
  });
  canvas.addEventListener('pointerdown', function () {
    startAudio();
    canvas.focus();
  });
  typing.addEventListener('input', onTyped);
  typing.addEventListener('keydown', onTypingKeyDown);
  // Taps on the key bar leave the focus (and a device keyboard) where it is.
  keybar.addEventListener('mousedown', function (event) {
    if (event.target.closest('button')) event.preventDefault();
  });
  keybar.addEventListener('click', onKeyBarClick);
  downloads.addEventListener('click', onDownloadClick);
  document.getElementById('copy-link').addEventListener('click', function (event) {
    copyLink();
    focusAfterClick(event);
  });
  fullscreenButton.addEventListener('click', function (event) {
    KonturView.toggleFullscreen();
    focusAfterClick(event);
  });
  restart.addEventListener('click', function () {
    if (restartReloads) location.reload();
    else start();
  });
  window.addEventListener('error', function (event) {
    if (!state.running && state.runs === 0)
      loadFailed('kontur.js', { de: 'hat einen Fehler (' + event.message + ')',
                                en: 'has an error (' + event.message + ')' });
  });
  KonturView.fit();
  load();

  return {
    state: state,
    canvas: canvas,
    picture: picture,
    start: start,
    finished: finished,
    present: present,
    waitForKey: waitForKey,
    takeKey: function (fits) {
      while (keys.length > 0) {
        var key = keys.shift();
        if (fits(key)) {
          state.keysGiven += 1;
          return key;
        }
      }
      state.idlePolls += 1;
      return null;
    },
    takeRequest: function () {
      return requests.length > 0 ? requests.shift() : -1;
    },
    clearKeys: function () {
      keys.length = 0;
    },
    keysWaiting: function () {
      return keys.length;
    },
    beep: beep,
    startFragment: startFragment,
    showScreen: showScreen,
    showPanelText: showPanelText,
    keepValues: keepValues,
    download: download,
    onRuntimeInitialized: function () {
      registerServiceWorker();
      start();
    },
  };
})();

// The settings of the compiled program (kontur.js reads this object).
var Module = {
  print: function (text) { console.log(text); },
  printErr: function (text) { console.warn(text); },
  onRuntimeInitialized: function () { KonturPage.onRuntimeInitialized(); },
  onAbort: function (what) { KonturPage.finished(3, String(what)); },
};
