// The web version in a real browser: serves the built page on 127.0.0.1,
// drives headless Chromium through a replay script with real key events and
// compares the canvas at every shot, pixel for pixel, with the shot the replay
// tool takes of the same script, and the count of tones before it. While the
// program waits on the title, the entry and a page it counts the page's polls
// of the empty key queue, and it checks that tones never pile up. On the way
// it checks the keys that stay the browser's, a reload, the downloads (read
// back by ezdxf, rsvg-convert and against kontur-calc), the link, the printed
// page and the values as text. Then, each in a browser context of its own:
// the link opened anew, a bad link, a whole calculation by taps on a phone, a
// change of the pixel ratio, a missing kontur.js and kontur.wasm, the page
// without JavaScript, a font file that cannot be used, the page opened from a
// file, and offline use with a new build replacing the kept files. It prints
// what it measured: idle polls, CPU and wakeups of the page's renderer while
// waiting, and the time from a key to the picture.
//
//   node browser_session.js --site DIR --replay PATH --calc PATH --script FILE
//        --bad-link-script FILE --rsvg-convert PATH --pdftoppm PATH --python PATH --work DIR
//
// Ends by itself: every wait has a limit, and a last limit on the whole run
// closes the browser and the server whatever happens.
'use strict';

const childProcess = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const { launchChromium } = require('./chromium');
const { launchFirefox } = require('./firefox');
const { readPng, writeRgbaPng } = require('./png');
const visitor = require('./visitor_checks');

const WIDTH = 640;
const HEIGHT = 480;
const RUN_LIMIT_MS = 270000;
// Which browser the test drives (--browser chromium or firefox).
let firefox = false;
// After a tone: the pages' processes together, over a while, at most.
const AFTER_TONE_WINDOW_MS = 10000;
const AFTER_LOAD_SETTLE_MS = 10000;
const AFTER_TONE_CPU_PERCENT_LIMIT = 0.3;
const WAIT_LIMIT_MS = 30000;
// The shots after which the waiting program is watched (the title again after
// the new start, when the page has long compiled the program), the time the
// page is left to settle after a shot's screenshot, and how long it is watched.
const IDLE_SHOTS = new Set(['entry', 'page1']);
const IDLE_SETTLE_MS = 500;
const IDLE_WINDOW_MS = 2000;
// The page sets no timer while the program waits: not a single poll.
const IDLE_POLLS_PER_SECOND_LIMIT = 0;

const CONTENT_TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.css': 'text/css; charset=utf-8',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// Key names of the replay scripts that are not the browser's.
const BROWSER_KEY_NAMES = {
  Space: ' ', Up: 'ArrowUp', Down: 'ArrowDown', Left: 'ArrowLeft', Right: 'ArrowRight',
};

function parseArguments(argv) {
  const options = {};
  for (let i = 0; i < argv.length; i += 2) {
    if (!argv[i].startsWith('--') || i + 1 >= argv.length) throw new Error(`bad argument ${argv[i]}`);
    options[argv[i].slice(2)] = argv[i + 1];
  }
  for (const name of ['site', 'replay', 'calc', 'script', 'bad-link-script', 'rsvg-convert',
                      'pdftoppm', 'python', 'work'])
    if (!options[name]) throw new Error(`--${name} is missing`);
  options.browser = options.browser || 'chromium';
  if (!['chromium', 'firefox'].includes(options.browser)) throw new Error(`no browser ${options.browser}`);
  return options;
}

// The steps of a replay script: { kind: 'keys', keys: [browser key names] } or { kind: 'shot', name }.
function parseScript(text) {
  const steps = [];
  text.split('\n').forEach((raw, index) => {
    const line = raw.replace(/\r$/, '');
    if (line === '' || line.startsWith('#')) return;
    const space = line.indexOf(' ');
    const verb = space < 0 ? line : line.slice(0, space);
    const rest = space < 0 ? '' : line.slice(space + 1);
    if (verb === 'type') steps.push({ kind: 'keys', keys: Array.from(rest), line: index + 1 });
    else if (verb === 'key')
      steps.push({ kind: 'keys', keys: [BROWSER_KEY_NAMES[rest] || rest], line: index + 1 });
    else if (verb === 'shot') steps.push({ kind: 'shot', name: rest, line: index + 1 });
    else throw new Error(`script line ${index + 1}: the browser test has no step '${verb}'`);
  });
  return steps;
}

// Runs the replay tool: its shots, and the tones counted before each shot.
function runReplay(replay, script, shotDir) {
  fs.mkdirSync(shotDir, { recursive: true });
  const result = childProcess.spawnSync(replay, ['--out', shotDir, script],
                                        { encoding: 'utf8', timeout: 60000 });
  if (result.status !== 0)
    throw new Error(`kontur-replay failed (${result.status}): ${result.stderr}${result.error || ''}`);
  const events = result.stdout.split('\n').filter((line) => line !== '');
  const beepsBeforeShot = {};
  let beeps = 0;
  for (const event of events) {
    if (event === 'beep') ++beeps;
    else if (event.startsWith('shot ')) beepsBeforeShot[event.slice(5)] = beeps;
  }
  return { events, beepsBeforeShot, beeps };
}

// Serves root; sent, if given, gets { file, bytes } for every file sent.
function serve(root, sent) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const file = path.join(root, name === '/' ? 'index.html' : name);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end('not found');
      return;
    }
    if (sent) sent.push({ file: path.relative(root, file), bytes: fs.statSync(file).size });
    response.writeHead(200, { 'Content-Type': CONTENT_TYPES[path.extname(file)] || 'text/plain',
                              'Cache-Control': 'no-store' });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => resolve(server));
  });
}

// Waits until the program has taken every key and waits for the next, or has ended.
async function waitUntilIdle(page) {
  await page.waitForFunction(
    () => KonturPage.state.ended !== null ||
      (KonturPage.state.running && KonturPage.keysWaiting() === 0 && KonturPage.state.waiting),
    { timeout: WAIT_LIMIT_MS, polling: 2 });
}

async function pressKey(page, client, key) {
  try {
    await page.keyboard.press(key);
  } catch (error) {
    if (!/Unknown key/.test(String(error)) || !client) throw error;
    // A character beyond the US layout (an umlaut): a key event of its own.
    await client.send('Input.dispatchKeyEvent', { type: 'keyDown', key, text: key,
                                                  unmodifiedText: key });
    await client.send('Input.dispatchKeyEvent', { type: 'keyUp', key });
  }
}

async function canvasPixels(page) {
  const base64 = await page.evaluate(() => {
    const canvas = KonturPage.canvas;
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let binary = '';
    for (let i = 0; i < data.length; i += 0x8000)
      binary += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    return btoa(binary);
  });
  return Buffer.from(base64, 'base64');
}

// A description of the first differing pixels, or '' when the pictures agree.
function compareRgba(actual, expected) {
  if (actual.length !== expected.length) return `sizes differ: ${actual.length} / ${expected.length}`;
  let count = 0;
  let first = '';
  for (let i = 0; i < expected.length; i += 4) {
    if (actual[i] !== expected[i] || actual[i + 1] !== expected[i + 1] ||
        actual[i + 2] !== expected[i + 2] || actual[i + 3] !== expected[i + 3]) {
      if (count === 0) {
        const pixel = i / 4;
        first = ` first at (${pixel % WIDTH}, ${Math.floor(pixel / WIDTH)}): canvas ` +
                `${Array.from(actual.subarray(i, i + 4))}, shot ${Array.from(expected.subarray(i, i + 4))}`;
      }
      ++count;
    }
  }
  return count === 0 ? '' : `${count} pixels differ;${first}`;
}

