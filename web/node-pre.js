// o2t.js under node: the program's side files and fonts lie beside this
// script, which stands in for the executable the other builds look beside.
Module['preRun'] = (Module['preRun'] || []).concat(function () {
  ENV['O2T_PROGRAM_DIR'] = __dirname;
});
