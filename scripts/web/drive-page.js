// Drives the page in headless Chromium (playwright-core, the machine's own
// browser): for each case, hands the page files, waits for its preview,
// presses Convert and keeps the zip it gives, or the error it shows.
//
//   node drive-page.js PLAYWRIGHT-CORE URL OUT-DIR CASES.json [SCREENSHOT]
//
// CASES.json: [{"name": ..., "input": "#files" or "#folder", "paths": [...],
// "expect": "zip" or "error"}]. Writes OUT-DIR/NAME.zip or OUT-DIR/NAME.error.
'use strict';
const fs = require('fs');
const path = require('path');

const [playwrightCore, url, outDir, casesFile, screenshot] = process.argv.slice(2);
const { chromium } = require(playwrightCore);

(async () => {
  const browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
  let failed = 0;
  try {
    const context = await browser.newContext({ acceptDownloads: true, locale: 'ja-JP' });
    const page = await context.newPage();
    // Every request must be for the page's own files.
    const origin = new URL(url).origin;
    const foreign = [];
    page.on('request', (request) => {
      if (!request.url().startsWith(origin) && !request.url().startsWith('blob:')) foreign.push(request.url());
    });
    page.on('pageerror', (e) => console.error('page error: ' + e.message));
    await page.goto(url);
    const idle = () => page.waitForFunction(() => document.body.dataset.busy === '', null, { timeout: 120000 });
    for (const c of JSON.parse(fs.readFileSync(casesFile, 'utf8'))) {
      await page.evaluate(() => { document.body.dataset.busy = '1'; });
      await page.setInputFiles(c.input, c.paths.length === 1 ? c.paths[0] : c.paths);
      await idle();
      const error = await page.textContent('#error');
      if (c.expect === 'error') {
        fs.writeFileSync(path.join(outDir, c.name + '.error'), error);
        continue;
      }
      if (error) {
        console.error(c.name + ': the page shows an error: ' + error);
        failed++;
        continue;
      }
      const shown = await page.evaluate(() => document.getElementById('picture').naturalWidth);
      if (!shown) {
        console.error(c.name + ': no picture of the skin');
        failed++;
      }
      const [download] = await Promise.all([page.waitForEvent('download', { timeout: 120000 }), page.click('#convert')]);
      await download.saveAs(path.join(outDir, c.name + '.zip'));
      await idle();
    }
    if (screenshot) await page.screenshot({ path: screenshot, fullPage: true });
    if (foreign.length) {
      console.error('requests beyond the page: ' + foreign.join(' '));
      failed++;
    }
  } finally {
    await browser.close();
  }
  process.exit(failed ? 1 : 0);
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