// The processes the browser started (and theirs), from /proc.
function browserProcesses(browser) {
  const root = browser.process() && browser.process().pid;
  if (!root) return [];
  const parents = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      parents.set(Number(entry), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch (error) { /* gone meanwhile */ }
  }
  const descends = (pid) => {
    for (let p = pid; p > 1; p = parents.get(p)) if (p === root) return true;
    return false;
  };
  return [...parents.keys()].filter(descends);
}

// CPU time (ns) and voluntary context switches of all threads of the
// browser's renderer processes (Firefox's content processes), or of all its
// processes (every), or of those in only, from /proc.
function rendererUsage(browser, every = false, only = null) {
  const usage = { cpuNs: 0, switches: 0 };
  if (!fs.existsSync('/proc/self/schedstat')) return null;
  for (const pid of browserProcesses(browser)) {
    try {
      if (only && !only.has(pid)) continue;
      const renderer = firefox ? /-contentproc/ : /--type=renderer/;
      if (!every && !renderer.test(fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8'))) continue;
      for (const task of fs.readdirSync(`/proc/${pid}/task`)) {
        usage.cpuNs += Number(fs.readFileSync(`/proc/${pid}/task/${task}/schedstat`, 'utf8').split(' ')[0]);
        const status = fs.readFileSync(`/proc/${pid}/task/${task}/status`, 'utf8');
        usage.switches += Number((/voluntary_ctxt_switches:\s*(\d+)/.exec(status) || [0, 0])[1]);
      }
    } catch (error) { /* gone meanwhile */ }
  }
  return usage;
}

// Watches the waiting program for a while: its polls of the empty key queue
// must stay rare; the renderer's CPU and wakeups are reported.
async function watchIdle(page, browser, checks, name) {
  await new Promise((resolve) => setTimeout(resolve, IDLE_SETTLE_MS));
  const before = await page.evaluate(() => KonturPage.state.idlePolls);
  const usageBefore = rendererUsage(browser);
  const start = process.hrtime.bigint();
  await new Promise((resolve) => setTimeout(resolve, IDLE_WINDOW_MS));
  const seconds = Number(process.hrtime.bigint() - start) / 1e9;
  const usageAfter = rendererUsage(browser);
  const after = await page.evaluate(() => ({ polls: KonturPage.state.idlePolls,
                                             waiting: KonturPage.state.waiting }));
  const pollsPerSecond = (after.polls - before) / seconds;
  checks.check(after.waiting && pollsPerSecond <= IDLE_POLLS_PER_SECOND_LIMIT,
               `waiting on ${name}: ${pollsPerSecond.toFixed(1)} idle polls/s ` +
               `(at most ${IDLE_POLLS_PER_SECOND_LIMIT})`);
  if (usageBefore && usageAfter) {
    const cpu = (usageAfter.cpuNs - usageBefore.cpuNs) / 1e9 / seconds * 100;
    const wakeups = (usageAfter.switches - usageBefore.switches) / seconds;
    console.log(`measure waiting on ${name}: renderer ${cpu.toFixed(2)} % of a core, ` +
                `${wakeups.toFixed(1)} wakeups/s`);
  }
}

// Counts the oscillators the page starts and how many of them are alive
// (started, not yet stopped or ended) at once.
function watchTones() {
  const tones = { started: 0, mostAlive: 0, longest: 0 };
  window.konturTestTones = tones;
  const alive = new Set();
  const start = OscillatorNode.prototype.start;
  const stop = OscillatorNode.prototype.stop;
  OscillatorNode.prototype.start = function (when) {
    const now = this.context.currentTime;
    for (const node of alive)
      if (node.konturStopAt !== undefined && node.konturStopAt <= now) alive.delete(node);
    this.konturStartAt = when === undefined ? now : Math.max(when, now);
    this.addEventListener('ended', () => alive.delete(this));
    alive.add(this);
    tones.started += 1;
    tones.mostAlive = Math.max(tones.mostAlive, alive.size);
    return start.apply(this, arguments);
  };
  OscillatorNode.prototype.stop = function (when) {
    const now = this.context.currentTime;
    this.konturStopAt = when === undefined ? now : Math.max(when, now);
    tones.longest = Math.max(tones.longest, this.konturStopAt - this.konturStartAt);
    return stop.apply(this, arguments);
  };
}

function quantile(values, q) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
}

class Checks {
  constructor() { this.failures = []; this.passed = 0; }
  check(ok, what) {
    if (ok) {
      ++this.passed;
      console.log(`ok      ${what}`);
    } else {
      this.failures.push(what);
      console.log(`FAILED  ${what}`);
    }
  }
}

function readShot(options, name) {
  const file = path.join(options.shotDir, `${name}.png`);
  return readPng(fs.readFileSync(fs.existsSync(file) ? file : path.join(options.badShotDir, `${name}.png`)));
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Waits until check() holds, polling every few milliseconds; false when it never did.
async function eventually(check, limitMs = WAIT_LIMIT_MS) {
  const end = Date.now() + limitMs;
  for (;;) {
    if (await check()) return true;
    if (Date.now() > end) return false;
    await sleep(25);
  }
}

async function waitUntilRunning(page) {
  await page.waitForFunction(() => KonturPage.state.running, { timeout: WAIT_LIMIT_MS });
  await waitUntilIdle(page);
}

// The program's picture (640 x 480 RGBA) as the page keeps it, whatever the canvas's size.
async function picturePixels(page) {
  const base64 = await page.evaluate(() => {
    const data = KonturPage.picture.data;
    let binary = '';
    for (let i = 0; i < data.length; i += 0x8000)
      binary += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    return btoa(binary);
  });
  return Buffer.from(base64, 'base64');
}

// The screenshot's device pixels of the canvas: exactly the rectangle the
// page placed it in (whole device pixels), as the screen shows them.
async function shownCanvas(page) {
  const fit = await page.evaluate(() => {
    const r = KonturPage.canvas.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height,
             ratio: window.devicePixelRatio };
  });
  const shot = readPng(Buffer.from(await page.screenshot({ type: 'png', captureBeyondViewport: false })));
  const left = fit.left * fit.ratio, top = fit.top * fit.ratio;
  const width = fit.width * fit.ratio, height = fit.height * fit.ratio;
  // Layout keeps positions to 1/64 CSS px; the screen shows them at whole device pixels.
  const whole = [left, top, width, height].every((v) => Math.abs(v - Math.round(v)) < 0.05);
  const rgba = Buffer.alloc(Math.round(width) * Math.round(height) * 4);
  for (let y = 0; y < Math.round(height); ++y) {
    const from = ((Math.round(top) + y) * shot.width + Math.round(left)) * 4;
    shot.rgba.copy(rgba, y * Math.round(width) * 4, from, from + Math.round(width) * 4);
  }
  return { whole, width: Math.round(width), height: Math.round(height), rgba, fit };
}

// The picture scaled to width x height: each device pixel shows the picture
// pixel nearest its centre.
function nearestScaled(picture, width, height) {
  const out = Buffer.alloc(width * height * 4);
  for (let y = 0; y < height; ++y) {
    const row = Math.floor(((2 * y + 1) * HEIGHT) / (2 * height));
    for (let x = 0; x < width; ++x) {
      const column = Math.floor(((2 * x + 1) * WIDTH) / (2 * width));
      picture.copy(out, (y * width + x) * 4, (row * WIDTH + column) * 4, (row * WIDTH + column) * 4 + 4);
    }
  }
  return out;
}

function sameBytes(a, b) {
  if (a.length !== b.length) return `sizes differ: ${a.length} / ${b.length}`;
  let count = 0;
  for (let i = 0; i < a.length; i += 4)
    if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) ++count;
  return count === 0 ? '' : `${count} pixels differ`;
}

