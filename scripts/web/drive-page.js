// Drives the page in a headless browser of the machine, as a user would:
// Chromium with playwright-core, Firefox with puppeteer-core over WebDriver
// BiDi (libraries only: neither downloads a browser). Each scenario hands
// the page files, presses its buttons and keeps what it gives: the zips it
// would download (taken from the link it clicks, the same bytes) go to
// OUT-DIR, and every check's outcome to OUT-DIR/checks.json.
//
//   node drive-page.js chromium|firefox LIBRARY URL OUT-DIR SCENARIOS.json [SCREENSHOT-PREFIX]
//
// SCENARIOS.json: {"convert": [{"name", "input": "#files"|"#folder", "paths": [...], "skin"?, "zipName"?,
// "message"?, "folder"?}],
// "batch": {"paths": [...]}, "cancel": {"paths": [...]}, "broken": PATH, "good": PATH,
// "hostile": {"input", "paths"}, "screenshots": {"paths": [...]}}
'use strict';
const fs = require('fs');
const path = require('path');

const [browserName, library, url, outDir, scenariosFile, screenshotPrefix] = process.argv.slice(2);
const scenarios = JSON.parse(fs.readFileSync(scenariosFile, 'utf8'));
const checks = {};
function check(name, ok, detail) {
  checks[name] = { ok: !!ok, detail: detail || '' };
  if (!ok) console.error(browserName + ': ' + name + ': ' + (detail || 'failed'));
}

const { open } = require('./browsers');

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
async function until(p, test, what, timeout = 120000) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await p.evaluate(test);
    if (value) return value;
    if (Date.now() > end) throw new Error('timed out waiting for ' + what);
    await sleep(50);
  }
}
const idle = (p) => until(p, () => document.body.dataset.busy === '', 'the page to be idle');
async function pickAndWait(p, selector, paths) {
  await p.evaluate(() => { document.body.dataset.busy = '1'; });
  await p.pick(selector, paths);
  await idle(p);
}
const shownState = (p) => p.evaluate(() => ({
  errors: [...document.querySelectorAll('#errors li')].map((li) => li.textContent),
  picture: !document.getElementById('image').hidden && document.getElementById('image').naturalWidth,
  title: document.getElementById('skinTitle').textContent,
  notes: document.querySelectorAll('#noteList li').length,
  progress: document.getElementById('progress').textContent,
}));
// until() with an argument for the test.
async function untilWith(p, test, arg, what, timeout = 300000) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await p.evaluate(test, arg);
    if (value) return value;
    if (Date.now() > end) throw new Error('timed out waiting for ' + what);
    await sleep(50);
  }
}
async function download(p, count) {
  const list = await untilWith(p, (n) => window.__downloads.length >= n && !window.__downloads.some((d) => d.pending) &&
    window.__downloads, count, 'a download');
  return list[count - 1];
}
const save = (d, file) => fs.writeFileSync(path.join(outDir, file), Buffer.from(d.data, 'base64'));

async function scenario(name, f) {
  try {
    await f();
  } catch (e) {
    check(name, false, String(e && e.stack || e));
  }
}

