// The page: what the user picks goes to the worker, which runs o2t on it in
// memory; pictures, notes and zips come back. Nothing is sent anywhere.
'use strict';

const kinds = {
  'unmapped-element': ['要素が部品にならない', 'element not mapped'],
  'missing-file': ['ファイルがない', 'missing file'],
  'name-case': ['大文字と小文字を区別せずに見つけた名前', 'name found ignoring case'],
  'name-encoding': ['読めない名前', 'name not decodable'],
  'image-size': ['画像の大きさ', 'image size'],
  'font-substituted': ['代わりのフォント', 'font substituted'],
  'not-a-number': ['数でない値', 'not a number'],
  'sections-not-read': ['読まなかったセクション', 'sections not read'],
  'archive-entry-skipped': ['飛ばした書庫の項目', 'archive entry skipped'],
  'next-face-unreachable': ['届かない次のフェイス', 'next face unreachable'],
  'nothing-drawn': ['何も描かれない', 'nothing drawn'],
};

const texts = {
  ja: {
    privacy: 'スキンはこのブラウザーの中だけで変換します。ファイルはどこにも送りません。',
    controls: '操作',
    drop: 'スキンの書庫 (ARCHIVES)、スキンのフォルダー、またはスキン ファイル (.ini) とその画像を選ぶか、このページにドロップしてください。',
    pickFiles: 'ファイル:', pickFolder: 'フォルダー:', skins: 'スキン',
    display: '表示設定', bars: 'バー画像を表示する', analyzer: 'アナライザー画像を表示する',
    allCaptions: 'すべてのCaptionを表示する', settings: '設定',
    alphaFirst: 'Window画像のアルファチャンネル優先', png: 'PNG形式で保存',
    convert: '変換', convertAll: 'すべて変換', cancel: '中止', gallery: 'すべて変換に絵のページも入れる',
    report: '変換レポート', licences: 'ライセンス', noSkinYet: 'スキンを選んでください',
    normal: '通常', pressed: '押下', inactive: '非アクティブ', zoom: '倍率:', states: '状態',
    magenta: 'マゼンタの部分は、プレーヤーでは透明になるところです (Window画像の透過色)。',
    loading: '読み込んでいます...', preparing: '準備しています...', converting: '変換しています...',
    convertingAll: (n) => n + ' 個のスキンを変換しています...',
    progress: (done, all) => all + ' 個のうち ' + done + ' 個を変換しました',
    saved: (name) => name + ' を保存しました。',
    renamed: (from, to) => '「' + from + '」にはシフトJISで表せない文字があるため、「' + to + '」として保存しました。',
    batchDone: (converted, failed) => converted + ' 個を変換しました' + (failed ? '。' + failed + ' 個は失敗しました。' : '。'),
    cancelled: '中止しました。', noSkin: 'スキンが見つかりません。',
    summary: (n) => (n ? 'メモ ' + n + ' 件' : 'メモはありません'),
    picture: (state, title) => title + ' の' + state + 'の絵',
    noOutput: '変換しましたが、書かれたファイルがありません。',
    memory: 'ブラウザーのメモリーが足りませんでした。このスキンは o2t プログラムで変換してください。',
    workerFailed: 'ページの変換部分が止まりました。ページを読み込み直してください。',
    fileUrl: 'このページはファイルとして開いても動きません。フォルダーを Web サーバーで配信して開いてください。例: python3 -m http.server --directory FOLDER 8000 のあと http://localhost:8000/',
  },
  en: {
    privacy: 'Skins are converted inside this browser only. No file is sent anywhere.',
    controls: 'Controls',
    drop: 'Pick or drop on this page a skin archive (ARCHIVES), a skin folder, or a skin file (.ini) with its images.',
    pickFiles: 'Files:', pickFolder: 'Folder:', skins: 'Skins',
    display: 'Display settings', bars: 'Show bar images', analyzer: 'Show the analyzer image',
    allCaptions: 'Show all captions', settings: 'Settings',
    alphaFirst: 'Alpha channel of the Window image first', png: 'Save as PNG',
    convert: 'Convert', convertAll: 'Convert all', cancel: 'Cancel', gallery: 'Convert all with a page of pictures',
    report: 'Conversion report', licences: 'Licences', noSkinYet: 'Choose a skin',
    normal: 'Normal', pressed: 'Pressed', inactive: 'Inactive', zoom: 'Zoom:', states: 'States',
    magenta: 'Magenta marks what is transparent in the player (the key colour of the Window image).',
    loading: 'Loading...', preparing: 'Getting ready...', converting: 'Converting...',
    convertingAll: (n) => 'Converting ' + n + ' skins...',
    progress: (done, all) => 'Converted ' + done + ' of ' + all + ' skins',
    saved: (name) => name + ' saved.',
    renamed: (from, to) => '"' + from + '" has characters Shift-JIS cannot hold: saved as "' + to + '".',
    batchDone: (converted, failed) => converted + ' skins converted' + (failed ? ', ' + failed + ' failed.' : '.'),
    cancelled: 'Cancelled.', noSkin: 'No skin found.',
    summary: (n) => (n ? n + (n === 1 ? ' note' : ' notes') : 'No notes'),
    picture: (state, title) => state + ' picture of ' + title,
    noOutput: 'Converted, but no file was written.',
    memory: 'The browser ran out of memory. Convert this skin with the o2t program instead.',
    workerFailed: 'The converting part of the page stopped. Reload the page.',
    fileUrl: 'Opened as a file, this page cannot run. Serve its folder with a web server and open that, for example: python3 -m http.server --directory FOLDER 8000, then http://localhost:8000/',
  },
};
// The browser's first language decides.
const first = (navigator.languages && navigator.languages[0]) || navigator.language || 'en';
const lang = /^ja\b/i.test(first) ? 'ja' : 'en';
const t = texts[lang];
const kindName = (kind) => (kinds[kind] ? kinds[kind][lang === 'ja' ? 0 : 1] : kind);
document.documentElement.lang = lang;
const archiveList = o2tFacts.archives.join(', ');
for (const element of document.querySelectorAll('[data-text]'))
  element.textContent = t[element.dataset.text].replace('ARCHIVES', archiveList);