function run(program, args, options = {}) {
  return childProcess.spawnSync(program, args, { encoding: 'utf8', timeout: 60000, ...options });
}

async function compareWithShot(page, checks, options, name, expectedBeeps) {
  const expected = readShot(options, name);
  // A canvas that fills a narrow screen holds the picture scaled; the picture itself is kept apart.
  const scaled = await page.evaluate(() => KonturPage.canvas.width !== 640);
  const actual = scaled ? await picturePixels(page) : await canvasPixels(page);
  const difference = compareRgba(actual, expected.rgba);
  if (difference !== '') {
    fs.writeFileSync(path.join(options.work, `canvas-${name}.png`),
                     writeRgbaPng(actual, WIDTH, HEIGHT));
  }
  checks.check(difference === '', `canvas matches shot ${name}${difference ? ': ' + difference : ''}`);
  if (expectedBeeps !== undefined) {
    const beeps = await page.evaluate(() => KonturPage.state.beeps);
    checks.check(beeps === expectedBeeps, `${beeps} tones before shot ${name} (replay: ${expectedBeeps})`);
  }
  await page.screenshot({ path: path.join(options.work, `page-${name}.png`) });
}

// Modifier keys alone are no keys: the picture stays, and nothing beeps.
async function pressModifiersAlone(page, checks, options, shotName) {
  const beeps = await page.evaluate(() => KonturPage.state.beeps);
  for (const key of ['Shift', 'Control', 'Alt']) {
    await page.keyboard.press(key);
    await waitUntilIdle(page);
  }
  await compareWithShot(page, checks, options, shotName, beeps);
}

async function playSession(browser, url, steps, replay, checks, options) {
  const page = await browser.newPage();
  const client = firefox ? null : await page.createCDPSession();
  await page.evaluateOnNewDocument(watchTones);
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  if (!firefox)
    await browser.defaultBrowserContext().overridePermissions(
      new URL(url).origin, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  await page.goto(url, { waitUntil: 'load', timeout: WAIT_LIMIT_MS });
  await waitUntilRunning(page);
  await checkPageFiles(page, checks);

  const look = await page.evaluate(() => ({
    width: KonturPage.canvas.getBoundingClientRect().width,
    rendering: getComputedStyle(KonturPage.canvas).imageRendering,
  }));
  checks.check(look.width % WIDTH === 0 && look.width >= WIDTH,
               `canvas shown at a whole multiple (${look.width} px wide)`);
  checks.check(look.rendering === 'pixelated', `canvas scaled crisply (${look.rendering})`);

  const firstShot = steps.find((step) => step.kind === 'shot');
  let link = null;
  let modeLink = null;
  let pictureBefore = null;
  for (const step of steps) {
    if (step.kind === 'keys') {
      for (const key of step.keys) {
        await pressKey(page, client, key);
        await waitUntilIdle(page);
      }
    } else {
      await compareWithShot(page, checks, options, step.name, replay.beepsBeforeShot[step.name]);
      if (IDLE_SHOTS.has(step.name)) await watchIdle(page, browser, checks, step.name);
      if (step.name === 'entry4') pictureBefore = await canvasBox(page);
      if (step.name === 'zoom2') await checkGcodeDownloads(page, checks, options, link);
      if (step.name === 'zoom2') await checkBackFromEnlargement(page, checks, options);
      if (step.name === 'mode1') modeLink = await copyLink(page, checks, true);
      if (step === firstShot) await pressModifiersAlone(page, checks, options, step.name);
      if (step.name === 'entry4') {
        await checkBrowserKeys(page, checks, options, step.name);
        await checkReload(page, checks, options, step.name);
      }
      if (step.name === 'page1') {
        const pictureAfter = await canvasBox(page);
        checks.check(pictureBefore === pictureAfter,
                     `the picture stays where it was when the results appear (${pictureBefore}, ${pictureAfter})`);
        await visitor.checkAxe(page, checks, 'results');
        link = await copyLink(page, checks);
        await checkPanelText(page, checks, options, link);
        await checkDownloads(page, checks, options, link, step.name);
        await checkPrint(page, checks, options, step.name);
      }
    }
  }

  // The script ends with E: the page says so and offers a new start.
  const ended = replay.events[replay.events.length - 1] === 'exit';
  if (ended) {
    await page.waitForFunction(() => KonturPage.state.ended !== null, { timeout: WAIT_LIMIT_MS });
    const end = await page.evaluate(() => ({
      kind: KonturPage.state.ended.kind,
      beeps: KonturPage.state.beeps,
      runs: KonturPage.state.runs,
      text: document.getElementById('message').textContent,
      restart: !document.getElementById('restart').hidden,
    }));
    checks.check(end.kind === 0 && /beendet/.test(end.text) && end.restart,
                 `the page says the program has ended and offers a new start ("${end.text}")`);
    checks.check(end.beeps === replay.beeps, `${end.beeps} tones in all (replay: ${replay.beeps})`);
    checks.check(end.runs === 1, 'no key reloaded the page');
    const tones = await page.evaluate(() => window.konturTestTones);
    checks.check(tones.started === end.beeps && tones.mostAlive <= 1,
                 `${tones.started} tones played, at most ${tones.mostAlive} sounding at once ` +
                 `(the longest ${tones.longest.toFixed(3)} s)`);
    const latencies = await page.evaluate(() => KonturPage.state.latencies);
    if (latencies.length > 0)
      console.log(`measure key -> picture over ${latencies.length} keys: median ` +
                  `${quantile(latencies, 0.5).toFixed(2)} ms, 90 % ${quantile(latencies, 0.9).toFixed(2)} ms, ` +
                  `most ${Math.max(...latencies).toFixed(2)} ms`);
    await page.screenshot({ path: path.join(options.work, 'page-ended.png') });
    await page.click('#restart');
    await page.waitForFunction(() => KonturPage.state.running, { timeout: WAIT_LIMIT_MS });
    await waitUntilIdle(page);
    if (firstShot) {
      await compareWithShot(page, checks, options, firstShot.name);
      await watchIdle(page, browser, checks, firstShot.name);
    }
  } else {
    checks.check(false, 'the script ends the program with E');
  }
  checks.check(errors.length === 0, `no script errors on the page ${errors.join('; ')}`);
  await page.close();
  return { link, modeLink };
}

const canvasBox = (page) => page.evaluate(() => {
  const box = KonturPage.canvas.getBoundingClientRect();
  return `${box.left},${box.top} ${box.width}x${box.height}`;
});

// An enlargement is a step of the browser's history: Back shows the page
// again, as V does; the enlargement is then made anew for the script.
async function checkBackFromEnlargement(page, checks, options) {
  await page.goBack({ timeout: WAIT_LIMIT_MS }).catch(() => null);
  await waitUntilIdle(page);
  await compareWithShot(page, checks, options, 'back');
  const after = await page.evaluate(() => ({ screen: KonturPage.state.screen, enlarged: KonturPage.state.enlarged,
                                             hash: location.hash }));
  checks.check(after.screen === 'results' && !after.enlarged && /c4=/.test(after.hash),
               `Back from an enlargement shows the page and keeps the address (${after.hash})`);
  await page.keyboard.press('2');
  await waitUntilIdle(page);
  await compareWithShot(page, checks, options, 'zoom2');
}

// The font file is packed into kontur.data; a first byte other than FDh is a bad file.
async function playBadFont(browser, url, checks, options) {
  const { context, page } = await newPage(browser);
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    if (!request.url().endsWith('/kontur.data')) {
      request.continue();
      return;
    }
    const data = fs.readFileSync(path.join(options.site, 'kontur.data'));
    data[0] = 0x00;
    request.respond({ status: 200, contentType: 'application/octet-stream', body: data });
  });
  await page.goto(url, { waitUntil: 'load', timeout: WAIT_LIMIT_MS });
  await page.waitForFunction(() => KonturPage.state.ended !== null, { timeout: WAIT_LIMIT_MS });
  const end = await page.evaluate(() => ({
    kind: KonturPage.state.ended.kind,
    text: document.getElementById('message').textContent,
  }));
  checks.check(end.kind === 2 && /ALPHAW\.WRT: Bad file mode/.test(end.text),
               `a bad font file is reported on the page ("${end.text}")`);
  await page.screenshot({ path: path.join(options.work, 'page-bad-font.png') });
  await context.close();
}

