// The web version in a real browser: serves the built page on 127.0.0.1,
// drives headless Chromium through a replay script with real key events and
// compares the canvas at every shot, pixel for pixel, with the shot the replay
// tool takes of the same script, and the count of tones before it. While the
// program waits on the title, the entry and a page it counts the page's polls
// of the empty key queue, and it checks that tones never pile up. Then it
// checks the end of the program, a new start, a font file that cannot be
// used, and the page opened from a file. It prints what it measured: idle
// polls, CPU and wakeups of the page's renderer while waiting, and the time
// from a key to the picture that answers it.
//
//   node browser_session.js --site DIR --replay PATH --script FILE --work DIR
//
// Ends by itself: every wait has a limit, and a last limit on the whole run
// closes the browser and the server whatever happens.
'use strict';

const childProcess = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const puppeteer = (() => {
  try {
    return require('puppeteer-core');
  } catch (error) {
    console.log('FAILED  puppeteer-core is missing: run "npm ci" in web/test (./kontur.sh test does)');
    process.exit(1);
  }
})();
const { readIndexedPng, writeRgbaPng } = require('./png');

const WIDTH = 640;
const HEIGHT = 480;
const RUN_LIMIT_MS = 240000;
const WAIT_LIMIT_MS = 30000;
// The shots after which the waiting program is watched (the title again after
// the new start, when the page has long compiled the program), the time the
// page is left to settle after a shot's screenshot, and how long it is watched.
const IDLE_SHOTS = new Set(['entry', 'page1']);
const IDLE_SETTLE_MS = 500;
const IDLE_WINDOW_MS = 2000;
const IDLE_POLLS_PER_SECOND_LIMIT = 5;

const CONTENT_TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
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
  for (const name of ['site', 'replay', 'script', 'work'])
    if (!options[name]) throw new Error(`--${name} is missing`);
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

function serve(root) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const file = path.join(root, name === '/' ? 'index.html' : name);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end('not found');
      return;
    }
    response.writeHead(200, { 'Content-Type': CONTENT_TYPES[path.extname(file)] || 'text/plain',
                              'Cache-Control': 'no-store' });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => resolve(server));
  });
}

function launchBrowser(userDataDir) {
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                '--autoplay-policy=no-user-gesture-required',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--disable-dev-shm-usage', `--user-data-dir=${userDataDir}`,
                '--window-size=1400,1100'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({
    executablePath: process.env.KONTUR_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args,
    defaultViewport: { width: 1400, height: 1100 },
    timeout: WAIT_LIMIT_MS,
    protocolTimeout: WAIT_LIMIT_MS,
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
    if (!/Unknown key/.test(String(error))) throw error;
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

// CPU time (ns) and voluntary context switches of all threads of the
// browser's renderer processes, from /proc.
function rendererUsage(browser) {
  const usage = { cpuNs: 0, switches: 0 };
  const root = browser.process() && browser.process().pid;
  if (!root || !fs.existsSync('/proc/self/schedstat')) return null;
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
  for (const pid of parents.keys()) {
    try {
      if (!descends(pid) || !/--type=renderer/.test(fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8')))
        continue;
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

async function compareWithShot(page, checks, options, name, expectedBeeps) {
  const expected = readIndexedPng(fs.readFileSync(path.join(options.shotDir, `${name}.png`)));
  const actual = await canvasPixels(page);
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
  const client = await page.createCDPSession();
  await page.evaluateOnNewDocument(watchTones);
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  await page.goto(url, { waitUntil: 'load', timeout: WAIT_LIMIT_MS });
  await page.waitForFunction(() => KonturPage.state.running, { timeout: WAIT_LIMIT_MS });
  await waitUntilIdle(page);

  const look = await page.evaluate(() => ({
    width: KonturPage.canvas.getBoundingClientRect().width,
    rendering: getComputedStyle(KonturPage.canvas).imageRendering,
  }));
  checks.check(look.width % WIDTH === 0 && look.width >= WIDTH,
               `canvas shown at a whole multiple (${look.width} px wide)`);
  checks.check(look.rendering === 'pixelated', `canvas scaled crisply (${look.rendering})`);

  const firstShot = steps.find((step) => step.kind === 'shot');
  for (const step of steps) {
    if (step.kind === 'keys') {
      for (const key of step.keys) {
        await pressKey(page, client, key);
        await waitUntilIdle(page);
      }
    } else {
      await compareWithShot(page, checks, options, step.name, replay.beepsBeforeShot[step.name]);
      if (IDLE_SHOTS.has(step.name)) await watchIdle(page, browser, checks, step.name);
      if (step === firstShot) await pressModifiersAlone(page, checks, options, step.name);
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
}

// The font file is packed into kontur.data; a first byte other than FDh is a bad file.
async function playBadFont(browser, url, checks, options) {
  const page = await browser.newPage();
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
  await page.close();
}

// A browser loads no program into a page opened from a file: the page says to serve it.
async function playFromFile(browser, checks, options) {
  const page = await browser.newPage();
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
  await page.close();
}

async function main() {
  const options = parseArguments(process.argv.slice(2));
  options.site = path.resolve(options.site);
  options.replay = path.resolve(options.replay);
  options.work = path.resolve(options.work);
  options.shotDir = path.join(options.work, 'shots');
  fs.rmSync(options.work, { recursive: true, force: true });
  fs.mkdirSync(options.work, { recursive: true });
  for (const file of ['index.html', 'kontur.js', 'kontur.wasm', 'kontur.data'])
    if (!fs.existsSync(path.join(options.site, file)))
      throw new Error(`${path.join(options.site, file)} is missing: build the web version first`);

  const steps = parseScript(fs.readFileSync(options.script, 'utf8'));
  const replay = runReplay(options.replay, options.script, options.shotDir);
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
    browser = await launchBrowser(userDataDir);
    await playSession(browser, url, steps, replay, checks, options);
    await playBadFont(browser, url, checks, options);
    await playFromFile(browser, checks, options);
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
