// What the web page does for its visitors beyond the picture, each in a
// browser context of its own: what the live regions say on the title and
// the entry, a refused value, composed text, axe-core's rules on every
// screen, the values panel as text on a phone and a tap that enlarges a
// view, a phone held across, the bytes of a first visit, and the loading
// problems a visitor may meet (a download that stalls, a browser without
// WebAssembly, a wrong file). The scenarios take the browser test's own
// helpers in kit.
'use strict';

const fs = require('fs');
const path = require('path');

const AXE_SOURCE = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
// What a phone's values panel must at least be (CSS px).
const PHONE_TEXT_PX = 12;
// A first visit: what comes over the wire, against the bytes of the files the page uses.
const FIRST_VISIT_RATIO = 1.25;
// How long a stalled download may leave the visitor waiting for word.
const STALL_WORD_MS = 30000;

// axe-core's violations on the page as it stands, best practices included.
async function axeViolations(page) {
  await page.evaluate(AXE_SOURCE);
  return page.evaluate(() => axe.run(document, { resultTypes: ['violations'] }).then((result) =>
    result.violations.map((v) => `${v.id} (${v.nodes.map((n) => n.target.join(' ')).join(', ')})`)));
}

async function checkAxe(page, checks, screen) {
  const violations = await axeViolations(page);
  checks.check(violations.length === 0,
               `axe-core finds no violation on the ${screen}${violations.length ? ': ' + violations.join('; ') : ''}`);
}

const said = (page) => page.evaluate(() => ({
  polite: document.getElementById('announce').textContent,
  urgent: document.getElementById('alert').textContent,
}));

// Composed text as an IME or a predictive keyboard sends it: the field holds
// each state of the composition, and the text is committed at its end (in
// the order Firefox sends; Chromium's last input comes before the end).
async function compose(page, states) {
  await page.evaluate((texts) => {
    const field = document.getElementById('typing');
    field.dispatchEvent(new CompositionEvent('compositionstart', { bubbles: true, data: '' }));
    for (const text of texts) {
      field.value = text;
      field.dispatchEvent(new CompositionEvent('compositionupdate', { bubbles: true, data: text }));
      field.dispatchEvent(new InputEvent('input', { bubbles: true, isComposing: true, data: text,
                                                    inputType: 'insertCompositionText' }));
    }
    const last = texts[texts.length - 1];
    field.dispatchEvent(new CompositionEvent('compositionend', { bubbles: true, data: last }));
    field.dispatchEvent(new InputEvent('input', { bubbles: true, isComposing: false, data: last,
                                                  inputType: 'insertCompositionText' }));
  }, states);
}

// The title and the entry speak; 5000 is refused aloud; composed "12" is typed once.
async function playVoice(browser, url, checks, kit) {
  const { context, page } = await kit.newPage(browser);
  await page.goto(url, { waitUntil: 'load', timeout: kit.WAIT_LIMIT_MS });
  await kit.waitUntilRunning(page);
  const title = await said(page);
  checks.check(/Taste/.test(title.polite), `the title says what it waits for ("${title.polite}")`);
  await checkAxe(page, checks, 'title');
  await page.keyboard.press(' ');
  await kit.waitUntilIdle(page);
  const entry = await said(page);
  checks.check(entry.polite === 'Kreis 1, Mittelpunkt in X: Wert eingeben',
               `the entry says what it asks for ("${entry.polite}")`);
  await checkAxe(page, checks, 'entry');
  for (const key of ['5', '0', '0', '0', 'Enter']) {
    await page.keyboard.press(key);
    await kit.waitUntilIdle(page);
  }
  const refusal = await said(page);
  checks.check(/999,999/.test(refusal.urgent) && !/\d\.\d/.test(refusal.urgent) &&
               (await page.evaluate(() => document.getElementById('alert').getAttribute('aria-live'))) === 'assertive',
               `5000 is refused aloud, with German numbers ("${refusal.urgent}")`);
  const given = await page.evaluate(() => KonturPage.state.keysGiven);
  await compose(page, ['1', '12']);
  await kit.waitUntilIdle(page);
  const typed = await page.evaluate(() => KonturPage.state.keysGiven);
  await page.keyboard.press('Enter');
  await kit.waitUntilIdle(page);
  const taken = await said(page);
  checks.check(typed - given === 2 && /^Kreis 1, Mittelpunkt in X: 12 übernommen/.test(taken.polite),
               `a composition of "1", "12" types 12 once (${typed - given} keys; "${taken.polite}")`);
  await context.close();
}

// A phone upright: the values panel is text below the picture, large enough
// to read, and a tap on a view enlarges it.
async function checkPhonePanel(page, checks) {
  const panel = await page.evaluate(() => {
    const element = document.getElementById('panel-text');
    const box = element.getBoundingClientRect();
    const canvasBox = KonturPage.canvas.getBoundingClientRect();
    return { text: element.innerText, size: parseFloat(getComputedStyle(element).fontSize),
             below: box.top >= canvasBox.bottom, height: box.height };
  });
  checks.check(panel.size >= PHONE_TEXT_PX && panel.below && panel.height > 100 &&
               /M3:\s+X = 15,000/.test(panel.text),
               `a phone shows the values panel as text below the picture at ${panel.size} CSS px ` +
               `(at least ${PHONE_TEXT_PX})`);
}