// A browser loads no program into a page opened from a file: the page says to serve it.
async function playFromFile(browser, checks, options) {
  const { context, page } = await newPage(browser);
  await page.goto(`file://${path.join(options.site, 'index.html')}`,
                  { waitUntil: 'load', timeout: WAIT_LIMIT_MS });
  const shown = await page.evaluate(() => ({
    text: document.getElementById('message').textContent,
    runs: KonturPage.state.runs,
  }));
  checks.check(shown.runs === 0 && /Webserver/.test(shown.text) &&
               shown.text.includes('python3 -m http.server --bind 127.0.0.1 -d build-web 8000'),
               `the page opened from a file says how to serve it ("${shown.text}")`);
  await page.screenshot({ path: path.join(options.work, 'page-from-file.png') });
  await context.close();
}

// --- Checks on the way through the session ---------------------------------------

// At a field of the data entry: Alt+Enter toggles full screen and accepts
// nothing; Tab and Shift+Tab leave the canvas; F5, F11 and F12 are left to
// the browser. The picture and the tones stay those of the shot.
async function checkBrowserKeys(page, checks, options, shotName) {
  const before = await page.evaluate(() => ({ beeps: KonturPage.state.beeps,
                                              given: KonturPage.state.keysGiven,
                                              toggles: KonturView.state.fullscreenToggles }));
  await page.keyboard.down('Alt');
  await page.keyboard.press('Enter');
  await page.keyboard.up('Alt');
  await waitUntilIdle(page);
  const after = await page.evaluate(() => ({ beeps: KonturPage.state.beeps,
                                             given: KonturPage.state.keysGiven,
                                             toggles: KonturView.state.fullscreenToggles }));
  checks.check(after.given === before.given && after.toggles === before.toggles + 1,
               'Alt+Enter toggles full screen and never reaches the program');
  await compareWithShot(page, checks, options, shotName, before.beeps);
  if (await page.evaluate(() => !!document.fullscreenElement)) {
    await page.keyboard.down('Alt');
    await page.keyboard.press('Enter');
    await page.keyboard.up('Alt');
  }

  await page.focus('#screen');
  await page.keyboard.press('Tab');
  const forward = await page.evaluate(() => document.activeElement !== KonturPage.canvas);
  await page.focus('#screen');
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  const backward = await page.evaluate(() => document.activeElement !== KonturPage.canvas);
  checks.check(forward && backward, 'Tab and Shift+Tab move the focus off the canvas');
  const browserKeys = await page.evaluate(() => ['F5', 'F11', 'F12', 'F1'].map((key) => {
    const event = new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true });
    KonturPage.canvas.dispatchEvent(event);
    return event.defaultPrevented ? key : '';
  }).join(''));
  const given = await page.evaluate(() => KonturPage.state.keysGiven);
  checks.check(browserKeys === '' && given === before.given,
               `F1, F5, F11 and F12 are left to the browser${browserKeys ? ': ' + browserKeys : ''}`);
  await page.focus('#screen');
  await compareWithShot(page, checks, options, shotName, before.beeps);
}

