// The machining fields of the G-code downloads of an enlarged view: the
// tool's diameter, its side, the depth, the step-down, the feed and the
// spindle speed. The page keeps them (localStorage) from one visit to the
// next; the program reads them as "name=value" lines, the names those of
// kontur-calc's options, when it makes a G-code download. A field left empty
// keeps the option's default, so that the files are then kontur-calc's
// without options.
'use strict';

var KonturMachining = (function () {
  var STORE = 'kontur-machining';
  var panel = document.getElementById('machining');
  var note = document.getElementById('machining-note');
  var inputs = Array.from(panel.querySelectorAll('[data-option]'));
  var gcodeButtons = Array.from(document.querySelectorAll('#downloads [data-gcode]'));

  function stored() {
    try {
      return JSON.parse(localStorage.getItem(STORE) || '{}') || {};
    } catch (error) {
      return {};  // storage refused or spoilt: the defaults
    }
  }

  function keep() {
    var values = {};
    inputs.forEach(function (input) { values[input.dataset.option] = input.value; });
    try {
      localStorage.setItem(STORE, JSON.stringify(values));
    } catch (error) {
      // Without storage the fields hold for this visit only.
    }
  }

  function restore() {
    var values = stored();
    inputs.forEach(function (input) {
      var value = values[input.dataset.option];
      if (typeof value === 'string') input.value = value;
    });
  }

  function fields() {
    return inputs.map(function (input) {
      return input.dataset.option + '=' + input.value.trim();
    }).join('\n');
  }

  // The G-code downloads and their fields, in an enlarged view only.
  function offer(offered) {
    panel.hidden = !offered;
    gcodeButtons.forEach(function (button) { button.hidden = !offered; });
    if (!offered) note.textContent = '';
  }

  // Why a program cannot be made (a field the option refuses, a case without
  // a profile, a tool too large), beside the fields.
  function refused(text) {
    note.textContent = text;
  }

  function downloaded() {
    note.textContent = '';
  }

  restore();
  inputs.forEach(function (input) { input.addEventListener('change', keep); });
  offer(false);

  return { fields: fields, offer: offer, refused: refused, downloaded: downloaded };
})();