async function tapView(page, view) {
  const point = await page.evaluate((index) => {
    const v = KonturPage.state.views[index];
    const box = KonturPage.canvas.getBoundingClientRect();
    return { x: box.left + (v.left + v.width / 2) / 640 * box.width,
             y: box.top + (v.top + v.height / 2) / 480 * box.height };
  }, view - 1);
  await page.touchscreen.tap(point.x, point.y);
}

// A phone's screen: touch (Chromium), or only its size where the browser
// cannot play touch (Firefox over WebDriver BiDi).
function phoneViewport(width, height, touch) {
  return touch ? { width, height, deviceScaleFactor: 3, isMobile: true, hasTouch: true }
               : { width, height, deviceScaleFactor: 3 };
}

// A phone upright, by its size alone: a result page opened from a link shows
// the values panel as text below the picture.
async function playPhoneText(browser, link, checks, kit) {
  const { context, page } = await kit.newPage(browser);
  await page.setViewport(phoneViewport(390, 844, false));
  await page.goto(link, { waitUntil: 'load', timeout: kit.WAIT_LIMIT_MS });
  await kit.waitUntilRunning(page);
  await checkPhonePanel(page, checks);
  await page.screenshot({ path: path.join(kit.work, 'phone-text.png') });
  await context.close();
}

// A phone held across, 844 x 390: the picture stands between the bars from
// the first frame, on the title and on the entry; nothing scrolls.
async function playLandscape(browser, url, checks, kit, touch = true) {
  const { context, page } = await kit.newPage(browser);
  await page.setViewport(phoneViewport(844, 390, touch));
  await page.goto(url, { waitUntil: 'load', timeout: kit.WAIT_LIMIT_MS });
  await kit.waitUntilRunning(page);
  // Without touch there is no key bar: the status line is the first bar.
  const fits = () => page.evaluate((bar) => {
    const below = document.getElementById(bar).getBoundingClientRect();
    return { scroll: document.scrollingElement.scrollHeight, height: innerHeight,
             canvasBottom: KonturPage.canvas.getBoundingClientRect().bottom, keybarTop: below.top,
             keybarBottom: below.bottom };
  }, touch ? 'keybar' : 'status');
  const title = await fits();
  await page.screenshot({ path: path.join(kit.work, 'landscape-title.png') });
  if (touch) await page.tap('button[data-key=" "]');
  else await page.keyboard.press(' ');
  await kit.waitUntilIdle(page);
  const entry = await fits();
  await page.screenshot({ path: path.join(kit.work, 'landscape-entry.png') });
  for (const [name, shown] of [['title', title], ['entry', entry]])
    checks.check(shown.scroll <= shown.height && shown.canvasBottom <= shown.keybarTop + 0.5 &&
                 shown.keybarBottom <= shown.height,
                 `held across, the ${name} fits between the bars (${shown.scroll} of ${shown.height} ` +
                 `CSS px, the picture ends at ${shown.canvasBottom}, the key bar ${shown.keybarTop} to ` +
                 `${shown.keybarBottom})`);
  await context.close();
}

// A first visit, counted at the server: what it sends, against the files the page uses.
async function playFirstVisit(browser, checks, kit, site) {
  const sent = [];
  const server = await kit.serve(site, sent);
  const { context, page } = await kit.newPage(browser);
  try {
    await page.goto(`http://127.0.0.1:${server.address().port}/`, { waitUntil: 'load', timeout: kit.WAIT_LIMIT_MS });
    await kit.waitUntilRunning(page);
    const kept = await kit.eventually(() => page.evaluate(() => KonturLoader.state.offlineReady));
    await new Promise((resolve) => setTimeout(resolve, 500));  // whatever the worker still fetches
    const used = new Set(sent.map((entry) => entry.file));
    const fileBytes = [...used].reduce((sum, file) => sum + fs.statSync(path.join(site, file)).size, 0);
    const sentBytes = sent.reduce((sum, entry) => sum + entry.bytes, 0);
    const twice = [...used].filter((file) => sent.filter((entry) => entry.file === file).length > 1);
    checks.check(kept && sentBytes <= FIRST_VISIT_RATIO * fileBytes && !used.has('kontur-plain.wasm'),
                 `a first visit sends ${sentBytes} bytes for the ${fileBytes} of the files the page ` +
                 `uses (at most ${FIRST_VISIT_RATIO} times; sent twice: ${twice.join(', ') || 'none'})`);
  } finally {
    await context.close();
    server.closeAllConnections();
    server.close();
  }
}

