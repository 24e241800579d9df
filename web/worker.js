// The page's worker: holds the picked files in memory and runs o2t on them,
// so the page never waits. Nothing leaves the browser: the only requests are
// for the page's own files (the program, its side files and its fonts,
// fetched once and held as plain files in memory). The page starts a fresh
// worker to cancel a job or to give back the memory of a large one.
'use strict';
importScripts('facts.js', 'zip.js', 'o2t-web.js');

let o2t = null;
let out = [];
let err = [];
// The batch's progress line, with the two numbers to find in it.
const progressLine = new RegExp(
  o2tFacts.progress.replace(/[.*+?^${}()|[\]\\]/g, '\\$&').replace('1111', '(\\d+)').replace('2222', '(\\d+)'));

async function fetchBytes(name) {
  const response = await fetch(name);
  if (!response.ok) throw new Error(name + ': ' + response.status);
  return new Uint8Array(await response.arrayBuffer());
}

const ready = (async () => {
  const [sideFiles, fonts] = await Promise.all([
    Promise.all(o2tFacts.sideFiles.map(fetchBytes)),
    Promise.all(o2tFacts.fonts.map((font) => fetchBytes('fonts/' + font))),
  ]);
  o2t = await createO2t({
    print: (line) => out.push(line),
    // The batch's progress goes to the page at once, while the batch runs on.
    printErr: (line) => {
      const progress = progressLine.exec(line);
      if (progress) postMessage({ progress: { done: +progress[1], all: +progress[2] } });
      else err.push(line);
    },
  });
  o2t.FS.mkdirTree('/o2t/fonts');
  o2tFacts.sideFiles.forEach((name, i) => o2t.FS.writeFile('/o2t/' + name, sideFiles[i]));
  o2tFacts.fonts.forEach((name, i) => o2t.FS.writeFile('/o2t/fonts/' + name, fonts[i]));
})();

