// o2t-web.js in the page's worker: the side files and the fonts lie in the
// folder /o2t of the files in memory (the worker puts them there).
Module['preRun'] = (Module['preRun'] || []).concat(function () {
  ENV['O2T_PROGRAM_DIR'] = '/o2t';
});
