// The page around the program: the picture put into the canvas (fitted by
// kontur_view.js); the queue of keys the program polls, from the keyboard,
// the key bar of touch screens and taps on a view; the tone; the downloads,
// the link and the values kept in the address, an enlargement as a step of
// the browser's history; the values panel as text and the live regions that
// say what each screen asks for and what changed; the loading of the program
// (kontur_loader.js) with a clear message for every file that fails, and the
// line below the picture that says how the program ended.
'use strict';

var KonturPage = (function () {
  var WIDTH = KonturView.WIDTH;
  var HEIGHT = KonturView.HEIGHT;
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
    { name: 'kontur-loesung.ngc', type: 'text/plain' },
    { name: 'kontur-profil.ngc', type: 'text/plain' },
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
  var announceRegion = document.getElementById('announce');
  var alertRegion = document.getElementById('alert');

  var keys = [];
  var requests = [];
  var audio = null;
  var tone = null;           // the oscillator sounding, if any
  var wakeProgram = null;    // ends the program's wait for a key
  var keyTime = null;        // when the key the program is answering arrived
  var writtenFragment = null;  // the fragment the page put into the address itself
  var restartReloads = false;
  var composing = false;     // a composition (an IME, a predictive keyboard) is open
  var views = [];            // the result page's four views, as picture rectangles
  var leavingEnlargement = false;  // the page itself goes back from the enlargement's entry

  // What the page is doing, for the curious (and the browser test): whether
  // the program runs and waits for a key, how often it found the key queue
  // empty, how many keys it was given and tones it asked for, how long from a
  // key to the picture that answers it (ms, the latest ones), the screen it
  // shows and the keys of its key bar, how it ended.
  var state = { running: false, waiting: false, idlePolls: 0, keysGiven: 0, beeps: 0,
                presents: 0, runs: 0, latencies: [], screen: null, pageKeys: '', ended: null,
                enlarged: false, audioContexts: 0 };

  // --- Sound ------------------------------------------------------------------

  // Every tone has an audio graph of its own, closed when the tone's time is
  // up: a closed context keeps no audio thread awake, where a suspended one
  // can keep waking the browser for many seconds. The end is timed by the
  // page, since a context that cannot play (no sound device) never ends its
  // tone. Browsers allow sound only once the user has used the page, so
  // nothing sounds before the first key.
  var TONE_END_SLACK_MS = 50;
  var userActed = false;
  var toneEnd = null;  // the timer that ends the tone sounding

  function openAudio() {
    if (audio) return audio;
    var AudioContextType = window.AudioContext || window.webkitAudioContext;
    if (!AudioContextType || !userActed) return null;
    try {
      audio = new AudioContextType();
    } catch (error) {
      return null;
    }
    state.audioContexts += 1;
    state.audioOpen = true;
    return audio;
  }

  function closeAudio() {
    if (!audio) return;
    var closing = audio;
    audio = null;
    state.audioOpen = false;
    if (closing.state !== 'closed') closing.close().catch(function () {});
  }

  function stopTone() {
    clearTimeout(toneEnd);
    toneEnd = null;
    if (!tone) return;
    var oscillator = tone;
    tone = null;
    oscillator.stop();
    oscillator.disconnect();
  }

  function beep(frequency, seconds) {
    state.beeps += 1;
    // A new tone replaces one still sounding, so refused keys never pile up sound.
    stopTone();
    var context = openAudio();
    if (!context) return;
    var oscillator = context.createOscillator();
    var gain = context.createGain();
    oscillator.type = 'square';
    oscillator.frequency.value = frequency;
    gain.gain.value = VOLUME;
    oscillator.connect(gain).connect(context.destination);
    if (context.state === 'suspended') context.resume().catch(function () {});
    var begin = context.currentTime;
    oscillator.start(begin);
    oscillator.stop(begin + seconds);
    tone = oscillator;
    toneEnd = setTimeout(function () {
      stopTone();
      closeAudio();
    }, seconds * 1000 + TONE_END_SLACK_MS);
  }

  // --- Keys -------------------------------------------------------------------

  function wake() {
    if (wakeProgram) wakeProgram();
  }

  function giveKey(key) {
    userActed = true;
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
  // the program character by character, and the field stays empty. While a
  // composition is open (an IME, a predictive keyboard) the field is left
  // alone: its text goes once, when the composition ends.
  function sendTyped() {
    var text = typing.value;
    typing.value = '';
    Array.from(text).forEach(giveKey);
  }

  function onTyped(event) {
    if (composing || event.isComposing) return;
    sendTyped();
  }

  function onCompositionEnd() {
    composing = false;
    sendTyped();
  }

  function onTypingKeyDown(event) {
    if (event.isComposing || composing) return;  // the composition's own keys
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

  // The buttons of the result pages' keys, made from the program's key table:
  // one line "K<tab>what it does" for each, in the bar's order.
  function setPageKeys(lines) {
    keybar.querySelectorAll('button[data-page-key]').forEach(function (button) {
      button.remove();
    });
    lines.split('\n').filter(Boolean).forEach(function (line) {
      var key = line.charAt(0);
      var button = document.createElement('button');
      button.type = 'button';
      button.dataset.key = key;
      button.dataset.on = key;
      button.dataset.pageKey = '';
      button.title = line.slice(2);
      button.lang = 'de';  // the program's own words
      button.textContent = key;
      button.hidden = true;
      keybar.appendChild(button);
    });
  }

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
    if (downloads.inert === calculated) {
      downloads.inert = !calculated;
      linkField.hidden = true;
    }
    if (screen !== 'results') followEnlargement(false);
  }

  function showPanelText(text) {
    if (panelText.textContent !== text) panelText.textContent = text;
  }

  // The live regions: what the screen asks for and what changed (polite),
  // and a refusal, which interrupts.
  function announce(text, urgent) {
    var region = urgent ? alertRegion : announceRegion;
    region.textContent = text;
    state.announced = text;
  }

  function refused(text) {
    if (state.screen === 'entry') announce(text, true);
  }

  // The views of a result page, "left top width height;…" in picture pixels;
  // none on an enlargement, which the history holds as a step of its own.
  function keepViews(text) {
    views = text === '' ? [] : text.split(';').map(function (view) {
      var v = view.split(' ').map(Number);
      return { left: v[0], top: v[1], width: v[2], height: v[3] };
    });
    state.views = views;
    state.enlarged = state.screen === 'results' && views.length === 0;
    followEnlargement(state.enlarged);
  }

  // --- The history: an enlargement is a step, so Back is V -----------------------

  function atEnlargementEntry() {
    return !!(history.state && history.state.konturEnlarged);
  }

  function followEnlargement(enlarged) {
    if (enlarged && !atEnlargementEntry()) {
      history.pushState({ konturEnlarged: true }, '', location.href);
    } else if (!enlarged && atEnlargementEntry()) {
      leavingEnlargement = true;
      history.back();
    }
  }

  function addressOf(fragment) {
    return location.pathname + location.search + (fragment ? '#' + fragment : '');
  }

  function onHistoryStep() {
    // The address stays that of the calculation shown, whichever step it was written on.
    if (writtenFragment !== null && location.hash.slice(1) !== writtenFragment)
      history.replaceState(history.state, '', addressOf(writtenFragment));
    if (leavingEnlargement) {
      leavingEnlargement = false;
      return;
    }
    if (state.enlarged && !atEnlargementEntry()) giveKey('V');
  }

  // A tap on a view of a result page enlarges it, as its key does.
  function onCanvasTap(event) {
    if (event.pointerType !== 'touch' && event.pointerType !== 'pen') return;
    if (state.screen !== 'results' || views.length === 0) return;
    var box = canvas.getBoundingClientRect();
    var x = (event.clientX - box.left) / box.width * WIDTH;
    var y = (event.clientY - box.top) / box.height * HEIGHT;
    views.forEach(function (view, index) {
      var key = String(index + 1);
      if (x >= view.left && x < view.left + view.width && y >= view.top &&
          y < view.top + view.height && state.pageKeys.indexOf(key) >= 0)
        giveKey(key);
    });
  }

  // The values typed so far stand in the address, so that a reload and a
  // copied link bring them back.
  function keepValues(fragment) {
    if (fragment === writtenFragment) return;
    writtenFragment = fragment;
    history.replaceState(history.state, '', addressOf(fragment));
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
    if (file) KonturMachining.downloaded();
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
      showMessage(KonturTexts.text(copied ? 'linkCopied' : 'copyLinkHere'), false);
      if (!copied) linkField.select();
    };
    if (navigator.clipboard && navigator.clipboard.writeText)
      navigator.clipboard.writeText(link).then(function () { shown(true); },
                                               function () { shown(false); });
    else shown(false);
  }

  // --- The program's run and its end --------------------------------------------

  // The line below the picture (a live region), in the page's language.
  function showMessage(text, isError) {
    showMessageNodes([text], isError);
  }

  // A sentence of the page ending in the program's own message, which is English.
  function showFault(key, programMessage) {
    var span = document.createElement('span');
    span.lang = 'en';
    span.textContent = programMessage;
    showMessageNodes([KonturTexts.text(key), span], true);
  }

  function showMessageNodes(nodes, isError) {
    message.replaceChildren.apply(message, nodes);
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
        finished(3, error instanceof Error ? error.message : 'an error in the program');
    });
  }

  function finished(kind, text) {
    state.running = false;
    state.waiting = false;
    state.screen = null;
    state.enlarged = false;
    wake();
    stopTone();
    closeAudio();
    state.ended = { kind: kind, message: text };
    keys.length = 0;
    requests.length = 0;
    keybar.hidden = true;
    downloads.inert = true;
    panelText.textContent = '';
    if (kind === 0) showMessage(KonturTexts.text('ended'), false);
    else if (kind === 1) showFault('endedByError', text);
    else if (kind === 2) showFault('cannotStart', text);
    else showFault('endedUnexpectedly', text);
    restart.textContent = KonturTexts.text('restart');
    restart.hidden = false;
    restart.focus();
  }

  // The page cannot load the program: what happened, and a button that
  // reloads the page (none where a reload cannot help), which takes the focus.
  function loadFailed(what, text, buttonLabel) {
    if (state.ended) return;
    state.ended = { kind: 4, message: what };
    restartReloads = true;
    showMessage(text, true);
    if (!buttonLabel) return;
    restart.textContent = buttonLabel;
    restart.hidden = false;
    restart.focus();
  }

  // --- Wiring -----------------------------------------------------------------------

  // The explanation of the cases: open where the screen has room, folded on a phone.
  document.getElementById('cases').open = window.matchMedia('(min-width: 900px)').matches;

  page.hidden = false;
  fullscreenButton.hidden = !document.fullscreenEnabled;
  window.addEventListener('keydown', onKeyDown);
  window.addEventListener('hashchange', function () {
    // A link pasted into this page's address: the program starts anew with it.
    if (location.hash.slice(1) !== writtenFragment) location.reload();
  });
  canvas.addEventListener('pointerdown', function () {
    userActed = true;
    canvas.focus();
  });
  canvas.addEventListener('pointerup', onCanvasTap);
  window.addEventListener('popstate', onHistoryStep);
  typing.addEventListener('input', onTyped);
  typing.addEventListener('compositionstart', function () { composing = true; });
  typing.addEventListener('compositionend', onCompositionEnd);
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
    if (state.running || state.runs > 0) return;
    console.warn('Kontur: kontur.js has an error (' + event.message + ')');
    loadFailed('kontur.js: ' + event.message,
               KonturTexts.text('cannotLoad', 'kontur.js', KonturTexts.text('scriptError', event.message),
                                KonturTexts.text('pleaseReload')),
               KonturTexts.text('reload'));
  });
  KonturView.fit();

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
    setPageKeys: setPageKeys,
    showScreen: showScreen,
    showPanelText: showPanelText,
    keepValues: keepValues,
    keepViews: keepViews,
    announce: announce,
    refused: refused,
    showMessage: showMessage,
    showMessageNodes: showMessageNodes,
    loadFailed: loadFailed,
    download: download,
    offerGcode: KonturMachining.offer,
    onRuntimeInitialized: function () {
      start();
      KonturLoader.keepOffline();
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
