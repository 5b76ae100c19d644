// The frame conversion of the web page in headless Chromium: the vector
// kernel gives the portable kernel's bytes; and it prints the time of a
// conversion with either kernel as a multiple of a memcpy of the converted
// frame (the target: at most 1.5). Then the page itself, once as a browser
// with vector instructions gets it (kontur.wasm) and once as one without
// them gets it (kontur-plain.wasm, which must hold none): both show the same
// pictures.
//
//   node browser_kernels.js --site DIR --check DIR --wasm-dis PATH --work DIR
//
// --check is the folder of kernel_check.js and kernel_check.wasm.
'use strict';

const childProcess = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const { launchChromium } = require('./chromium');

const RUN_LIMIT_MS = 180000;
const WAIT_LIMIT_MS = 30000;
const CONVERSION_TARGET = 1.5;  // at most this many memcpys of the frame
// Many short samples: the fastest of them is one that no other process
// interrupted. The page of the kernels is served cross-origin isolated, which
// gives its clock a fine resolution.
const SAMPLES = 201;
const RUNS_PER_SAMPLE = 5;
const ISOLATED = { 'Cross-Origin-Opener-Policy': 'same-origin',
                   'Cross-Origin-Embedder-Policy': 'require-corp' };
// From the title through the thirteen fields to the first page of results.
const KEYS_TO_FIRST_PAGE = [' ', '0', 'Enter', '0', 'Enter', '1', '0', 'Enter', '3', '0', 'Enter',
  '0', 'Enter', '1', '0', 'Enter', '3', '0', 'Enter', '9', '0', 'Enter', 'Enter', 'Enter', 'Enter',
  '1', '0', 'Enter', 'Enter'];
const CHECK_PAGE = '<!DOCTYPE html><meta charset="utf-8"><title>kernels</title>' +
  '<script>var Module = { onRuntimeInitialized: function () { window.kernelsReady = true; } };' +
  '</script><script src="/check/kernel_check.js"></script>';
const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
                '.wasm': 'application/wasm' };

function parseArguments(argv) {
  const options = {};
  for (let i = 0; i < argv.length; i += 2) {
    if (!argv[i].startsWith('--') || i + 1 >= argv.length) throw new Error(`bad argument ${argv[i]}`);
    options[argv[i].slice(2)] = path.resolve(argv[i + 1]);
  }
  for (const name of ['site', 'check', 'wasm-dis', 'work'])
    if (!options[name]) throw new Error(`--${name} is missing`);
  return options;
}

// The page under /, the kernels under /check/, and the page that loads them.
function startServer(options) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    if (name === '/kernels.html') {
      response.writeHead(200, { 'Content-Type': TYPES['.html'], ...ISOLATED }).end(CHECK_PAGE);
      return;
    }
    const [root, rest] = name.startsWith('/check/') ? [options.check, name.slice(7)]
      : [options.site, name === '/' ? 'index.html' : name.slice(1)];
    const file = path.join(root, rest);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end('not found');
      return;
    }
    const type = TYPES[path.extname(file)] || 'application/octet-stream';
    const isolation = root === options.check ? ISOLATED : {};
    response.writeHead(200, { 'Content-Type': type, 'Cache-Control': 'no-store', ...isolation });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => resolve(server));
  });
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

function report(results, ok, what) {
  results.push(ok);
  console.log(`${ok ? 'ok     ' : 'FAILED '} ${what}`);
}

async function checkKernels(browser, base, results) {
  const page = await browser.newPage();
  await page.goto(`${base}/kernels.html`, { waitUntil: 'load', timeout: WAIT_LIMIT_MS });
  await page.waitForFunction(() => window.kernelsReady === true, { timeout: WAIT_LIMIT_MS });
  const found = await page.evaluate((samples, runs) => {
    const isolated = window.crossOriginIsolated;
    const vectors = Module._kernel_check_page_uses_vectors();
    const differences = Module._kernel_check_differences();
    // Interleaved, so that a busy moment of the machine slows all three alike.
    const page = [];
    const portable = [];
    const copy = [];
    Module._kernel_check_conversion_us(0, runs);  // warm-up
    for (let i = 0; i < samples; ++i) {
      page.push(Module._kernel_check_conversion_us(0, runs));
      portable.push(Module._kernel_check_conversion_us(1, runs));
      copy.push(Module._kernel_check_memcpy_us(runs));
    }
    return { isolated, vectors, differences, page, portable, copy };
  }, SAMPLES, RUNS_PER_SAMPLE);
  report(results, found.isolated,
         'the clock of the measuring page is a fine one (cross-origin isolated)');
  report(results, found.vectors === 1, 'the page converts with the vector kernel');
  report(results, found.differences === 0,
         `the vector kernel gives the portable kernel's bytes (${found.differences} differ)`);
  // The fastest of the samples: what the code costs when nothing else runs;
  // the medians show how much a busy machine adds.
  const best = (values) => Math.min(...values);
  const copy = best(found.copy);
  const pageRatio = best(found.page) / copy;
  const portableRatio = best(found.portable) / copy;
  console.log(`measure frame conversion in wasm, fastest of ${SAMPLES} x ${RUNS_PER_SAMPLE}: ` +
              `vector kernel ${best(found.page).toFixed(1)} us = ${pageRatio.toFixed(2)} x memcpy, ` +
              `portable kernel ${best(found.portable).toFixed(1)} us = ${portableRatio.toFixed(2)} x ` +
              `memcpy, memcpy of the frame ${copy.toFixed(1)} us; medians ` +
              `${median(found.page).toFixed(1)} / ${median(found.portable).toFixed(1)} / ` +
              `${median(found.copy).toFixed(1)} us`);
  // A figure, not a check: a busy machine slows the conversion more than the copy.
  const within = pageRatio <= CONVERSION_TARGET ? 'within' : 'ABOVE';
  console.log(`measure the page's conversion is ${within} its target of ${CONVERSION_TARGET} x ` +
              'a memcpy of the frame');
  await page.close();
}

