// o2t.js under node: the program's side files and fonts lie beside this
// script, which stands in for the executable the other builds look beside;
// "tmp" goes to the user's cache folder, as the environment names it.
Module['preRun'] = (Module['preRun'] || []).concat(function () {
  ENV['O2T_PROGRAM_DIR'] = __dirname;
  for (const name of ['HOME', 'XDG_CACHE_HOME']) if (process.env[name]) ENV[name] = process.env[name];
});
