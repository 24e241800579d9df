// Times the page in headless Chromium (bench/web-page.sh runs it): Convert
// from the press to the zip handed to the browser, a skin switch from the
// choice to the new picture, Convert all from the press to its zip. Each
// case once to warm up, then ROUNDS times; prints one JSON line per round.
//
//   node measure-page.js PLAYWRIGHT-CORE URL CASES.json ROUNDS
//
// CASES.json: [{"name", "kind": "convert"|"switch"|"batch", "paths": [...]}]
'use strict';
const fs = require('fs');
const { open } = require('../../scripts/web/browsers');

const [library, url, casesFile, rounds] = process.argv.slice(2);

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
async function until(p, test, arg) {
  for (;;) {
    const value = await p.evaluate(test, arg);
    if (value) return value;
    await sleep(5);
  }
}
const idle = (p) => until(p, () => document.body.dataset.busy === '');

(async () => {
  const b = await open('chromium', library);
  try {
    const p = await b.newPage();
    await p.goto(url);
    await idle(p);
    for (const c of JSON.parse(fs.readFileSync(casesFile, 'utf8'))) {
      await p.evaluate(() => { document.body.dataset.busy = '1'; });
      await p.pick('#files', c.paths);
      await idle(p);
      for (let round = 0; round <= rounds; round++) {
        let ms;
        if (c.kind === 'switch') {
          // The next skin of the archive, from the choice to its picture.
          ms = await p.evaluate(() => new Promise((resolve) => {
            const list = document.getElementById('skins');
            const image = document.getElementById('image');
            const start = performance.now();
            list.selectedIndex = (list.selectedIndex + 1) % list.options.length;
            list.dispatchEvent(new Event('change'));
            const done = () => (document.body.dataset.busy === '' ? resolve(performance.now() - start) : setTimeout(done, 1));
            setTimeout(done, 1);
          }));
        } else {
          const before = await p.evaluate(() => window.__downloads.length);
          await p.click(c.kind === 'batch' ? '#convertAll' : '#convert');
          const d = await until(p, (n) => window.__downloads.length > n && window.__downloads[n], before);
          ms = d.at - (await p.evaluate(() => window.__clickAt));
          await idle(p);
          await p.evaluate(() => { for (const d of window.__downloads) d.data = ''; });
        }
        if (round > 0) console.log(JSON.stringify({ name: c.name, round, ms }));
      }
    }
  } finally {
    await b.close();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
