// The page around the program: the canvas the picture is put into, the queue
// of keydown names the program polls, the tone, and the line below the
// picture that says how the program ended and offers a new start.
'use strict';

var KonturPage = (function () {
  var WIDTH = 640;
  var HEIGHT = 480;
  var VOLUME = 0.15;
  // Keys without a character that the program takes; the browser's own use of
  // them (focus moves, history, reload, help) is stopped while the program runs.
  var NAMED_KEYS = new Set(['Enter', 'Backspace', 'Escape', 'Esc', 'Tab', 'ArrowUp', 'ArrowDown',
    'ArrowLeft', 'ArrowRight', 'Home', 'End', 'PageUp', 'PageDown', 'Insert', 'Delete']);
  for (var f = 1; f <= 12; ++f) NAMED_KEYS.add('F' + f);

  var canvas = document.getElementById('screen');
  var context = canvas.getContext('2d');
  var image = context.createImageData(WIDTH, HEIGHT);
  var status = document.getElementById('status');
  var message = document.getElementById('message');
  var restart = document.getElementById('restart');
  var keys = [];
  var audio = null;
  var toneEnd = 0;

  // What the page is doing, for the curious (and the browser test): whether
  // the program runs, how often it polled the empty queue since the last key,
  // how many tones it asked for, how it ended.
  var state = { running: false, idlePolls: 0, beeps: 0, presents: 0, runs: 0, ended: null };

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
    // Browsers allow sound only after a user gesture, so it starts on the first key.
    if (!audio) {
      var AudioContextType = window.AudioContext || window.webkitAudioContext;
      if (!AudioContextType) return;
      try {
        audio = new AudioContextType();
      } catch (error) {
        return;
      }
    }
    if (audio.state === 'suspended') audio.resume();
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
    state.idlePolls = 0;
  }

  function showMessage(text, isError) {
    message.textContent = text;
    status.classList.toggle('error', !!isError);
  }

  function start() {
    keys.length = 0;
    state.running = true;
    state.ended = null;
    state.idlePolls = 0;
    state.runs += 1;
    restart.hidden = true;
    showMessage('', false);
    canvas.focus();
    Module.ccall('kontur_run', null, [], [], { async: true });
  }

  function finished(kind, text) {
    state.running = false;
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
  fitCanvas();

  return {
    state: state,
    canvas: canvas,
    start: start,
    finished: finished,
    present: function (rgba) {
      image.data.set(rgba);
      context.putImageData(image, 0, 0);
      state.presents += 1;
    },
    takeKey: function (fits) {
      while (keys.length > 0) {
        var key = keys.shift();
        state.idlePolls = 0;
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
    beep: function (frequency, seconds) {
      state.beeps += 1;
      if (!audio) return;
      // Tones follow each other, like sound queued for a sound card.
      var begin = Math.max(audio.currentTime, toneEnd);
      var oscillator = audio.createOscillator();
      var gain = audio.createGain();
      oscillator.type = 'square';
      oscillator.frequency.value = frequency;
      gain.gain.value = VOLUME;
      oscillator.connect(gain).connect(audio.destination);
      oscillator.start(begin);
      oscillator.stop(begin + seconds);
      toneEnd = begin + seconds;
    },
  };
})();

// The settings of the compiled program (kontur.js reads this object).
var Module = {
  print: function (text) { console.log(text); },
  printErr: function (text) { console.warn(text); },
  onRuntimeInitialized: function () { KonturPage.start(); },
  onAbort: function (what) { KonturPage.finished(3, String(what)); },
};