document.querySelector('.tabs').setAttribute('aria-label', t.states);
document.title = o2tFacts.name;
$('name').textContent = o2tFacts.name;
$('version').textContent = o2tFacts.version;
$('files').accept = [...o2tFacts.archives, o2tFacts.skinFile, '.bmp', '.png'].join(',');

function $(id) {
  return document.getElementById(id);
}

// --- the worker -------------------------------------------------------------

// A worker holds its memory until it ends: after a job that grew it past
// this, the page starts a fresh one.
const largeMemory = 512 << 20;
let worker = null;
let nextId = 0;
const waiting = new Map();
let onProgress = null;

function startWorker() {
  worker = new Worker('worker.js');
  worker.onmessage = (event) => {
    const { id, ok, result, error, kind, progress, memory } = event.data;
    if (progress) {
      if (onProgress) onProgress(progress.done, progress.all);
      return;
    }
    const pending = waiting.get(id);
    waiting.delete(id);
    if (!pending) return;
    if (ok) {
      pending.resolve(result);
      if (memory > largeMemory) restartWorker();
    } else {
      const e = new Error(kind === 'memory' ? t.memory : error);
      e.kind = kind;
      pending.reject(e);
      if (kind === 'memory') restartWorker();
    }
  };
  worker.onerror = (event) => {
    event.preventDefault();
    for (const pending of waiting.values()) pending.reject(new Error(t.workerFailed));
    waiting.clear();
  };
}

let pick = null; // the files the worker holds: [{path, data}]
let reloading = null;

// Ends the worker (whatever it does) and gives a fresh one the same files.
function restartWorker() {
  worker.terminate();
  const error = new Error(t.cancelled);
  error.kind = 'cancelled';
  for (const pending of waiting.values()) pending.reject(error);
  waiting.clear();
  startWorker();
  if (pick) reloading = call('load', { files: pick }).catch(() => {});
}

function call(command, args) {
  const id = nextId++;
  return new Promise((resolve, reject) => {
    waiting.set(id, { resolve, reject });
    worker.postMessage({ id, command, ...args });
  });
}

// --- what the page shows ------------------------------------------------------

let skins = [];
let pictures = {};
let state = 'normal';
const controls = ['files', 'folder', 'skins', 'bars', 'analyzer', 'allCaptions', 'alphaFirst', 'png', 'gallery'];

function options() {
  return {
    bars: $('bars').checked, analyzer: $('analyzer').checked, allCaptions: $('allCaptions').checked,
    alphaFirst: $('alphaFirst').checked, bmp: !$('png').checked, gallery: $('gallery').checked,
  };
}