// A reload keeps the values typed so far: the page types them in again and
// stands at the same field.
async function checkReload(page, checks, options, shotName) {
  await page.reload({ waitUntil: 'load', timeout: WAIT_LIMIT_MS });
  await waitUntilRunning(page);
  const hash = await page.evaluate(() => location.hash);
  await compareWithShot(page, checks, options, shotName);
  checks.check(/^#x1=0&y1=0&r1=10&x2=30$/.test(hash), `the address keeps the values (${hash})`);
  await page.focus('#screen');
}

async function waitForDownload(folder, name) {
  const file = path.join(folder, name);
  const ok = await eventually(() => fs.existsSync(file) && !fs.existsSync(file + '.crdownload') &&
                                    !fs.existsSync(file + '.part') &&
                                    fs.statSync(file).size > 0, 10000);
  return ok ? fs.readFileSync(file) : null;
}

// The calculation's values as kontur-calc takes them, from the page's link.
function calcArguments(link) {
  const values = Object.fromEntries(new URL(link).hash.slice(1).split('&').map((p) => p.split('=')));
  return ['--sectors', values.s1, values.s2,
          values.x1, values.y1, values.r1, values.x2, values.y2, values.r2, values.r3];
}

// The contour's numbers are worked out in double precision with the maths
// library of the platform; WebAssembly's and the native one may differ in the
// last digit. Every other value, worked out in single precision, is exact.
const CONTOUR_TOLERANCE = 1e-9;

// '' when the JSON values agree, else where they first differ.
function jsonDifference(actual, expected, where, inContour = false) {
  if (typeof expected === 'number' && typeof actual === 'number') {
    const near = inContour && Math.abs(actual - expected) <= CONTOUR_TOLERANCE * Math.max(1, Math.abs(expected));
    return actual === expected || near ? '' : `${where}: ${actual} instead of ${expected}`;
  }
  if (typeof expected !== 'object' || expected === null || typeof actual !== 'object' || actual === null)
    return actual === expected ? '' : `${where}: ${JSON.stringify(actual)} instead of ${JSON.stringify(expected)}`;
  const keys = Object.keys(expected);
  if (JSON.stringify(Object.keys(actual)) !== JSON.stringify(keys)) return `${where}: other keys`;
  for (const key of keys) {
    const found = jsonDifference(actual[key], expected[key], `${where}/${key}`, inContour || key === 'contour');
    if (found) return found;
  }
  return '';
}

// Every download of the page, saved by the browser and read back.
async function checkDownloads(page, checks, options, link, shotName) {
  // Firefox saves into the folder its profile names (firefox.js).
  const folder = path.join(options.work, 'downloads');
  fs.mkdirSync(folder, { recursive: true });
  if (!firefox) {
    const client = await page.browser().target().createCDPSession();
    await client.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
  }
  const saved = {};
  for (const [label, name] of [['DXF', 'kontur.dxf'], ['SVG', 'kontur.svg'], ['JSON', 'kontur.json'],
                               ['CSV', 'kontur.csv'], ['PNG', 'kontur.png']]) {
    await page.evaluate((text) => {
      Array.from(document.querySelectorAll('#downloads button'))
        .find((button) => button.textContent === text).click();
    }, label);
    saved[label] = await waitForDownload(folder, name);
    checks.check(saved[label] !== null, `${label} download saved as ${name}`);
  }
  const values = calcArguments(link);
  const csv = run(options.calc, ['--format', 'csv', ...values]);
  checks.check(saved.CSV && csv.status === 0 && saved.CSV.toString('utf8') === csv.stdout,
               `the CSV download is kontur-calc --format csv ${values.join(' ')}`);
  const json = run(options.calc, ['--format', 'json', ...values]);
  const difference = saved.JSON && json.status === 0
                         ? jsonDifference(JSON.parse(saved.JSON.toString('utf8')), JSON.parse(json.stdout), '')
                         : 'not made';
  checks.check(difference === '', `the JSON download is kontur-calc --format json ${values.join(' ')} ` +
               `(the contour's double-precision numbers to ${CONTOUR_TOLERANCE}) ${difference}`);
  if (saved.DXF) {
    const read = run(options.python, ['-c', [
      'import sys, ezdxf',
      'doc = ezdxf.readfile(sys.argv[1])',
      'auditor = doc.audit()',
      'arcs = len(doc.modelspace().query("ARC CIRCLE"))',
      'print(arcs, len(auditor.errors))'].join('\n'), path.join(folder, 'kontur.dxf')]);
    const [arcs, errors] = (read.stdout || '').trim().split(' ').map(Number);
    checks.check(read.status === 0 && arcs > 0 && errors === 0,
                 `ezdxf reads the DXF download: ${arcs} arcs and circles, ${errors} errors ${read.stderr || ''}`);
  }
  if (saved.SVG) {
    const png = path.join(folder, 'kontur-svg.png');
    const drawn = run(options['rsvg-convert'], ['-o', png, path.join(folder, 'kontur.svg')]);
    checks.check(drawn.status === 0 && fs.existsSync(png) && readPng(fs.readFileSync(png)).width > 0,
                 `rsvg-convert draws the SVG download ${drawn.stderr || ''}`);
  }
  if (saved.PNG) {
    const png = readPng(saved.PNG);
    const difference = png.width === WIDTH && png.height === HEIGHT
                           ? sameBytes(png.rgba, readShot(options, shotName).rgba) : 'another size';
    checks.check(difference === '', `the PNG download is the replay tool's shot ${shotName} ${difference}`);
  }
}

// In an enlarged view (key 2: the first solved case's solution 2) the page
// offers the two G-code programs: with the machining fields left empty they
// are kontur-calc's without options, with fields filled in kontur-calc's with
// those options, and the page keeps the fields.
async function checkGcodeDownloads(page, checks, options, link) {
  const folder = path.join(options.work, 'downloads');
  fs.mkdirSync(folder, { recursive: true });
  if (!firefox) {
    const client = await page.browser().target().createCDPSession();
    await client.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
  }
  const values = calcArguments(link);
  const report = JSON.parse(run(options.calc, ['--format', 'json', ...values]).stdout);
  const solved = report.cases.find((one) => one.solutions.length > 0).case;
  const fill = async (fields) => {
    await page.evaluate((entries) => {
      for (const [name, value] of Object.entries(entries)) {
        const input = document.querySelector(`#machining [data-option="${name}"]`);
        input.value = value;
        input.dispatchEvent(new Event('change'));
      }
    }, fields);
  };
  const machinings = [
    [{}, []],
    [{ 'tool-diameter': '1', depth: '-1,5', 'step-down': '0.5', feed: '250', spindle: '9000' },
     ['--tool-diameter', '1', '--depth', '-1,5', '--step-down', '0.5', '--feed', '250',
      '--spindle', '9000']],
  ];
  for (const [fields, calcOptions] of machinings) {
    await fill(fields);
    for (const [label, name, choice] of [
      ['G-Code Lösung', 'kontur-loesung.ngc', ['--solution', `${solved}.2`]],
      ['G-Code Profil', 'kontur-profil.ngc', ['--profile', `${solved}`]]]) {
      const file = path.join(folder, name);
      if (fs.existsSync(file)) fs.unlinkSync(file);
      const shown = await page.evaluate((text) => {
        const button = Array.from(document.querySelectorAll('#downloads button'))
          .find((one) => one.textContent === text);
        if (!button || button.hidden) return false;
        button.click();
        return true;
      }, label);
      checks.check(shown, `the enlarged view offers "${label}"`);
      const saved = await waitForDownload(folder, name);
      const wanted = path.join(folder, 'calc-' + name);
      const made = run(options.calc, ['--gcode', wanted, ...choice, ...calcOptions, ...values]);
      checks.check(saved !== null && made.status === 0 &&
                   saved.equals(fs.readFileSync(wanted)),
                   `the ${label} download is kontur-calc ${[...choice, ...calcOptions].join(' ')}`);
    }
  }
  const kept = await page.evaluate(() => JSON.parse(localStorage.getItem('kontur-machining')));
  checks.check(kept && kept['tool-diameter'] === '1' && kept.spindle === '9000',
               `the page keeps the machining fields (${JSON.stringify(kept)})`);
  await fill({ 'tool-diameter': '', depth: '', 'step-down': '', feed: '', spindle: '' });
}

// "Link kopieren" puts the page's address with the thirteen values on the
// clipboard, and the display mode when it is the other one.
async function copyLink(page, checks, otherMode = false) {
  await page.click('#copy-link');
  await eventually(() => page.evaluate(() => /kopiert|kopieren/.test(
    document.getElementById('message').textContent)), 5000);
  const copied = await page.evaluate(() => navigator.clipboard.readText().catch(() => null));
  const link = copied || await page.evaluate(() => document.getElementById('link').value);
  const names = ['x1', 'y1', 'r1', 'x2', 'y2', 'r2', 'r3', 's1', 's2', 'c1', 'c2', 'c3', 'c4',
                 ...(otherMode ? ['d'] : [])];
  const fragment = new URL(link).hash.slice(1).split('&').map((pair) => pair.split('=')[0]);
  checks.check(JSON.stringify(fragment) === JSON.stringify(names) && (!otherMode || /&d=1$/.test(link)),
               `the copied link holds the thirteen values${otherMode ? ' and the display mode' : ''} (${link})`);
  await page.focus('#screen');
  return link;
}

// The values panel of the page as text in a live region: every number of
// the cases on the page, as the panel writes them.
async function checkPanelText(page, checks, options, link) {
  const region = await page.evaluate(() => {
    const element = document.getElementById('panel-text');
    return { text: element.textContent,
             describes: KonturPage.canvas.getAttribute('aria-describedby') === element.id,
             name: KonturPage.canvas.getAttribute('aria-label'),
             said: document.getElementById('announce').textContent,
             live: document.getElementById('announce').getAttribute('aria-live') };
  });
  const csv = run(options.calc, ['--format', 'csv', ...calcArguments(link)]).stdout.trim().split('\n');
  const shownCases = ['1', '2'];  // the first page
  // German text: the decimal comma.
  const german = (number) => number.replace('.', ',');
  const missing = csv.slice(1).map((line) => line.split(',')).filter((row) => shownCases.includes(row[0]))
    .filter((row) => !region.text.includes(`X = ${german(row[3])}`) ||
                     !region.text.includes(`Y = ${german(row[4])}`));
  checks.check(region.describes && region.name && missing.length === 0 && /R1 = 10,000/.test(region.text),
               `the panel as text holds its numbers with the decimal comma (${missing.length} missing): ` +
               JSON.stringify(region.text.split('\n').slice(0, 6)));
  checks.check(region.live === 'polite' && /^Ergebnis: Gegen.berliegende Kreise und Gleichliegende Kreise/.test(region.said) &&
               region.said.length < 120,
               `the live region says what the results are, in short ("${region.said}")`);
}

// Printed on A4, the page holds the picture alone and whole: a picture of
// 640 x 480 CSS px inside the paper, and every row and column of the shot
// that holds more than the background shows ink there. (Printing smooths and
// converts the colours, so the colours themselves are not compared.)
const PRINT_DPI = 288;
async function checkPrint(page, checks, options, shotName) {
  const pdf = path.join(options.work, 'page.pdf');
  // A4 by its lengths: a format name reaches Firefox in the wrong unit.
  await page.pdf({ path: pdf, width: '210mm', height: '297mm', printBackground: true });
  const stem = path.join(options.work, 'page-printed');
  const drawn = run(options.pdftoppm, ['-r', String(PRINT_DPI), '-png', '-singlefile', pdf, stem]);
  if (drawn.status !== 0) {
    checks.check(false, `pdftoppm reads the printed page ${drawn.stderr}`);
    return;
  }
  const printed = readPng(fs.readFileSync(stem + '.png'));
  const at = (x, y) => printed.rgba.readUInt32BE((y * printed.width + x) * 4);
  const isPaper = (colour) => (colour >>> 24) > 240 && ((colour >>> 16) & 255) > 240 && ((colour >>> 8) & 255) > 240;
  let left = printed.width, top = printed.height, right = -1, bottom = -1;
  for (let y = 0; y < printed.height; ++y)
    for (let x = 0; x < printed.width; ++x) {
      if (isPaper(at(x, y))) continue;
      left = Math.min(left, x); right = Math.max(right, x);
      top = Math.min(top, y); bottom = Math.max(bottom, y);
    }
  const dots = PRINT_DPI / 96;
  const width = (right - left + 1) / dots, height = (bottom - top + 1) / dots;
  let lost = -1;
  if (Math.abs(width - WIDTH) <= 1 && Math.abs(height - HEIGHT) <= 1) {
    const shot = readShot(options, shotName).rgba;
    const background = shot.readUInt32BE(0);
    const ground = at(left + Math.round(dots), top + Math.round(dots));
    const far = (colour) => [24, 16, 8].some((shift) =>
      Math.abs(((colour >>> shift) & 255) - ((ground >>> shift) & 255)) > 40);
    const ox = Math.round(left / dots) * dots, oy = Math.round(top / dots) * dots;
    const inked = (x, y) => far(at(Math.min(right, ox + Math.floor((x + 0.5) * dots)),
                                   Math.min(bottom, oy + Math.floor((y + 0.5) * dots))));
    // The lines of the shot with ink whose printed copy has none; point(i, j)
    // is pixel j of line i.
    const linesLost = (lines, length, point) => {
      let count = 0;
      for (let i = 0; i < lines; ++i) {
        let shotInk = false, printInk = false;
        for (let j = 0; j < length; ++j) {
          const [x, y] = point(i, j);
          if (shot.readUInt32BE((y * WIDTH + x) * 4) === background) continue;
          shotInk = true;
          printInk = printInk || inked(x, y);
        }
        if (shotInk && !printInk) ++count;
      }
      return count;
    };
    lost = linesLost(WIDTH, HEIGHT, (x, y) => [x, y]) + linesLost(HEIGHT, WIDTH, (y, x) => [x, y]);
  }
  checks.check(lost === 0 && left > 0 && top > 0 && right < printed.width - 1 && bottom < printed.height - 1,
               `the printed page holds the whole picture alone: ${width.toFixed(1)} x ` +
               `${height.toFixed(1)} CSS px at (${(left / dots).toFixed(1)}, ${(top / dots).toFixed(1)}), ` +
               `${lost} rows and columns without their ink`);
}

// --- Scenarios, each in a browser context of its own ------------------------------

// A page in a context of its own. Right after a context whose page ran a
// service worker is closed, Chromium now and then refuses the next context
// ("Session with given id not found"); a moment later it takes it.
async function newPage(browser) {
  for (let attempt = 1; ; ++attempt) {
    try {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      return { context, page };
    } catch (error) {
      if (attempt === 3 || !/Session with given id not found/.test(String(error))) throw error;
      await sleep(250 * attempt);
    }
  }
}

// A copied link opened in a new page gives the result page the typing gave.
async function playLink(browser, links, checks, options) {
  const { link, modeLink } = links;
  const { context, page } = await newPage(browser);
  await page.goto(link, { waitUntil: 'load', timeout: WAIT_LIMIT_MS });
  await waitUntilRunning(page);
  await compareWithShot(page, checks, options, 'page1');
  checks.check(await page.evaluate(() => KonturPage.state.screen === 'results'),
               'the link opens the first result page');
  if (modeLink) {
    await page.goto('about:blank');
    await page.goto(modeLink, { waitUntil: 'load', timeout: WAIT_LIMIT_MS });
    await waitUntilRunning(page);
    await compareWithShot(page, checks, options, 'mode1');
  }
  // A value out of range: the entry stops at its field with its message.
  const bad = link.replace(/r1=[^&]*/, 'r1=2000');
  await page.goto('about:blank');
  await page.goto(bad, { waitUntil: 'load', timeout: WAIT_LIMIT_MS });
  await waitUntilRunning(page);
  await compareWithShot(page, checks, options, 'bad-link', 1);
  await context.close();
}

// A phone: touch only, 390 x 844 CSS pixels at ratio 3. The key bar and its
// text field type a whole calculation; the picture fills the width, each
// device pixel showing the picture pixel nearest its centre.
async function playPhone(browser, link, checks, options) {
  const { context, page } = await newPage(browser);
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true,
                           hasTouch: true });
  await page.goto(new URL(link).origin + '/', { waitUntil: 'load', timeout: WAIT_LIMIT_MS });
  await waitUntilRunning(page);
  const coarse = await page.evaluate(() => matchMedia('(pointer: coarse)').matches &&
                                     getComputedStyle(document.getElementById('keybar')).display);
  checks.check(coarse === 'flex', `a coarse pointer gets the key bar (${coarse})`);
  const values = new URL(link).hash.slice(1).split('&').map((pair) => decodeURIComponent(pair.split('=')[1]));
  const tap = async (selector) => {
    await page.tap(selector);
    await waitUntilIdle(page);
  };
  await tap('button[data-key=" "]');
  await visitor.checkAxe(page, checks, 'phone entry');
  await tap('#typing');
  for (const value of values) {
    for (const character of value) {
      if (character === '-' || character === '.') await tap(`button[data-key="${character}"]`);
      else {
        await page.keyboard.sendCharacter(character);  // what the device's keyboard types
        await waitUntilIdle(page);
      }
    }
    await tap('button[data-key="Enter"]');
  }
  const picture = await picturePixels(page);
  const difference = sameBytes(picture, readShot(options, 'page1').rgba);
  checks.check(difference === '', `taps alone give the first result page ${difference}`);
  const shown = await shownCanvas(page);
  const scaled = nearestScaled(picture, shown.width, shown.height);
  const backing = await canvasPixels(page);
  checks.check(shown.whole && Math.abs(shown.fit.width - 390) < 1e-6 && shown.width === 1170,
               `the picture fills the width at whole device pixels (${shown.fit.width} CSS px, ` +
               `${shown.width} x ${shown.height} device px at ${shown.fit.left}, ${shown.fit.top})`);
  checks.check(sameBytes(backing, scaled) === '' && sameBytes(shown.rgba, scaled) === '',
               `no shifted pixel on the phone (canvas ${sameBytes(backing, scaled) || 'exact'}, ` +
               `screen ${sameBytes(shown.rgba, scaled) || 'exact'})`);
  const keys = await page.evaluate(() => Array.from(document.querySelectorAll('#keybar button'))
    .filter((button) => !button.hidden).map((button) => button.dataset.key).join(''));
  checks.check(keys === 'NEDW1234', `the key bar offers the page's keys (${keys})`);
  await visitor.checkPhonePanel(page, checks);
  await visitor.tapView(page, 2);
  await waitUntilIdle(page);
  await compareWithShot(page, checks, options, 'zoom2');
  await page.screenshot({ path: path.join(options.work, 'phone-zoom2.png') });
  await tap('button[data-key="V"]');
  await compareWithShot(page, checks, options, 'back');
  await page.screenshot({ path: path.join(options.work, 'phone-page1.png') });
  await context.close();
}

