// The page around the program: the canvas the picture is put into, the queue
// of keydown names the program polls, the tone, and the line below the
// picture that says how the program ended and offers a new start.
'use strict';

var KonturPage = (function () {
  var WIDTH = 640;
  // How to serve the page, for a page opened as a file.
  var SERVE_COMMAND = 'python3 -m http.server --bind 127.0.0.1 -d build-web 8000';
  var SERVED_ADDRESS = 'http://127.0.0.1:8000/';
  var HEIGHT = 480;
  var VOLUME = 0.15;
  // Keys without a character that the program takes; the browser's own use of
  // them (focus moves, history, reload, help) is stopped while the program runs.
  var NAMED_KEYS = new Set(['Enter', 'Backspace', 'Escape', 'Esc', 'Tab', 'ArrowUp', 'ArrowDown',
    'ArrowLeft', 'ArrowRight', 'Home', 'End', 'PageUp', 'PageDown', 'Insert', 'Delete']);
  for (var f = 1; f <= 12; ++f) NAMED_KEYS.add('F' + f);

  var canvas = document.getElementById('screen');
  var context = canvas.getContext('2d');
  var image = null;
  var status = document.getElementById('status');
  var message = document.getElementById('message');
  var restart = document.getElementById('restart');
  var LATENCIES_KEPT = 256;
  var keys = [];
  var audio = null;
  var tone = null;           // the oscillator sounding, if any
  var wakeProgram = null;    // ends the program's wait for a key
  var keyTime = null;        // when the key the program is answering arrived

  // What the page is doing, for the curious (and the browser test): whether
  // the program runs and whether it waits for a key, how often it found the
  // key queue empty, how many tones it asked for, how long from a key to the
  // picture that answers it (ms, the latest ones), how it ended.
  var state = { running: false, waiting: false, idlePolls: 0, beeps: 0, presents: 0, runs: 0,
                latencies: [], ended: null };

  function fitCanvas() {
    // Whole multiples of the picture in device pixels keep every pixel square
    // and sharp; only a window smaller than the picture gets a fractional size.
    var ratio = window.devicePixelRatio || 1;
    var roomWidth = Math.max(1, document.documentElement.clientWidth - 16);
    var roomHeight = Math.max(1, window.innerHeight - status.offsetHeight - 24);
    var scale = Math.floor(Math.min(roomWidth * ratio / WIDTH, roomHeight * ratio / HEIGHT));
    var width = scale >= 1 ? WIDTH * scale / ratio
                           : Math.min(roomWidth, roomHeight * WIDTH / HEIGHT);
    canvas.style.width = width + 'px';
    canvas.style.height = width * HEIGHT / WIDTH + 'px';
  }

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

  function isCharacter(key) {
    return Array.from(key).length === 1;
  }

  function onKeyDown(event) {
    startAudio();
    if (!state.running || event.isComposing) return;
    var key = event.key;
    var named = NAMED_KEYS.has(key);
    if (!named) {
      if (!isCharacter(key)) return;  // a modifier alone, a dead key, a media key
      if ((event.ctrlKey || event.metaKey) && !event.getModifierState('AltGraph'))
        return;  // the browser's shortcuts stay the browser's
    }
    event.preventDefault();
    keys.push(key);
    if (wakeProgram) {
      keyTime = performance.now();
      wakeProgram();
    }
  }

  // Settles when a key is queued or after limit ms, whichever comes first.
  function waitForKey(limit) {
    return new Promise(function (resolve) {
      if (keys.length > 0 || !state.running) {
        resolve();
        return;
      }
      var timer = setTimeout(wake, limit);
      function wake() {
        clearTimeout(timer);
        wakeProgram = null;
        state.waiting = false;
        resolve();
      }
      wakeProgram = wake;
      keyTime = null;
      state.waiting = true;
    });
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

  // Puts the picture at offset in the program's memory into the canvas; the
  // ImageData is a view of those bytes (saving a copy), made anew when the
  // memory has grown.
  function present(memory, offset) {
    if (!image || image.data.buffer !== memory || image.data.byteOffset !== offset)
      image = new ImageData(new Uint8ClampedArray(memory, offset, WIDTH * HEIGHT * 4), WIDTH, HEIGHT);
    context.putImageData(image, 0, 0);
    state.presents += 1;
    if (keyTime !== null) {
      state.latencies.push(performance.now() - keyTime);
      if (state.latencies.length > LATENCIES_KEPT) state.latencies.shift();
      keyTime = null;
    }
  }

  function showMessage(text, isError) {
    message.textContent = text;
    status.classList.toggle('error', !!isError);
  }

  function start() {
    keys.length = 0;
    state.running = true;
    state.ended = null;
    state.runs += 1;
    restart.hidden = true;
    showMessage('', false);
    canvas.focus();
    Module.ccall('kontur_run', null, [], [], { async: true });
  }

  function finished(kind, text) {
    state.running = false;
    state.waiting = false;
    wakeProgram = null;
    stopTone();
    if (audio) audio.suspend();
    state.ended = { kind: kind, message: text };
    keys.length = 0;
    if (kind === 0) showMessage('Das Programm ist beendet.', false);
    else if (kind === 1) showMessage('Das Programm wurde durch einen Fehler beendet: ' + text, true);
    else if (kind === 2) showMessage('Kontur kann nicht starten: ' + text, true);
    else showMessage('Kontur wurde unerwartet beendet: ' + text, true);
    restart.hidden = false;
    restart.focus();
  }

  window.addEventListener('keydown', onKeyDown);
  window.addEventListener('resize', fitCanvas);
  document.addEventListener('pointerdown', function () {
    startAudio();
    if (state.running) canvas.focus();
  });
  restart.addEventListener('click', start);
  window.addEventListener('error', function (event) {
    if (!state.running && state.runs === 0) showMessage('Kontur kann nicht geladen werden: ' +
                                                        event.message, true);
  });
  // A browser loads neither kontur.wasm nor kontur.data into a page opened
  // from a file, so the program is loaded only into a served page; a page
  // opened from a file says how to serve it.
  function load() {
    if (location.protocol === 'file:') {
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
      return;
    }
    var program = document.createElement('script');
    program.src = 'kontur.js';
    document.body.appendChild(program);
  }

  fitCanvas();
  load();

  return {
    state: state,
    canvas: canvas,
    start: start,
    finished: finished,
    present: present,
    waitForKey: waitForKey,
    takeKey: function (fits) {
      while (keys.length > 0) {
        var key = keys.shift();
        if (fits(key)) return key;
      }
      state.idlePolls += 1;
      return null;
    },
    clearKeys: function () {
      keys.length = 0;
    },
    keysWaiting: function () {
      return keys.length;
    },
    beep: beep,
  };
})();

// The settings of the compiled program (kontur.js reads this object).
var Module = {
  print: function (text) { console.log(text); },
  printErr: function (text) { console.warn(text); },
  onRuntimeInitialized: function () { KonturPage.start(); },
  onAbort: function (what) { KonturPage.finished(3, String(what)); },
};
