// Starts the headless Chromium the browser tests drive, with a profile of its
// own and none of the browser's own network traffic.
'use strict';

const puppeteer = (() => {
  try {
    return require('puppeteer-core');
  } catch (error) {
    console.log('FAILED  puppeteer-core is missing: run "npm ci" in web/test (./kontur.sh test does)');
    process.exit(1);
  }
})();

// extraArgs: further command line switches; viewport: the pages' size, if not
// puppeteer's default.
function launchChromium(userDataDir, waitLimitMs, { extraArgs = [], viewport } = {}) {
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--disable-dev-shm-usage', `--user-data-dir=${userDataDir}`,
                // The page speaks the browser's language: German, which the checks read.
                '--lang=de-DE', '--accept-lang=de-DE,de', ...extraArgs];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({
    executablePath: process.env.KONTUR_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args,
    ...(viewport ? { defaultViewport: viewport } : {}),
    timeout: waitLimitMs,
    protocolTimeout: waitLimitMs,
  });
}

module.exports = { launchChromium, puppeteer };