// What a user should read of a path: the picked file's own, without the
// folders in memory the worker keeps it and its archives' contents in.
function shown(text) {
  return text.replace(/\/tmp\/o2t-archive-[^/"]*\//g, '').replace(/\/in\//g, '').replace(/^o2t: /gm, '');
}

class WorkerError extends Error {
  constructor(message, kind) {
    super(message);
    this.kind = kind;
  }
}

function run(args) {
  out = [];
  err = [];
  let status;
  try {
    status = o2t.callMain(args);
  } catch (e) {
    // Out of memory ends the program wherever it is: the page starts a
    // fresh worker.
    if (e instanceof RangeError || /bad_alloc|out of memory|OOM/i.test(String(e) + err.join('\n')))
      throw new WorkerError('', 'memory');
    status = typeof e === 'object' && e && 'status' in e ? e.status : 1;
    if (!err.length) err.push(String(e));
  }
  if (/std::bad_alloc/.test(err.join('\n'))) throw new WorkerError('', 'memory');
  return { status, out: out.join('\n'), err: shown(err.join('\n')) };
}

function check(result) {
  if (result.status !== 0) throw new Error(result.err || result.out || 'o2t: ' + result.status);
  return result;
}

function removeTree(path) {
  const FS = o2t.FS;
  if (!FS.analyzePath(path).exists) return;
  for (const name of FS.readdir(path)) {
    if (name === '.' || name === '..') continue;
    const child = path + '/' + name;
    if (FS.isDir(FS.stat(child).mode)) removeTree(child);
    else FS.unlink(child);
  }
  FS.rmdir(path);
}

function listTree(path, prefix = '') {
  const FS = o2t.FS;
  const files = [];
  for (const name of FS.readdir(path).sort()) {
    if (name === '.' || name === '..') continue;
    const child = path + '/' + name;
    if (FS.isDir(FS.stat(child).mode)) files.push(...listTree(child, prefix + name + '/'));
    else files.push({ name: prefix + name, data: FS.readFile(child) });
  }
  return files;
}

const lower = (name) => name.toLowerCase();
const isArchive = (name) => o2tFacts.archives.some((ending) => lower(name).endsWith(ending));
const isSkinFile = (name) => lower(name).endsWith(o2tFacts.skinFile);

function flags(options) {
  const f = o2tFacts.flags;
  const list = [];
  if (options.bars) list.push(f.showBars);
  if (options.analyzer) list.push(f.showAnalyzer);
  if (options.allCaptions) list.push(f.allCaptions);
  if (!options.alphaFirst) list.push(f.noAlphaPriority);
  if (options.bmp) list.push(f.bmp);
  return list;
}

function writeFile(path, data) {
  o2t.FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
  o2t.FS.writeFile(path, data);
}

// Images picked beside a skin file as loose files (a file picker gives bare
// names) also go where the skin file names them, "images\window.png" into
// "images/", so the skin finds them as in its folder.
function placeLooseImages(files) {
  const loose = files.filter((file) => !file.path.includes('/'));
  const images = new Map(loose.filter((f) => /\.(bmp|png)$/i.test(f.path)).map((f) => [lower(f.path), f]));
  if (!images.size) return;
  const decoder = new TextDecoder('shift_jis');
  // A folder named in several letter cases is one folder, spelled as first
  // named, as on the Windows the skin was made on.
  const folders = new Map();
  for (const skin of loose.filter((f) => isSkinFile(f.path))) {
    const text = decoder.decode(skin.data);
    for (const match of text.matchAll(/[^=,\r\n"]+\.(?:bmp|png)/gi)) {
      const parts = match[0].trim().split(/[\\/]/).filter((p) => p && p !== '.');
      if (parts.length < 2 || parts.includes('..')) continue;
      const image = images.get(lower(parts[parts.length - 1]));
      if (!image) continue;
      const folder = parts.slice(0, -1).join('/');
      if (!folders.has(lower(folder))) folders.set(lower(folder), folder);
      const path = '/in/' + folders.get(lower(folder)) + '/' + image.path;
      if (!o2t.FS.analyzePath(path).exists) writeFile(path, image.data);
    }
  }
}

// The characters code page 932 holds, as the browser decodes its bytes.
let cp932Characters = null;
function cp932Name(name) {
  if (!cp932Characters) {
    cp932Characters = new Set();
    const decoder = new TextDecoder('shift_jis');
    for (let b = 0x20; b < 0x7f; b++) cp932Characters.add(String.fromCharCode(b));
    for (let b = 0xa1; b <= 0xdf; b++) cp932Characters.add(decoder.decode(new Uint8Array([b])));
    for (let lead = 0x81; lead <= 0xfc; lead++) {
      if (lead > 0x9f && lead < 0xe0) continue;
      for (let trail = 0x40; trail <= 0xfc; trail++) {
        if (trail === 0x7f) continue;
        const c = decoder.decode(new Uint8Array([lead, trail]));
        if (c !== '\ufffd') cp932Characters.add(c);
      }
    }
  }
  return [...name].map((c) => (cp932Characters.has(c) ? c : '_')).join('');
}

const commands = {
  // Answers once the program, its side files and its fonts are in.
  ready() {
    return {};
  },

  // files: [{path, data}] with paths relative to what was picked or dropped.
  load({ files }) {
    removeTree('/in');
    o2t.FS.mkdirTree('/in');
    let folderSkins = false;
    const archives = [];
    for (const file of files) {
      const data = new Uint8Array(file.data);
      file.data = data;
      writeFile('/in/' + file.path, data);
      if (isArchive(file.path)) archives.push('/in/' + file.path);
      else if (isSkinFile(file.path)) folderSkins = true;
    }
    placeLooseImages(files);
    const sources = folderSkins ? ['/in', ...archives] : archives;
    const skins = [];
    const errors = [];
    for (const source of sources) {
      const listed = run(['list', source]);
      if (listed.status !== 0) {
        errors.push(listed.err);
        continue;
      }
      for (const name of JSON.parse(listed.out).skins)
        skins.push({ source, name, label: (source === '/in' ? '' : source.slice(4) + ': ') + name });
    }
    return { skins, errors };
  },

  preview({ source, name, options }) {
    removeTree('/preview');
    const display = flags({ ...options, bmp: false });
    const report = JSON.parse(check(run(['preview', source, '--skin', name, '-o', '/preview', ...display])).out);
    const states = {};
    for (const state of ['normal', 'pressed', 'inactive'])
      states[state] = o2t.FS.readFile('/preview/' + state + '.bmp');
    return { states, report: report.report, title: report.title };
  },

  // Saved where the window saves by default, beside the archive or the
  // skin file, so that next-face references point where the faces of the
  // same archive or folder are saved; the zip holds what o2t wrote. A name
  // code page 932 cannot hold is saved with "_" for what it cannot.
  convert({ source, name, options }) {
    const base = name.replace(/^.*[\\/]/, '').replace(/\.ini$/i, '');
    const saved = cp932Name(base);
    const beside = source === '/in' ? '/in/' + name.replace(/\\/g, '/') : source;
    const folder = beside.slice(0, beside.lastIndexOf('/'));
    const result = check(run(['convert', source, '--skin', name, '-o', folder + '/' + saved + '.ssf', ...flags(options)]));
    const written = result.out.split('\n').filter((line) => line.startsWith(folder + '/'));
    if (!written.length) throw new Error(shown(result.out) || 'o2t: ' + result.status);
    const files = written.map((path) => ({ name: path.slice(folder.length + 1), data: o2t.FS.readFile(path) }));
    for (const path of written) o2t.FS.unlink(path);
    return { zip: makeZip(files), name: saved + '.zip', renamed: saved !== base ? { from: base, to: saved } : null };
  },

  convertAll({ options }) {
    removeTree('/out');
    const args = ['batch', '/in', '-o', '/out', ...flags(options)];
    if (options.gallery) args.push(o2tFacts.flags.gallery);
    const result = run(args);
    if (!o2t.FS.analyzePath('/out').exists) check(result);
    const failed = [];
    for (const line of result.out.split('\n')) {
      const failure = /^failed: (.*?): (.*)$/.exec(line);
      if (failure) failed.push({ file: shown(failure[1]), message: shown(failure[2]) });
    }
    const files = listTree('/out');
    removeTree('/out');
    const counts = /^converted: (\d+), failed: (\d+)$/m.exec(result.out);
    return { zip: makeZip(files), name: 'skins.zip', converted: counts ? +counts[1] : 0, failed };
  },
};

onmessage = async (event) => {
  const { id, command, ...args } = event.data;
  try {
    await ready;
    const result = commands[command](args);
    postMessage({ id, ok: true, result, memory: o2t.HEAP8.length });
  } catch (e) {
    postMessage({ id, ok: false, kind: e.kind || '', error: e && e.message ? e.message : String(e) });
  }
};
