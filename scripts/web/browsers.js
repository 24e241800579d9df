// The machine's headless browsers behind one small face, for the page's
// tests (drive-page.js) and its benchmark (bench/web-page.sh): Chromium with
// playwright-core, Firefox with puppeteer-core over WebDriver BiDi. Every
// page gets the recorder before its own script.
'use strict';

// Recorded in the page before its own script: the zips it hands the
// browser, and every text the progress line shows.
function recorder() {
  window.__downloads = [];
  window.__progress = [];
  // The page's own policy allows it no fetch of a blob: the blobs are kept
  // as they are made.
  const blobs = new Map();
  const createObjectURL = URL.createObjectURL;
  URL.createObjectURL = function (blob) {
    const url = createObjectURL.call(URL, blob);
    blobs.set(url, blob);
    return url;
  };
  const click = HTMLAnchorElement.prototype.click;
  HTMLAnchorElement.prototype.click = function () {
    if (this.download && blobs.has(this.href)) {
      const entry = { name: this.download, pending: true, at: performance.now() };
      window.__downloads.push(entry);
      blobs.get(this.href).arrayBuffer().then((buffer) => {
        let binary = '';
        const bytes = new Uint8Array(buffer);
        for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
        entry.data = btoa(binary);
        entry.pending = false;
      });
      return;
    }
    return click.call(this);
  };
  // When the last press was, for the benchmark's timings.
  document.addEventListener('click', () => { window.__clickAt = performance.now(); }, true);
  document.addEventListener('DOMContentLoaded', () => {
    const progress = document.getElementById('progress');
    new MutationObserver(() => window.__progress.push(progress.textContent)).observe(progress, {
      childList: true, characterData: true, subtree: true,
    });
  });
}

// The two libraries behind one small face.
async function open(browserName, library) {
  if (browserName === 'chromium') {
    const { chromium } = require(library);
    const browser = await chromium.launch({
      executablePath: '/usr/bin/chromium',
      args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
        '--disable-component-update', '--disable-sync'],
    });
    const context = await browser.newContext({ locale: 'ja-JP' });
    await context.addInitScript(recorder);
    return {
      browser, context,
      async newPage(locale, viewport) {
        const c = locale ? await browser.newContext({ locale, viewport }) : context;
        if (locale) await c.addInitScript(recorder);
        const page = await c.newPage();
        return {
          page,
          goto: (u) => page.goto(u),
          pick: (selector, paths) => page.setInputFiles(selector, paths),
          evaluate: (f, arg) => page.evaluate(f, arg),
          click: (selector) => page.click(selector),
          screenshot: (file) => page.screenshot({ path: file, fullPage: true }),
          onRequest: (f) => page.on('request', (r) => f(r.url())),
          close: () => (locale ? c.close() : page.close()),
        };
      },
      close: () => browser.close(),
    };
  }
  const puppeteer = require(library);
  const browser = await puppeteer.launch({
    browser: 'firefox', executablePath: '/usr/bin/firefox-esr', protocol: 'webDriverBiDi', headless: true,
    extraPrefsFirefox: { 'intl.accept_languages': 'ja' },
  });
  return {
    browser,
    async newPage(locale, viewport) {
      const page = await browser.newPage();
      if (viewport) await page.setViewport(viewport);
      await page.evaluateOnNewDocument(recorder);
      return {
        page,
        goto: (u) => page.goto(u),
        async pick(selector, paths) {
          const input = await page.$(selector);
          await input.uploadFile(...paths);
        },
        evaluate: (f, arg) => page.evaluate(f, arg),
        click: (selector) => page.click(selector),
        screenshot: (file) => page.screenshot({ path: file, fullPage: true }),
        onRequest: (f) => page.on('request', (r) => f(r.url())),
        close: () => page.close(),
      };
    },
    close: () => browser.close(),
  };
}

module.exports = { open, recorder };