// A change of the device pixel ratio without a resize re-fits the picture at
// whole device pixels: 1280 x 720 from ratio 1 to 1.25.
async function playPixelRatio(browser, url, checks, options) {
  const { context, page } = await newPage(browser);
  await page.setViewport({ width: 1280, height: 720, deviceScaleFactor: 1 });
  await page.goto(url, { waitUntil: 'load', timeout: WAIT_LIMIT_MS });
  await waitUntilRunning(page);
  await page.setViewport({ width: 1280, height: 720, deviceScaleFactor: 1.25 });
  // Media queries answer at the next frame, which a headless page makes only when asked.
  await page.screenshot({ path: path.join(options.work, 'page-ratio-changed.png') });
  const refitted = await eventually(() => page.evaluate(() => KonturView.state.fit.ratio === 1.25));
  const shown = await shownCanvas(page);
  const scale = shown.width / WIDTH;
  const expected = nearestScaled(readShot(options, 'title').rgba, shown.width, shown.height);
  const difference = sameBytes(shown.rgba, expected);
  checks.check(refitted && shown.whole && Number.isInteger(scale) && difference === '',
               `a pixel ratio of 1.25 re-fits at ${scale} device px per pixel, at whole device ` +
               `pixels (${shown.fit.left}, ${shown.fit.top}) ${difference || 'exactly'}`);
  await context.close();
}