// One error area, a line for each failed file.
function showErrors(errors) {
  const area = $('errors');
  area.textContent = '';
  if (!errors.length) return;
  const list = document.createElement('ul');
  for (const e of errors) {
    const li = document.createElement('li');
    li.textContent = e.file ? e.file + ': ' + e.message : e.message;
    list.append(li);
  }
  area.append(list);
}

// While the worker is busy every input is locked, so that nothing the user
// does meanwhile is lost or mixed with the job; the focus comes back after.
let focused = null;
function busy(on, message) {
  if (on) focused = document.activeElement;
  for (const id of controls) $(id).disabled = on;
  $('convert').disabled = on || !skins.length;
  $('convertAll').disabled = on || !skins.length;
  $('progress').textContent = message || '';
  document.body.dataset.busy = on ? '1' : '';
  if (!on && focused && document.activeElement !== focused && !focused.disabled) focused.focus();
}

function clearSkin() {
  for (const url of Object.values(pictures)) URL.revokeObjectURL(url);
  pictures = {};
  $('skinTitle').textContent = t.noSkinYet;
  $('summary').textContent = '';
  $('noteList').textContent = '';
  document.body.classList.remove('has-skin');
  showState();
}

function showState() {
  for (const button of document.querySelectorAll('.tabs [role=tab]')) {
    const selected = button.dataset.state === state;
    button.setAttribute('aria-selected', selected ? 'true' : 'false');
    button.tabIndex = selected ? 0 : -1;
  }
  $('view').setAttribute('aria-labelledby', 'tab-' + state);
  const image = $('image');
  if (pictures[state]) {
    image.src = pictures[state];
    image.alt = t.picture(t[state], $('skinTitle').textContent);
    image.hidden = false;
  } else {
    image.removeAttribute('src');
    image.alt = '';
    image.hidden = true;
  }
}

function zoom() {
  const image = $('image');
  const factor = Number($('zoom').value);
  if (image.naturalWidth) {
    image.style.width = image.naturalWidth * factor + 'px';
    image.style.height = image.naturalHeight * factor + 'px';
  }
}
$('image').onload = zoom;
$('zoom').onchange = zoom;

function showReport(report) {
  const notes = $('noteList');
  notes.textContent = '';
  const counts = Object.entries(report.counts || {}).filter(([, n]) => n > 0);
  const total = counts.reduce((n, [, c]) => n + c, 0);
  $('summary').textContent =
    t.summary(total) + (counts.length ? ' (' + counts.map(([k, n]) => kindName(k) + ': ' + n).join(', ') + ')' : '');
  for (const item of report.items || []) {
    const li = document.createElement('li');
    const kind = document.createElement('strong');
    kind.textContent = kindName(item.kind) + ' ';
    li.append(kind, [item.section, item.subject, item.detail].filter(Boolean).join(': '));
    notes.append(li);
  }
}

// --- jobs -------------------------------------------------------------------

function chosen() {
  return skins[$('skins').selectedIndex];
}

async function load(files) {
  $('batchResult').textContent = '';
  showErrors([]);
  clearSkin();
  skins = [];
  $('skins').textContent = '';
  busy(true, t.loading);
  try {
    pick = files;
    const result = await call('load', { files });
    skins = result.skins;
    for (const skin of skins) $('skins').add(new Option(skin.label));
    const errors = result.errors.map((message) => ({ message }));
    if (!skins.length && !errors.length) errors.push({ message: t.noSkin });
    showErrors(errors);
    if (skins.length) {
      $('skins').selectedIndex = 0;
      await preview(errors);
      return;
    }
  } catch (e) {
    showErrors([{ message: e.message }]);
  }
  busy(false);
}

// Errors of the same pick (a refused archive beside good ones) stay.
async function preview(kept = []) {
  const skin = chosen();
  if (!skin) return;
  busy(true, t.loading);
  try {
    if (reloading) await reloading;
    const result = await call('preview', { source: skin.source, name: skin.name, options: options() });
    clearSkin();
    for (const [name, bytes] of Object.entries(result.states))
      pictures[name] = URL.createObjectURL(new Blob([bytes], { type: 'image/bmp' }));
    $('skinTitle').textContent = result.title;
    document.body.classList.add('has-skin');
    showState();
    showReport(result.report);
    showErrors(kept);
  } catch (e) {
    // A skin that fails shows nothing of the one before it.
    clearSkin();
    showErrors([...kept, { file: skin.label, message: e.message }]);
  }
  busy(false);
}

