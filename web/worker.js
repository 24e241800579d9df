// The page's worker: holds the dropped files in memory and runs o2t on
// them, so the page never waits. Nothing leaves the browser: the only
// requests are for the page's own files (the program, its side files, and
// a font when a caption first needs it).
'use strict';
importScripts('zip.js', 'o2t-web.js');

let o2t = null;
let out = [];
let err = [];

const ready = (async () => {
  const sideFiles = await Promise.all(
    ['CommandID.dat', 'Convert.dat', 'NotShowCaptions.dat'].map(async (name) => {
      const response = await fetch(name);
      if (!response.ok) throw new Error(name + ': ' + response.status);
      return [name, new Uint8Array(await response.arrayBuffer())];
    }));
  o2t = await createO2t({
    print: (line) => out.push(line),
    // The batch's progress line (its "terminal" here is this callback)
    // goes to the page at once, while the batch runs on.
    printErr: (line) => {
      const progress = /converted (\d+) of (\d+) skins/.exec(line);
      if (progress) postMessage({ progress: { done: +progress[1], all: +progress[2] } });
      else err.push(line);
    },
  });
  o2t.FS.mkdirTree('/o2t/fonts');
  for (const [name, bytes] of sideFiles) o2t.FS.writeFile('/o2t/' + name, bytes);
  // Read on first use only: synchronous requests, which a worker may make.
  for (const font of ['ipag.ttf', 'ipagp.ttf'])
    o2t.FS.createLazyFile('/o2t/fonts', font, 'fonts/' + font, true, false);
})();

function run(args) {
  out = [];
  err = [];
  let status;
  try {
    status = o2t.callMain(args);
  } catch (e) {
    status = typeof e === 'object' && e && 'status' in e ? e.status : 1;
    if (!err.length) err.push(String(e));
  }
  return { status, out: out.join('\n'), err: err.join('\n') };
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

const isArchive = (name) => /\.(zip|lzh|lha)$/i.test(name);

function displayFlags(options) {
  const flags = [];
  if (options.bars) flags.push('--show-bars');
  if (options.analyzer) flags.push('--show-analyzer');
  if (options.allCaptions) flags.push('--all-captions');
  if (!options.alphaFirst) flags.push('--no-alpha-priority');
  return flags;
}

const commands = {
  // files: [{path, data}] with paths relative to what was dropped.
  load({ files }) {
    removeTree('/in');
    o2t.FS.mkdirTree('/in');
    let folderSkins = false;
    const archives = [];
    for (const file of files) {
      const path = '/in/' + file.path;
      o2t.FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
      o2t.FS.writeFile(path, new Uint8Array(file.data));
      if (isArchive(path)) archives.push(path);
      else if (/\.ini$/i.test(path)) folderSkins = true;
    }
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
    const flags = displayFlags(options);
    const report = JSON.parse(check(run(['check', source, '--skin', name, '--json', ...flags])).out);
    check(run(['compose', source, '--skin', name, '-o', '/preview', ...flags]));
    const states = {};
    for (const state of ['normal', 'pressed', 'inactive'])
      states[state] = o2t.FS.readFile('/preview/' + state + '.png');
    return { states, report: report.report, title: report.title };
  },

  // Saved where the window saves by default, beside the archive or the
  // skin file, so that next-face references point where the faces of the
  // same archive or folder are saved; the zip holds what o2t wrote.
  convert({ source, name, options }) {
    const base = name.replace(/^.*[\\/]/, '').replace(/\.ini$/i, '');
    const beside = source === '/in' ? '/in/' + name.replace(/\\/g, '/') : source;
    const folder = beside.slice(0, beside.lastIndexOf('/'));
    const args = ['convert', source, '--skin', name, '-o', folder + '/' + base + '.ssf', ...displayFlags(options)];
    if (options.bmp) args.push('--bmp');
    const result = check(run(args));
    const written = result.out.split('\n').filter((line) => line.startsWith(folder + '/'));
    const files = written.map((path) => ({ name: path.slice(folder.length + 1), data: o2t.FS.readFile(path) }));
    return { zip: makeZip(files), name: base + '.zip', summary: result.out };
  },

  convertAll({ options }) {
    removeTree('/out');
    const args = ['batch', '/in', '-o', '/out', ...displayFlags(options)];
    if (options.bmp) args.push('--bmp');
    if (options.gallery) args.push('--gallery');
    const result = run(args);
    if (!o2t.FS.analyzePath('/out').exists) check(result);
    return { zip: makeZip(listTree('/out')), name: 'skins.zip', summary: result.out, failed: result.status !== 0 ? result.err : '' };
  },
};

onmessage = async (event) => {
  const { id, command, ...args } = event.data;
  try {
    await ready;
    const result = commands[command](args);
    postMessage({ id, ok: true, result });
  } catch (e) {
    postMessage({ id, ok: false, error: e && e.message ? e.message : String(e) });
  }
};