async function waitForKey(page) {
  await page.waitForFunction(
    () => KonturPage.state.running && KonturPage.state.waiting && KonturPage.keysWaiting() === 0,
    { timeout: WAIT_LIMIT_MS, polling: 2 });
}

// The canvas as a digest and its count of distinct colours.
function canvasSummary(page) {
  return page.evaluate(async () => {
    const canvas = KonturPage.canvas;
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const colours = new Set();
    const words = new Uint32Array(data.buffer);
    for (let i = 0; i < words.length; i += 97) colours.add(words[i]);
    const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', data));
    return { digest: Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join(''),
             colours: colours.size };
  });
}

// Plays the page to its first results; withoutVectors makes it a browser
// that cannot compile vector instructions. Returns the pictures and the
// program files the page fetched.
async function playPage(browser, base, work, withoutVectors) {
  const page = await browser.newPage();
  if (withoutVectors) {
    await page.evaluateOnNewDocument(() => {
      const validate = WebAssembly.validate;
      // Refuses what has the vector type (0x7b) in a type section entry.
      WebAssembly.validate = function (bytes) {
        const view = new Uint8Array(bytes.buffer || bytes);
        for (let i = 0; i + 1 < view.length && i < 64; ++i)
          if (view[i] === 0x01 && view[i + 1] === 0x7b) return false;
        return validate.apply(WebAssembly, arguments);
      };
    });
  }
  const fetched = [];
  page.on('request', (request) => {
    const name = new URL(request.url()).pathname;
    if (/\.(wasm|js|data)$/.test(name)) fetched.push(name.slice(1));
  });
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  await page.goto(`${base}/`, { waitUntil: 'load', timeout: WAIT_LIMIT_MS });
  await waitForKey(page);
  const title = await canvasSummary(page);
  for (const key of KEYS_TO_FIRST_PAGE) {
    await page.keyboard.press(key);
    await waitForKey(page);
  }
  const results = await canvasSummary(page);
  await page.screenshot({ path: path.join(work, `page-${withoutVectors ? 'plain' : 'vector'}.png`) });
  await page.close();
  return { title, results, fetched: fetched.sort(), errors };
}

function holdsVectorInstructions(wasmDis, file) {
  const text = childProcess.execFileSync(wasmDis, [file], { encoding: 'utf8', maxBuffer: 1 << 28 });
  return /\bv128\b|\bi8x16\.|\bi16x8\.|\bi32x4\./.test(text);
}

async function checkPage(browser, base, options, results) {
  const holds = (name) => holdsVectorInstructions(options['wasm-dis'], path.join(options.site, name));
  report(results, holds('kontur.wasm'), 'kontur.wasm holds vector instructions');
  report(results, !holds('kontur-plain.wasm'), 'kontur-plain.wasm holds none');
  const vector = await playPage(browser, base, options.work, false);
  const plain = await playPage(browser, base, options.work, true);
  const fetchesOnly = (played, wanted, other) =>
    played.fetched.includes(wanted) && !played.fetched.includes(other);
  report(results, fetchesOnly(vector, 'kontur.wasm', 'kontur-plain.wasm'),
         `a browser with vector instructions fetches ${vector.fetched.join(', ')}`);
  report(results, fetchesOnly(plain, 'kontur-plain.wasm', 'kontur.wasm'),
         `a browser without them fetches ${plain.fetched.join(', ')}`);
  for (const name of ['title', 'results']) {
    report(results, vector[name].digest === plain[name].digest && vector[name].colours > 1,
           `both builds show the same ${name} ` +
           `(${vector[name].colours} / ${plain[name].colours} colours sampled)`);
  }
  report(results, vector.errors.length + plain.errors.length === 0,
         `no script errors ${vector.errors.concat(plain.errors).join('; ')}`);
}

async function main() {
  const options = parseArguments(process.argv.slice(2));
  fs.rmSync(options.work, { recursive: true, force: true });
  fs.mkdirSync(options.work, { recursive: true });
  const built = [path.join(options.site, 'kontur-plain.wasm'),
                 path.join(options.check, 'kernel_check.wasm')];
  for (const file of built)
    if (!fs.existsSync(file)) throw new Error(`${file} is missing: build the web version first`);
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'kontur-chromium-'));
  const results = [];
  const server = await startServer(options);
  const browser = await launchChromium(userDataDir, WAIT_LIMIT_MS);
  // The last resort: a browser that hangs is killed with the test.
  const limit = setTimeout(() => {
    console.log(`FAILED  the kernel test did not finish within ${RUN_LIMIT_MS / 1000} s`);
    browser.process().kill('SIGKILL');
    process.exit(1);
  }, RUN_LIMIT_MS);
  try {
    const base = `http://127.0.0.1:${server.address().port}`;
    await checkKernels(browser, base, results);
    await checkPage(browser, base, options, results);
  } finally {
    clearTimeout(limit);
    await browser.close().catch(() => {});
    server.closeAllConnections();
    server.close();
    fs.rmSync(userDataDir, { recursive: true, force: true });
  }
  const failed = results.filter((ok) => !ok).length;
  console.log(`kernel checks: ${results.length - failed} ok, ${failed} failed`);
  return failed === 0 ? 0 : 1;
}

main().then((status) => process.exit(status), (error) => {
  console.log(`FAILED  ${error && error.stack ? error.stack : error}`);
  process.exit(1);
});