function download(bytes, name) {
  const url = URL.createObjectURL(new Blob([bytes], { type: 'application/zip' }));
  const a = document.createElement('a');
  a.href = url;
  a.download = name;
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

$('convert').onclick = async () => {
  const skin = chosen();
  showErrors([]);
  busy(true, t.converting);
  let message = '';
  try {
    if (reloading) await reloading;
    const result = await call('convert', { source: skin.source, name: skin.name, options: options() });
    download(result.zip, result.name);
    message = result.renamed ? t.renamed(result.renamed.from, result.renamed.to) : t.saved(result.name);
  } catch (e) {
    showErrors([{ file: skin.label, message: e.message }]);
  }
  busy(false, message);
};

$('convertAll').onclick = async () => {
  showErrors([]);
  $('batchResult').textContent = '';
  busy(true, t.convertingAll(skins.length));
  const bar = $('progressBar');
  bar.hidden = false;
  bar.max = skins.length;
  bar.value = 0;
  $('cancel').hidden = false;
  onProgress = (done, all) => {
    bar.max = all;
    bar.value = done;
    $('progress').textContent = t.progress(done, all);
  };
  let message = '';
  try {
    if (reloading) await reloading;
    const result = await call('convertAll', { options: options() });
    download(result.zip, result.name);
    message = t.batchDone(result.converted, result.failed.length);
    showErrors(result.failed);
  } catch (e) {
    message = e.kind === 'cancelled' ? t.cancelled : '';
    if (e.kind !== 'cancelled') showErrors([{ message: e.message }]);
  }
  onProgress = null;
  bar.hidden = true;
  $('cancel').hidden = true;
  busy(false, message);
  $('convertAll').focus();
};

$('cancel').onclick = () => restartWorker();

// Tabs as the window has them: a click, or the arrow keys among them.
const tabs = [...document.querySelectorAll('.tabs [role=tab]')];
for (const button of tabs) {
  button.onclick = () => {
    state = button.dataset.state;
    showState();
  };
  button.onkeydown = (event) => {
    const at = tabs.indexOf(button);
    const to = { ArrowRight: at + 1, ArrowLeft: at - 1, Home: 0, End: tabs.length - 1 }[event.key];
    if (to === undefined) return;
    event.preventDefault();
    const next = tabs[(to + tabs.length) % tabs.length];
    state = next.dataset.state;
    showState();
    next.focus();
  };
}
$('skins').onchange = () => {
  showErrors([]);
  preview();
};
for (const id of ['bars', 'analyzer', 'allCaptions', 'alphaFirst']) $(id).onchange = () => preview();

async function fromInput(input) {
  const files = [];
  for (const file of input.files)
    files.push({ path: file.webkitRelativePath || file.name, data: await file.arrayBuffer() });
  input.value = '';
  await load(files);
}
$('files').onchange = () => fromInput($('files'));
$('folder').onchange = () => fromInput($('folder'));

// Drops anywhere on the page; dropped folders are walked with the entries API.
async function entryFiles(entry, prefix, files) {
  if (entry.isFile) {
    const file = await new Promise((resolve, reject) => entry.file(resolve, reject));
    files.push({ path: prefix + file.name, data: await file.arrayBuffer() });
  } else if (entry.isDirectory) {
    const reader = entry.createReader();
    for (;;) {
      const batch = await new Promise((resolve, reject) => reader.readEntries(resolve, reject));
      if (!batch.length) break;
      for (const child of batch) await entryFiles(child, prefix + entry.name + '/', files);
    }
  }
}
document.addEventListener('dragover', (event) => {
  event.preventDefault();
  if (document.body.dataset.busy) event.dataTransfer.dropEffect = 'none';
  else document.body.classList.add('over');
});
document.addEventListener('dragleave', (event) => {
  if (!event.relatedTarget) document.body.classList.remove('over');
});
document.addEventListener('drop', async (event) => {
  event.preventDefault();
  document.body.classList.remove('over');
  if (document.body.dataset.busy) return;
  const entries = [...event.dataTransfer.items].map((item) => item.webkitGetAsEntry()).filter(Boolean);
  const files = [];
  for (const entry of entries) await entryFiles(entry, '', files);
  await load(files);
});

// --- start --------------------------------------------------------------------

clearSkin();
if (location.protocol === 'file:') {
  // A browser refuses a worker to a page opened from disk.
  $('served').textContent = t.fileUrl;
  $('served').hidden = false;
  busy(true, '');
} else {
  startWorker();
  busy(true, t.preparing);
  call('ready', {}).then(() => busy(false), (e) => {
    showErrors([{ message: e.message }]);
    busy(false);
  });
  if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js').catch(() => {});
}
