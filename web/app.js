// The page: what the user drops goes to the worker, which runs o2t on it in
// memory; pictures, notes and zips come back. Nothing is sent anywhere.
'use strict';

const texts = {
  ja: {
    privacy: 'スキンはこのブラウザーの中だけで変換します。ファイルはどこにも送りません。',
    drop: 'スキンの書庫 (.zip, .lzh)、スキンのフォルダー、またはそのファイルをここにドロップしてください。',
    pickFiles: 'ファイル:', pickFolder: 'フォルダー:', skins: 'スキン',
    display: '表示設定', bars: 'バー画像を表示する', analyzer: 'アナライザー画像を表示する',
    allCaptions: 'すべてのCaptionを表示する', settings: '設定',
    alphaFirst: 'Window画像のアルファチャンネル優先', png: 'PNG形式で保存',
    convert: '変換', convertAll: 'すべて変換', gallery: '絵のページも入れる', report: '変換レポート',
    licences: 'ライセンス', loading: '読み込んでいます...', converting: '変換しています...',
    convertingAll: (n) => n + ' 個のスキンを変換しています...', done: '完了しました。', noSkin: 'スキンが見つかりません。',
    progress: (done, all) => all + ' 個のうち ' + done + ' 個を変換しました',
  },
  en: {
    privacy: 'Skins are converted inside this browser only. No file is sent anywhere.',
    drop: 'Drop a skin archive (.zip, .lzh), a skin folder or its files here.',
    pickFiles: 'Files:', pickFolder: 'Folder:', skins: 'Skins',
    display: 'Display settings', bars: 'Show bar images', analyzer: 'Show the analyzer image',
    allCaptions: 'Show all captions', settings: 'Settings',
    alphaFirst: 'Alpha channel of the Window image first', png: 'Save as PNG',
    convert: 'Convert', convertAll: 'Convert all', gallery: 'With a page of pictures', report: 'Conversion report',
    licences: 'Licences', loading: 'Loading...', converting: 'Converting...',
    convertingAll: (n) => 'Converting ' + n + ' skins...', done: 'Done.', noSkin: 'No skin found.',
    progress: (done, all) => 'Converted ' + done + ' of ' + all + ' skins',
  },
};
const lang = (navigator.languages || [navigator.language]).some((l) => /^ja\b/i.test(l)) ? 'ja' : 'en';
const t = texts[lang];
document.documentElement.lang = lang;
for (const element of document.querySelectorAll('[data-text]')) element.textContent = t[element.dataset.text];

const $ = (id) => document.getElementById(id);
const worker = new Worker('worker.js');
let nextId = 0;
const waiting = new Map();
worker.onmessage = (event) => {
  const { id, ok, result, error, progress } = event.data;
  if (progress) {
    $('progress').textContent = t.progress(progress.done, progress.all);
    return;
  }
  const { resolve, reject } = waiting.get(id);
  waiting.delete(id);
  ok ? resolve(result) : reject(new Error(error));
};
function call(command, args) {
  const id = nextId++;
  return new Promise((resolve, reject) => {
    waiting.set(id, { resolve, reject });
    worker.postMessage({ id, command, ...args });
  });
}

let skins = [];
let states = {};
let state = 'normal';
const urls = [];

function options() {
  return {
    bars: $('bars').checked, analyzer: $('analyzer').checked, allCaptions: $('allCaptions').checked,
    alphaFirst: $('alphaFirst').checked, bmp: !$('png').checked, gallery: $('gallery').checked,
  };
}

function showError(message) {
  $('error').textContent = message || '';
}

function busy(on, message) {
  $('convert').disabled = on || !skins.length;
  $('convertAll').disabled = on || !skins.length;
  $('progress').textContent = message || '';
  document.body.dataset.busy = on ? '1' : '';
}

function showState() {
  for (const button of document.querySelectorAll('.tabs button'))
    button.classList.toggle('active', button.dataset.state === state);
  $('picture').src = states[state] || '';
}

async function load(files) {
  showError('');
  busy(true, t.loading);
  try {
    const result = await call('load', { files });
    skins = result.skins;
    const list = $('skins');
    list.textContent = '';
    for (const skin of skins) list.add(new Option(skin.label));
    if (result.errors.length) showError(result.errors.join('\n'));
    else if (!skins.length) showError(t.noSkin);
    if (skins.length) {
      list.selectedIndex = 0;
      await preview();
    }
  } catch (e) {
    showError(e.message);
  }
  busy(false);
}

async function preview() {
  const skin = skins[$('skins').selectedIndex];
  if (!skin) return;
  showError('');
  busy(true, t.loading);
  try {
    const result = await call('preview', { source: skin.source, name: skin.name, options: options() });
    while (urls.length) URL.revokeObjectURL(urls.pop());
    states = {};
    for (const [name, bytes] of Object.entries(result.states)) {
      states[name] = URL.createObjectURL(new Blob([bytes], { type: 'image/png' }));
      urls.push(states[name]);
    }
    showState();
    const notes = $('noteList');
    notes.textContent = '';
    const summary = document.createElement('li');
    summary.textContent = result.report.summary;
    notes.append(summary);
    for (const item of result.report.items || []) {
      const li = document.createElement('li');
      li.textContent = [item.section, item.subject, item.detail].filter(Boolean).join(': ');
      notes.append(li);
    }
    $('title').textContent = result.title;
  } catch (e) {
    states = {};
    showState();
    showError(e.message);
  }
  busy(false);
}

function download(result) {
  const url = URL.createObjectURL(new Blob([result.zip], { type: 'application/zip' }));
  const a = document.createElement('a');
  a.href = url;
  a.download = result.name;
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

$('convert').onclick = async () => {
  const skin = skins[$('skins').selectedIndex];
  showError('');
  busy(true, t.converting);
  try {
    download(await call('convert', { source: skin.source, name: skin.name, options: options() }));
    busy(false, t.done);
  } catch (e) {
    showError(e.message);
    busy(false);
  }
};

$('convertAll').onclick = async () => {
  showError('');
  busy(true, t.convertingAll(skins.length));
  try {
    const result = await call('convertAll', { options: options() });
    download(result);
    showError(result.failed);
    busy(false, result.summary);
  } catch (e) {
    showError(e.message);
    busy(false);
  }
};

for (const button of document.querySelectorAll('.tabs button'))
  button.onclick = () => {
    state = button.dataset.state;
    showState();
  };
$('skins').onchange = preview;
for (const id of ['bars', 'analyzer', 'allCaptions', 'alphaFirst']) $(id).onchange = preview;

async function fromInput(input) {
  const files = [];
  for (const file of input.files)
    files.push({ path: file.webkitRelativePath || file.name, data: await file.arrayBuffer() });
  input.value = '';
  await load(files);
}
$('files').onchange = () => fromInput($('files'));
$('folder').onchange = () => fromInput($('folder'));

// Dropped folders are walked with the entries API.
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
const drop = $('drop');
drop.ondragover = (event) => {
  event.preventDefault();
  drop.classList.add('over');
};
drop.ondragleave = () => drop.classList.remove('over');
drop.ondrop = async (event) => {
  event.preventDefault();
  drop.classList.remove('over');
  const entries = [...event.dataTransfer.items].map((item) => item.webkitGetAsEntry()).filter(Boolean);
  const files = [];
  for (const entry of entries) await entryFiles(entry, '', files);
  await load(files);
};