// A missing kontur.js or kontur.wasm: the page names the file, says what to
// do in the page's language, German here, and its button reloads it.
async function playMissingFile(browser, url, file, checks, options) {
  const { context, page } = await newPage(browser);
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    if (new URL(request.url()).pathname === '/' + file) request.respond({ status: 404, body: 'not found' });
    else request.continue();
  });
  await page.goto(url, { waitUntil: 'load', timeout: WAIT_LIMIT_MS });
  await page.waitForFunction(() => KonturPage.state.ended !== null, { timeout: WAIT_LIMIT_MS });
  const shown = await page.evaluate(() => ({
    text: document.getElementById('message').textContent,
    restart: !document.getElementById('restart').hidden,
    focused: document.activeElement === document.getElementById('restart'),
    live: document.getElementById('message').getAttribute('role'),
  }));
  checks.check(shown.text.includes(file + ' fehlt auf dem Server (HTTP 404)') &&
               !/missing/.test(shown.text) && /neu laden/.test(shown.text) && !/build|Ordner/.test(shown.text) && shown.restart &&
               shown.focused && shown.live === 'status',
               `a missing ${file} is named in a live status line, with what to do and no build ` +
               `advice, its button focused ("${shown.text}")`);
  await page.screenshot({ path: path.join(options.work, `page-missing-${file}.png`) });
  const reloaded = page.waitForNavigation({ timeout: WAIT_LIMIT_MS }).then(() => true, () => false);
  await page.click('#restart');
  checks.check(await reloaded, `"Neu laden" reloads the page after a missing ${file}`);
  await context.close();
}

// Once loaded, the page works offline: with its server gone, a reload runs
// the program from the service worker's cache. Before that, a new build on
// the server (a new stamp in service_worker.js) replaces the files kept.
async function playOffline(browser, checks, options) {
  const site = path.join(options.work, 'site-copy');
  fs.cpSync(options.site, site, { recursive: true });
  const server = await serve(site);
  const { context, page } = await newPage(browser);
  try {
    await page.goto(`http://127.0.0.1:${server.address().port}/`, { waitUntil: 'load', timeout: WAIT_LIMIT_MS });
    await waitUntilRunning(page);
    const controlled = await eventually(() => page.evaluate(
      () => !!navigator.serviceWorker.controller && KonturLoader.state.offlineReady));
    checks.check(controlled, 'a service worker keeps the page after the first visit');

    const worker = path.join(site, 'service_worker.js');
    const stamp = /var CACHE = '([^']+)'/.exec(fs.readFileSync(worker, 'utf8'))[1];
    fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(stamp, stamp + '-next'));
    const index = path.join(site, 'index.html');
    fs.writeFileSync(index, fs.readFileSync(index, 'utf8')
      .replace('<head>', '<head>\n<meta name="kontur-build" content="next">'));
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
    // The new version waits, and a notice offers to reload with it.
    const offered = await eventually(() => page.evaluate(() => !document.getElementById('update').hidden));
    checks.check(offered, 'a new version waiting is offered with a notice');
    const reloaded = page.waitForNavigation({ timeout: WAIT_LIMIT_MS });
    await page.click('#update-reload');
    await reloaded;
    const replaced = await eventually(() => page.evaluate(
      (name) => caches.keys().then((keys) => keys.length === 1 && keys[0] === name), stamp + '-next'));
    await waitUntilRunning(page);
    await eventually(() => page.evaluate(() => KonturLoader.state.offlineReady));
    const build = await page.evaluate(() => {
      const meta = document.querySelector('meta[name="kontur-build"]');
      return meta ? meta.content : 'the old one';
    });
    checks.check(replaced && build === 'next', `a new build served replaces the kept files (${build})`);

    server.closeAllConnections();
    await new Promise((resolve) => server.close(resolve));
    await page.reload({ waitUntil: 'load', timeout: WAIT_LIMIT_MS });
    await waitUntilRunning(page);
    await compareWithShot(page, checks, options, 'title');
  } finally {
    server.closeAllConnections();
    server.close();
    await context.close();
  }
}

// Without JavaScript only the noscript text stands.
async function playWithoutScript(browser, url, checks, options) {
  const { context, page } = await newPage(browser);
  await page.setJavaScriptEnabled(false);
  await page.goto(url, { waitUntil: 'load', timeout: WAIT_LIMIT_MS });
  const text = await page.evaluate(() => document.body.innerText.trim());
  checks.check(/^Kontur braucht JavaScript und WebAssembly/.test(text) && !/geladen|Vollbild/.test(text),
               `without JavaScript only the noscript text stands ("${text}")`);
  await page.screenshot({ path: path.join(options.work, 'page-without-script.png') });
  await context.close();
}

// The browser's processes that have a thread of one of these names.
function processesWithThread(browser, names) {
  const found = new Set();
  for (const pid of browserProcesses(browser)) {
    try {
      for (const task of fs.readdirSync(`/proc/${pid}/task`))
        if (names.includes(fs.readFileSync(`/proc/${pid}/task/${task}/comm`, 'utf8').trim())) found.add(pid);
    } catch (error) { /* gone meanwhile */ }
  }
  return found;
}

// CPU time (ns) by thread name of the processes in pids.
function threadTimes(pids) {
  const times = {};
  for (const pid of pids || []) {
    try {
      for (const task of fs.readdirSync(`/proc/${pid}/task`)) {
        const name = fs.readFileSync(`/proc/${pid}/task/${task}/comm`, 'utf8').trim();
        times[name] = (times[name] || 0) +
                      Number(fs.readFileSync(`/proc/${pid}/task/${task}/schedstat`, 'utf8').split(' ')[0]);
      }
    } catch (error) { /* gone meanwhile */ }
  }
  return times;
}

// Firefox's threads of an audio graph.
const AUDIO_THREADS = ['MediaTrackGrph', 'GraphRunner'];

