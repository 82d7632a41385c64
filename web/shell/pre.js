// The page's side of the game, run inside game.js before main: the flags from the page's
// address, the save kept in the browser's persistent storage (IndexedDB), one tab per save,
// and what the page and its tests read back (the exit code, the log).
(function () {
  var params = new URLSearchParams(location.search);
  // ?arg=--seed&arg=7 passes flags as on a command line; ?script=URL plays an input
  // script fetched from the site, ?dump writes the scene at exit to /run/dump.json.
  var args = params.getAll('arg');
  if (params.has('script')) args.push('--script', '/run/input.script');
  if (params.has('dump')) args.push('--dump', '/run/dump.json');
  Module['arguments'] = (Module['arguments'] || []).concat(args);
  // ?fast=N: N turns of the game an animation frame (for runs with a fixed step).
  if (params.has('fast')) Module.archerTurnsPerFrame = Number(params.get('fast')) || 1;

  Module.archerLog = [];
  var keep = function (text) {
    Module.archerLog.push(text);
    if (Module.archerLog.length > 500) Module.archerLog.shift();
  };
  var print = Module['print'], printErr = Module['printErr'];
  Module['print'] = function (text) { keep(text); (print || console.log)(text); };
  Module['printErr'] = function (text) { keep(text); (printErr || console.warn)(text); };

  // Saves: SDL keeps the save under /libsdl; that folder is the browser's storage, read
  // in before main and written back after every save the game makes.
  var flushing = false, again = false;
  Module.archerFlushes = 0;
  Module.archerFlushing = function () { return flushing || again; };
  Module.archerPersist = function () {
    // Storage that could not be read is never written: that would put a fresh save over
    // the progress the browser may still hold.
    if (Module.archerNoStorage) return;
    if (flushing) { again = true; return; }
    flushing = true;
    FS.syncfs(false, function (err) {
      flushing = false;
      if (err) {
        console.error('archer-duel: the progress could not be written to the browser: ' + err);
      } else {
        Module.archerFlushes++;
      }
      if (again) { again = false; Module.archerPersist(); }
    });
  };

  Module['preRun'] = [].concat(Module['preRun'] || []);
  Module['preRun'].push(function () {
    FS.mkdir('/run');
    FS.mkdir('/libsdl');
    FS.mount(IDBFS, {}, '/libsdl');
    addRunDependency('archer-save');
    Module.archerNoStorage = false;
    FS.syncfs(true, function (err) {
      if (err) {
        Module.archerNoStorage = true;
        Module['printErr']('archer-duel: the browser\'s storage cannot be read (' + err +
                           '); this run keeps its progress in memory only');
      }
      removeRunDependency('archer-save');
    });
    // One tab holds the save for as long as it is open; a second one is told it is taken
    // and keeps its progress in memory, as a second copy of the desktop game does.
    Module.archerSaveTaken = false;
    if (navigator.locks && navigator.locks.request) {
      addRunDependency('archer-lock');
      navigator.locks.request('archer-duel-save', { ifAvailable: true }, function (lock) {
        Module.archerSaveTaken = !lock;
        removeRunDependency('archer-lock');
        if (lock) return new Promise(function () {});
      });
    }
    if (params.has('script')) {
      addRunDependency('archer-script');
      fetch(params.get('script')).then(function (r) {
        if (!r.ok) throw new Error(r.status + ' ' + r.statusText);
        return r.arrayBuffer();
      }).then(function (b) {
        FS.writeFile('/run/input.script', new Uint8Array(b));
      }).catch(function (e) {
        console.error('archer-duel: cannot fetch the script: ' + e);
      }).finally(function () { removeRunDependency('archer-script'); });
    }
  });
})();
