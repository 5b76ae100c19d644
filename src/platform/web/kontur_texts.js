// The page's own words, German and English, and the choice between them: German
// when the first of navigator.languages that is German or English is German,
// English otherwise. The program's screens and what the program itself says
// (the values panel, the live region's sentences, its refusals) stay German;
// the elements that hold them carry lang="de". The page's elements name their
// texts by key: data-text (the content), data-text-title, data-text-label (the
// accessible name) and data-text-placeholder; a text with {1}, {2}, … takes
// the values given to text().
'use strict';

var KonturTexts = (function () {
  var TEXTS = {
    // Around the picture.
    screenName: { de: 'Bildschirm des Konturberechnungsprogramms (Kreise)',
                  en: 'Screen of the contour calculation program (circles)' },
    screenFallback: { de: 'Der Bildschirm des Programms, 640 mal 480 Bildpunkte. Die Werte einer ' +
                          'berechneten Seite stehen als Text darunter.',
                      en: 'The program\'s screen, 640 by 480 pixels. The values of a calculated page ' +
                          'stand as text below it.' },
    // The key bar.
    typeNumber: { de: 'Zahl tippen', en: 'Type a number' },
    typingName: { de: 'Eingabe für das Programm', en: 'Input for the program' },
    next: { de: 'Weiter', en: 'Next' },
    spaceBar: { de: 'Leertaste', en: 'Space bar' },
    decimalPoint: { de: 'Dezimalpunkt', en: 'Decimal point' },
    minus: { de: 'Minus', en: 'Minus' },
    backspace: { de: 'Rücktaste', en: 'Backspace' },
    enter: { de: 'Enter', en: 'Enter' },
    takeEntry: { de: 'Eingabe übernehmen', en: 'Take the entry' },
    // The downloads.
    dxfTitle: { de: 'Die Konturen als DXF-Zeichnung', en: 'The contours as a DXF drawing' },
    svgTitle: { de: 'Die Konturen als SVG-Bild', en: 'The contours as an SVG picture' },
    jsonTitle: { de: 'Die Werte als JSON', en: 'The values as JSON' },
    csvTitle: { de: 'Die Punkte als CSV', en: 'The points as CSV' },
    pngTitle: { de: 'Der Bildschirm als PNG-Bild', en: 'The screen as a PNG picture' },
    gcodeSolution: { de: 'G-Code Lösung', en: 'G-code solution' },
    gcodeSolutionTitle: { de: 'Die Kontur der gezeigten Lösung als G-Code',
                          en: 'The contour of the solution shown as G-code' },
    gcodeProfile: { de: 'G-Code Profil', en: 'G-code profile' },
    gcodeProfileTitle: { de: 'Das geschlossene Profil ihres Falls als G-Code',
                         en: 'The closed profile of its case as G-code' },
    copyLink: { de: 'Link kopieren', en: 'Copy link' },
    copyLinkTitle: { de: 'Eine Adresse, die diese Berechnung wieder öffnet',
                     en: 'An address that opens this calculation again' },
    // The machining fields of the G-code downloads.
    machining: { de: 'Fräsen (leer: Vorgabe)', en: 'Milling (empty: default)' },
    toolDiameter: { de: 'Fräserdurchmesser', en: 'Tool diameter' },
    side: { de: 'Seite', en: 'Side' },
    sideDefault: { de: 'Vorgabe', en: 'Default' },
    sideOutside: { de: 'außen', en: 'outside' },
    sideInside: { de: 'innen', en: 'inside' },
    sideLeft: { de: 'links', en: 'left' },
    sideRight: { de: 'rechts', en: 'right' },
    sideOn: { de: 'auf der Linie', en: 'on the line' },
    depth: { de: 'Tiefe', en: 'Depth' },
    stepDown: { de: 'Zustellung', en: 'Step-down' },
    feed: { de: 'Vorschub', en: 'Feed' },
    spindle: { de: 'Drehzahl', en: 'Spindle speed' },
    // The status line and the notices.
    linkName: { de: 'Link dieser Berechnung', en: 'Link of this calculation' },
    restart: { de: 'Neu starten', en: 'Start again' },
    fullscreen: { de: 'Vollbild', en: 'Full screen' },
    newVersion: { de: 'Eine neue Fassung von Kontur ist da.', en: 'A new version of Kontur is here.' },
    reload: { de: 'Neu laden', en: 'Reload' },
    tryAgain: { de: 'Nochmal versuchen', en: 'Try again' },
    linkCopied: { de: 'Link kopiert.', en: 'Link copied.' },
    copyLinkHere: { de: 'Den Link bitte hier kopieren.', en: 'Please copy the link from here.' },
    ended: { de: 'Das Programm ist beendet.', en: 'The program has ended.' },
    endedByError: { de: 'Das Programm wurde durch einen Fehler beendet: ',
                    en: 'The program was ended by an error: ' },
    cannotStart: { de: 'Kontur kann nicht starten: ', en: 'Kontur cannot start: ' },
    endedUnexpectedly: { de: 'Kontur wurde unerwartet beendet: ', en: 'Kontur ended unexpectedly: ' },
    // Loading.
    loading: { de: 'Kontur wird geladen \u2026', en: 'Loading Kontur \u2026' },
    loadingAmount: { de: 'Kontur wird geladen \u2026 {1} von {2} kB',
                     en: 'Loading Kontur \u2026 {1} of {2} kB' },
    cannotLoad: { de: 'Kontur kann nicht geladen werden: {1} {2}. {3}',
                  en: 'Kontur cannot be loaded: {1} {2}. {3}' },
    pleaseReload: { de: 'Bitte die Seite neu laden.', en: 'Please reload the page.' },
    pleaseTryAgain: { de: 'Bitte nochmal versuchen.', en: 'Please try again.' },
    noConnection: { de: 'kam nicht an (keine Verbindung zum Server)',
                    en: 'did not arrive (no connection to the server)' },
    stalled: { de: 'kommt nicht an: seit {1} Sekunden kam nichts mehr',
               en: 'does not arrive: nothing came for {1} seconds' },
    wrongFile: { de: 'ist nicht die Datei des Programms (der Server schickte etwas anderes)',
                 en: 'is not the program\'s file (the server sent something else)' },
    missingFile: { de: 'fehlt auf dem Server (HTTP 404)', en: 'is missing on the server (HTTP 404)' },
    httpError: { de: 'kam mit dem Fehler HTTP {1} vom Server', en: 'came with the error HTTP {1} from the server' },
    notFitting: { de: 'passt nicht zu kontur.js ({1})', en: 'does not fit kontur.js ({1})' },
    scriptError: { de: 'hat einen Fehler ({1})', en: 'has an error ({1})' },
    noWebAssembly: { de: 'Dieser Browser führt kein WebAssembly aus, und ohne WebAssembly kann Kontur ' +
                         'nicht laufen. Ein aktueller Browser (oder WebAssembly in den Einstellungen des ' +
                         'Browsers erlaubt) öffnet die Seite.',
                     en: 'This browser does not run WebAssembly, and Kontur cannot run without it. A ' +
                         'current browser (or WebAssembly allowed in the browser\'s settings) opens the page.' },
    servedOnly: { de: 'Kontur läuft nur in einer Seite, die ein Webserver ausliefert, nicht in einer als ' +
                      'Datei geöffneten Seite.',
                  en: 'Kontur runs only in a page that a web server serves, not in a page opened as a file.' },
    serveCommand: { de: 'Im Quellordner starten: ', en: 'Run in the source folder: ' },
    thenOpen: { de: ', dann {1} öffnen.', en: ', then open {1}.' },
    // The cases explained; their names are those of the screens.
    casesSummary: { de: 'Welche Lösung ist Ihre? Die vier Fälle', en: 'Which solution is yours? The four cases' },
    casesIntro: { de: 'Der dritte Kreis kann die beiden gegebenen Kreise auf vier Arten berühren. Jeder ' +
                      'Fall hat zwei Lösungen, Spiegelbilder an der Geraden durch die beiden Mittelpunkte: ' +
                      'Lösung 1 links auf einer Ergebnisseite, Lösung 2 rechts.',
                  en: 'The third circle can touch the two given circles in four ways, the four cases. Each ' +
                      'case has two solutions, mirror images across the line through the two centres: ' +
                      'solution 1 on the left of a result page, solution 2 on the right.' },
    case1: { de: '– der dritte Kreis berührt beide Kreise von außen',
             en: '– the third circle touches both circles from outside' },
    case2: { de: '– der dritte Kreis umschließt beide Kreise', en: '– the third circle encloses both circles' },
    case3: { de: '– er berührt Kreis 1 von außen und umschließt Kreis 2',
             en: '– it touches circle 1 from outside and encloses circle 2' },
    case4: { de: '– er umschließt Kreis 1 und berührt Kreis 2 von außen',
             en: '– it encloses circle 1 and touches circle 2 from outside' },
    upAndDown: { de: 'Oben und unten: der Bildschirm zeichnet y nach unten, jede Datei (DXF, SVG, JSON, ' +
                     'CSV) y nach oben, wie ein CAD-Programm. M3 (y = +27.072) ist die untere Zeichnung ' +
                     'seiner Ansicht und im CAD-Programm die obere. Die Punktnamen (M3, S1, …) stehen auch ' +
                     'in CSV und JSON.',
                 en: 'Up and down: the screen draws y downwards, every file (DXF, SVG, JSON, CSV) y ' +
                     'upwards, as a CAD program does. M3 (y = +27.072) is the lower drawing of its view, ' +
                     'and the upper one in a CAD program. The point names (M3, S1, …) stand in the CSV ' +
                     'and JSON too.' },
  };

  function chooseLanguage() {
    var languages = navigator.languages || [navigator.language || ''];
    for (var i = 0; i < languages.length; ++i) {
      var tag = String(languages[i]).toLowerCase();
      if (tag.indexOf('de') === 0) return 'de';
      if (tag.indexOf('en') === 0) return 'en';
    }
    return 'en';
  }

  var language = chooseLanguage();

  function textIn(chosen, key, values) {
    var entry = TEXTS[key];
    if (!entry) throw new Error('Kontur: no text "' + key + '"');
    return entry[chosen].replace(/\{(\d)\}/g, function (whole, n) { return String(values[n - 1]); });
  }

  // The text of key in the page's language, with the values after key put in.
  function text(key) {
    return textIn(language, key, Array.prototype.slice.call(arguments, 1));
  }

  // The same in English, for the console, which speaks to whoever runs the server.
  function english(key) {
    return textIn('en', key, Array.prototype.slice.call(arguments, 1));
  }

  var ATTRIBUTES = [['data-text-title', 'title'], ['data-text-label', 'aria-label'],
                    ['data-text-placeholder', 'placeholder']];

  // Puts the texts into the page's elements and says the page's language.
  function apply(root) {
    document.documentElement.lang = language;
    root.querySelectorAll('[data-text]').forEach(function (element) {
      element.textContent = text(element.getAttribute('data-text'));
    });
    ATTRIBUTES.forEach(function (pair) {
      root.querySelectorAll('[' + pair[0] + ']').forEach(function (element) {
        element.setAttribute(pair[1], text(element.getAttribute(pair[0])));
      });
    });
  }

  apply(document);

  return { language: language, text: text, english: english };
})();
