// Starts the headless Firefox ESR the browser tests drive, over WebDriver
// BiDi, with a profile of its own, downloads saved without asking into
// downloadDir, and none of the browser's own network traffic.
'use strict';

const { puppeteer } = require('./chromium');

// The types of the page's downloads, saved without a question.
const DOWNLOAD_TYPES = 'image/vnd.dxf,image/svg+xml,application/json,text/csv,image/png';

function launchFirefox(userDataDir, waitLimitMs, downloadDir) {
  return puppeteer.launch({
    browser: 'firefox',
    executablePath: process.env.KONTUR_FIREFOX || '/usr/bin/firefox-esr',
    headless: true,
    userDataDir,
    timeout: waitLimitMs,
    protocolTimeout: waitLimitMs,
    defaultViewport: { width: 1400, height: 1100 },
    extraPrefsFirefox: {
      'browser.download.dir': downloadDir,
      'browser.download.folderList': 2,
      'browser.download.useDownloadDir': true,
      'browser.download.always_ask_before_handling_new_types': false,
      'browser.download.manager.showWhenStarting': false,
      'browser.helperApps.neverAsk.saveToDisk': DOWNLOAD_TYPES,
      // The page speaks the browser's language: German, which the checks read.
      'intl.accept_languages': 'de-DE, de',
      // Sound without a gesture of the user's, as Chromium's test does.
      'media.autoplay.default': 0,
      'media.autoplay.block-webaudio': false,
      'app.update.enabled': false,
      'datareporting.healthreport.uploadEnabled': false,
      'datareporting.policy.dataSubmissionEnabled': false,
      'toolkit.telemetry.enabled': false,
      'browser.safebrowsing.malware.enabled': false,
      'browser.safebrowsing.phishing.enabled': false,
      'network.captive-portal-service.enabled': false,
      'network.connectivity-service.enabled': false,
    },
  });
}

module.exports = { launchFirefox };