// Loading problems, in the visitor's words: a kontur.wasm that never comes,
// a browser without WebAssembly, a page of HTML served as kontur.wasm.
async function playLoadProblems(browser, url, checks, kit) {
  const load = async (prepare) => {
    const { context, page } = await kit.newPage(browser);
    await prepare(page);
    const started = Date.now();
    await page.goto(url, { waitUntil: 'load', timeout: kit.WAIT_LIMIT_MS });
    const ended = await kit.eventually(() => page.evaluate(() => KonturPage.state.ended !== null),
                                       STALL_WORD_MS);
    const shown = await page.evaluate(() => ({
      text: document.getElementById('message').innerText,
      button: document.getElementById('restart').hidden ? null : document.getElementById('restart').textContent,
      focused: document.activeElement === document.getElementById('restart'),
    }));
    shown.ms = Date.now() - started;
    shown.ended = ended;
    return { context, page, shown };
  };
  const intercept = (respond) => async (page) => {
    await page.setRequestInterception(true);
    page.on('request', (request) => {
      if (new URL(request.url()).pathname === '/kontur.wasm') respond(request);
      else request.continue();
    });
  };

  const stalled = await load(intercept(() => {}));  // never answered
  checks.check(stalled.shown.ended && /kontur\.wasm kommt nicht an/.test(stalled.shown.text) &&
               stalled.shown.button === 'Nochmal versuchen' && stalled.shown.focused,
               `a stalled kontur.wasm is reported after ${(stalled.shown.ms / 1000).toFixed(1)} s with a ` +
               `button to try again ("${stalled.shown.text}")`);
  await stalled.page.screenshot({ path: path.join(kit.work, 'page-stalled.png') });
  await stalled.context.close();

  const wrong = await load(intercept((request) => request.respond({
    status: 200, contentType: 'text/html', body: '<!DOCTYPE html><title>Not found</title>' })));
  checks.check(/kontur\.wasm ist nicht die Datei des Programms/.test(wrong.shown.text),
               `an HTML page served as kontur.wasm is named a wrong file ("${wrong.shown.text}")`);
  await wrong.context.close();

  const without = await load((page) => page.evaluateOnNewDocument(() => { delete window.WebAssembly; }));
  checks.check(/^Dieser Browser führt kein WebAssembly aus/.test(without.shown.text) &&
               !/build|Ordner|server/i.test(without.shown.text) && without.shown.button === null,
               `a browser without WebAssembly is told so, without build advice ("${without.shown.text}")`);
  await without.page.screenshot({ path: path.join(kit.work, 'page-without-webassembly.png') });
  await without.context.close();
}

// A visitor whose browser asks for English: the page's own words are English
// and <html lang> says so, while the program's words keep their German mark;
// a missing kontur.wasm is reported in English too. The rest of the test runs
// in a German browser.
async function playEnglish(browser, url, checks, kit) {
  const english = async (prepare) => {
    const { context, page } = await kit.newPage(browser);
    await page.evaluateOnNewDocument(() => {
      Object.defineProperty(navigator, 'languages', { get: () => ['en-GB', 'de-DE'] });
    });
    await prepare(page);
    await page.goto(url, { waitUntil: 'load', timeout: kit.WAIT_LIMIT_MS });
    return { context, page };
  };
  const running = await english(async () => {});
  await kit.waitUntilRunning(running.page);
  const shown = await running.page.evaluate(() => ({
    lang: document.documentElement.lang,
    next: document.querySelector('#keybar [data-key=" "]').textContent,
    copy: document.getElementById('copy-link').textContent,
    gcode: document.querySelector('#downloads [data-download="4"]').textContent,
    tool: document.querySelector('#machining label').textContent.trim(),
    screen: KonturPage.canvas.getAttribute('aria-label'),
    cases: document.querySelector('#cases summary').textContent,
    program: document.getElementById('announce').lang + ' ' + document.getElementById('panel-text').lang,
  }));
  checks.check(shown.lang === 'en' && shown.next === 'Next' && shown.copy === 'Copy link' &&
               shown.gcode === 'G-code solution' && shown.tool === 'Tool diameter' &&
               /^Screen of/.test(shown.screen) && /^Which solution/.test(shown.cases) &&
               shown.program === 'de de',
               `an English browser gets the page's words in English and the program's marked German ` +
               `(${JSON.stringify(shown)})`);
  await checkAxe(running.page, checks, 'English page');
  await running.context.close();

  const missing = await english(async (page) => {
    await page.setRequestInterception(true);
    page.on('request', (request) => {
      if (new URL(request.url()).pathname === '/kontur.wasm') request.respond({ status: 404, body: 'not found' });
      else request.continue();
    });
  });
  await missing.page.waitForFunction(() => KonturPage.state.ended !== null, { timeout: kit.WAIT_LIMIT_MS });
  const failed = await missing.page.evaluate(() => ({
    text: document.getElementById('message').textContent,
    button: document.getElementById('restart').textContent,
  }));
  checks.check(failed.text === 'Kontur cannot be loaded: kontur.wasm is missing on the server (HTTP 404). ' +
               'Please reload the page.' && failed.button === 'Reload',
               `an English browser is told of a missing kontur.wasm in English ("${failed.text}", ` +
               `"${failed.button}")`);
  await missing.context.close();
}

module.exports = { axeViolations, checkAxe, playVoice, checkPhonePanel, tapView, playPhoneText, playLandscape,
                   playFirstVisit, playLoadProblems, playEnglish };