(async () => {
  const b = await open(browserName, library);
  try {
    const p = await b.newPage();
    const origin = new URL(url).origin;
    const foreign = [];
    p.onRequest((u) => {
      if (!u.startsWith(origin) && !u.startsWith('blob:') && !u.startsWith('data:')) foreign.push(u);
    });
    await p.goto(url);
    await idle(p);
    let downloads = 0;

    // Each skin converted as Convert gives it.
    for (const c of scenarios.convert) {
      // WebDriver BiDi hands an input files only.
      if (c.folder && browserName === 'firefox') continue;
      await scenario('convert ' + c.name, async () => {
        await pickAndWait(p, c.input, c.paths);
        if (c.skin) {
          await p.evaluate((label) => {
            const list = document.getElementById('skins');
            list.selectedIndex = [...list.options].findIndex((o) => o.textContent === label);
            document.body.dataset.busy = '1';
            list.dispatchEvent(new Event('change'));
          }, c.skin);
          await idle(p);
        }
        const s = await shownState(p);
        if (s.errors.length) throw new Error('the page shows: ' + s.errors.join(' | '));
        if (!s.picture) throw new Error('no picture of the skin');
        await p.click('#convert');
        const d = await download(p, ++downloads);
        await idle(p);
        save(d, c.name + '.zip');
        const after = await shownState(p);
        const focus = await p.evaluate(() => document.activeElement && document.activeElement.id);
        if (c.zipName && d.name !== c.zipName) throw new Error('saved as ' + d.name + ', not ' + c.zipName);
        if (c.message && !after.progress.includes(c.message)) throw new Error('the page says: ' + after.progress);
        if (focus !== 'convert') throw new Error('the focus went to ' + (focus || 'the page'));
        check('convert ' + c.name, true);
      });
    }

    // A refused archive beside a good one: its error stays under the
    // good one's picture. Then a good skin and a broken one: nothing of the
    // good one is left.
    await scenario('broken beside good', async () => {
      await pickAndWait(p, '#files', [scenarios.broken, scenarios.good]);
      const s = await shownState(p);
      check('broken beside good', s.picture && s.errors.length === 1 && /broken\.zip/.test(s.errors[0]),
        JSON.stringify(s));
      fs.writeFileSync(path.join(outDir, 'broken.error'), s.errors.join('\n'));
    });
    await scenario('good then broken', async () => {
      await pickAndWait(p, '#files', [scenarios.good]);
      const before = await shownState(p);
      await pickAndWait(p, '#files', [scenarios.broken]);
      const s = await shownState(p);
      check('good then broken', before.picture && !s.picture && s.notes === 0 && s.errors.length === 1 &&
        !s.title.includes('.ini'), JSON.stringify({ before, s }));
    });

    // Markup in every text a skin carries leaves the page's own elements
    // alone: nothing new but list items, and no script ran.
    await scenario('hostile', async () => {
      // The page's own elements: all but the plain list items, options and
      // labels it makes for what it shows.
      const own = () => [...document.querySelectorAll('*')]
        .filter((e) => !(['LI', 'UL', 'OPTION', 'STRONG'].includes(e.tagName) && !e.attributes.length))
        .map((e) => e.tagName + (e.id ? '#' + e.id : '')).join(',');
      const before = await p.evaluate(own);
      await pickAndWait(p, scenarios.hostile.input, scenarios.hostile.paths);
      await p.click('#convert');
      await download(p, ++downloads);
      await idle(p);
      const after = await p.evaluate(own);
      const s = await p.evaluate(() => ({
        handlers: [...document.querySelectorAll('*')].some((e) => [...e.attributes].some((a) => /^on/i.test(a.name))),
        ran: !!window.__hostile,
        shown: document.getElementById('noteList').textContent.includes('<script>') &&
          [...document.querySelectorAll('#skins option')].some((o) => o.textContent.includes('<img')),
      }));
      check('hostile', before === after && !s.handlers && !s.ran && s.shown, JSON.stringify({ before, after, s }));
    });

    // Convert all: the progress shows while it runs, and the zip comes.
    await scenario('batch', async () => {
      await pickAndWait(p, '#files', scenarios.batch.paths);
      await p.evaluate(() => { window.__progress = []; });
      await p.click('#convertAll');
      const d = await download(p, ++downloads);
      await idle(p);
      save(d, 'batch.zip');
      const seen = await p.evaluate(() => window.__progress);
      const counts = seen.map((text) => /(\d+)\D+(\d+)/.exec(text)).filter(Boolean).map((m) => [+m[1], +m[2]]);
      fs.writeFileSync(path.join(outDir, 'batch.progress'), seen.join('\n'));
      check('batch progress', counts.some(([a, b]) => a !== b && a > 0 && b > 0), seen.join(' | '));
    });

    // Cancel: no zip, the page free again, and the same pick converts.
    await scenario('cancel', async () => {
      await pickAndWait(p, '#files', scenarios.cancel.paths);
      await p.evaluate(() => { window.__progress = []; });
      await p.click('#convertAll');
      const locked = await p.evaluate(() => document.getElementById('files').disabled &&
        document.getElementById('skins').disabled);
      await until(p, () => window.__progress.some((text) => /\d/.test(text)), 'the first progress');
      await p.click('#cancel');
      await idle(p);
      const s = await shownState(p);
      const gotZip = await p.evaluate((n) => window.__downloads.length > n, downloads);
      const free = await p.evaluate(() => !document.getElementById('files').disabled);
      await p.click('#convert');
      await download(p, ++downloads);
      await idle(p);
      check('cancel', locked && !gotZip && free && s.errors.length === 0, JSON.stringify({ locked, gotZip, free, s }));
    });

    check('own files only', foreign.length === 0, foreign.join(' '));
    await p.close();

    // Pictures of the page for the docs: wide and phone-sized, both languages.
    if (screenshotPrefix && scenarios.screenshots) {
      for (const [locale, tag] of [['ja-JP', 'ja'], ['en-US', 'en']]) {
        for (const [viewport, size] of [[{ width: 1400, height: 900 }, 'wide'], [{ width: 390, height: 844 }, 'phone']]) {
          const q = await b.newPage(locale, viewport);
          await q.goto(url);
          await idle(q);
          await pickAndWait(q, '#files', scenarios.screenshots.paths);
          await q.evaluate(() => { document.getElementById('zoom').value = '2'; document.getElementById('zoom').onchange(); });
          await q.screenshot(screenshotPrefix + '-' + size + '-' + tag + '.png');
          await q.close();
        }
      }
    }
  } finally {
    fs.writeFileSync(path.join(outDir, 'checks.json'), JSON.stringify(checks, null, 1));
    await b.close();
  }
})().catch((e) => {
  console.error(e);
  fs.writeFileSync(path.join(outDir, 'checks.json'), JSON.stringify(checks, null, 1));
  process.exit(1);
});