// After one tone the browser goes quiet again: a refused Enter on the entry,
// then the browser's processes watched for a while.
async function checkQuietAfterTone(browser, url, checks) {
  const { context, page } = await newPage(browser);
  await page.goto(url, { waitUntil: 'load', timeout: WAIT_LIMIT_MS });
  await waitUntilRunning(page);
  await page.keyboard.press(' ');
  await waitUntilIdle(page);
  // The load's own work done: the service worker has kept the files, the
  // program has been compiled.
  await eventually(() => page.evaluate(() => typeof KonturLoader !== 'object' || KonturLoader.state.offlineReady));
  await sleep(AFTER_LOAD_SETTLE_MS);
  await page.keyboard.press('Enter');  // nothing typed: refused with a tone
  await waitUntilIdle(page);
  // Firefox: the page's own process is the one that runs its audio graph.
  const pageProcess = firefox ? processesWithThread(browser, AUDIO_THREADS) : null;
  const toned = await eventually(() => page.evaluate(() => KonturPage.state.beeps === 1 &&
                                                     KonturPage.state.audioContexts === 1));
  // The page closes its audio graph once the tone is over; on a busy machine its
  // timers run late, so the close is waited for, not assumed after a fixed time.
  const closed = await eventually(() => page.evaluate(() => !KonturPage.state.audioOpen));
  const only = pageProcess && pageProcess.size > 0 ? pageProcess : null;
  const before = { page: rendererUsage(browser, false, only), all: rendererUsage(browser, true),
                   threads: threadTimes(only) };
  const start = process.hrtime.bigint();
  await sleep(AFTER_TONE_WINDOW_MS);
  const seconds = Number(process.hrtime.bigint() - start) / 1e9;
  const after = { page: rendererUsage(browser, false, only), all: rendererUsage(browser, true),
                  threads: threadTimes(only) };
  const percent = (kind) => (after[kind].cpuNs - before[kind].cpuNs) / 1e9 / seconds * 100;
  // Threads that ended meanwhile (the audio graph's) take their switches along.
  const wakeups = Math.max(0, after.page.switches - before.page.switches) / seconds;
  // Firefox: the page's process, where its audio graph ran (the browser's
  // own housekeeping elsewhere is reported beside it). Chromium plays its
  // tones in an audio process of its own: its renderers' figure is only reported.
  const quiet = !firefox || (only && percent('page') < AFTER_TONE_CPU_PERCENT_LIMIT);
  const busiest = Object.keys(after.threads).map((name) => [name, after.threads[name] - (before.threads[name] || 0)])
    .sort((a, b) => b[1] - a[1]).slice(0, 3).map(([name, ns]) => `${name} ${(ns / 1e6).toFixed(1)} ms`);
  // The limit stands beside the one figure it applies to: Firefox's page process.
  const limit = firefox ? ` (at most ${AFTER_TONE_CPU_PERCENT_LIMIT} %)` : '';
  const measured = `${percent('page').toFixed(2)} % of a core over ${seconds.toFixed(0)} s${limit}` +
                   (busiest.length ? ` (busiest threads: ${busiest.join(', ')})` : '') + ', ' +
                   `${wakeups.toFixed(1)} wakeups/s; all of the browser's processes ` +
                   `${percent('all').toFixed(2)} % (not limited)`;
  checks.check(toned && closed && quiet, firefox
    ? `after a tone the audio graph is closed and the page's process ${[...(only || [])]} uses ${measured}`
    : `after a tone the audio graph is closed (the renderers: ${measured})`);
  await context.close();
}

// The favicon and the web app manifest are the program's icon.
async function checkPageFiles(page, checks) {
  const files = await page.evaluate(async () => {
    const icon = document.querySelector('link[rel="icon"]').href;
    const manifest = await (await fetch(document.querySelector('link[rel="manifest"]').href)).json();
    const iconType = (await fetch(icon)).headers.get('content-type');
    const sizes = [];
    for (const entry of manifest.icons) {
      const bitmap = await createImageBitmap(await (await fetch(entry.src)).blob());
      sizes.push(`${entry.sizes}:${bitmap.width}x${bitmap.height}`);
    }
    return { iconType, name: manifest.name, sizes };
  });
  checks.check(files.iconType === 'image/png' && files.name === 'Konturberechnungsprogramm (Kreise)' &&
               files.sizes.every((entry) => entry.split(':')[0] === entry.split(':')[1]),
               `favicon and manifest icons are the program's icon (${files.sizes.join(', ')})`);
}

async function main() {
  const options = parseArguments(process.argv.slice(2));
  firefox = options.browser === 'firefox';
  options.site = path.resolve(options.site);
  options.replay = path.resolve(options.replay);
  options.work = path.resolve(options.work);
  options.shotDir = path.join(options.work, 'shots');
  options.badShotDir = path.join(options.work, 'shots-bad-link');
  fs.rmSync(options.work, { recursive: true, force: true });
  fs.mkdirSync(options.work, { recursive: true });
  for (const file of ['index.html', 'kontur.js', 'kontur.wasm', 'kontur.data'])
    if (!fs.existsSync(path.join(options.site, file)))
      throw new Error(`${path.join(options.site, file)} is missing: build the web version first`);

  const steps = parseScript(fs.readFileSync(options.script, 'utf8'));
  const replay = runReplay(options.replay, options.script, options.shotDir);
  runReplay(options.replay, options['bad-link-script'], options.badShotDir);
  const checks = new Checks();
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'kontur-chromium-'));
  let server = null;
  let browser = null;
  const cleanUp = async () => {
    if (browser) await browser.close().catch(() => {});
    browser = null;
    if (server) {
      server.closeAllConnections();
      server.close();
    }
    server = null;
    fs.rmSync(userDataDir, { recursive: true, force: true });
  };
  const limit = setTimeout(() => {
    console.log(`FAILED  the browser test did not finish within ${RUN_LIMIT_MS / 1000} s`);
    cleanUp().finally(() => process.exit(1));
  }, RUN_LIMIT_MS);
  try {
    server = await serve(options.site);
    const url = `http://127.0.0.1:${server.address().port}/`;
    const kit = { newPage, waitUntilIdle, waitUntilRunning, eventually, serve, WAIT_LIMIT_MS,
                  work: options.work };
    if (firefox) {
      // The whole calculation with its downloads and print, what the page
      // says, the quiet after a tone, and offline use.
      browser = await launchFirefox(userDataDir, WAIT_LIMIT_MS, path.join(options.work, 'downloads'));
      // First, while no other page's process winds down.
      await checkQuietAfterTone(browser, url, checks);
      const links = await playSession(browser, url, steps, replay, checks, options);
      if (links.link) {
        await playLink(browser, links, checks, options);
        await visitor.playPhoneText(browser, links.link, checks, kit);
      }
      await visitor.playVoice(browser, url, checks, kit);
      await visitor.playLandscape(browser, url, checks, kit, false);
      await playOffline(browser, checks, options);
    } else {
      browser = await launchChromium(userDataDir, WAIT_LIMIT_MS, {
        extraArgs: ['--autoplay-policy=no-user-gesture-required', '--window-size=1400,1100'],
        viewport: { width: 1400, height: 1100 },
      });
      const links = await playSession(browser, url, steps, replay, checks, options);
      if (links.link) {
        await playLink(browser, links, checks, options);
        await playPhone(browser, links.link, checks, options);
      }
      await visitor.playVoice(browser, url, checks, kit);
      await checkQuietAfterTone(browser, url, checks);
      await visitor.playLandscape(browser, url, checks, kit);
      await visitor.playLoadProblems(browser, url, checks, kit);
      await visitor.playEnglish(browser, url, checks, kit);
      await visitor.playFirstVisit(browser, checks, kit, options.site);
      await playPixelRatio(browser, url, checks, options);
      for (const file of ['kontur.js', 'kontur.wasm']) await playMissingFile(browser, url, file, checks, options);
      await playWithoutScript(browser, url, checks, options);
      await playBadFont(browser, url, checks, options);
      await playFromFile(browser, checks, options);
      // Last: after a context whose service worker was replaced, Chromium here
      // refused to make further contexts.
      await playOffline(browser, checks, options);
    }
  } finally {
    clearTimeout(limit);
    await cleanUp();
  }
  console.log(`browser checks: ${checks.passed} ok, ${checks.failures.length} failed`);
  return checks.failures.length === 0 ? 0 : 1;
}

main().then((status) => process.exit(status), (error) => {
  console.log(`FAILED  ${error && error.stack ? error.stack : error}`);
  process.exit(1);
});
