// The page's side of the browser build, run before the game's code (emcc --pre-js):
//  - the address becomes the desktop's command line: ?script=<the script's JSON, URL-encoded>
//    &seed=N&dt=SECONDS&size=WxH&log=info|error|off&scene=PATH; nothing else of the address is
//    passed on;
//  - the data folder (/data) is an IndexedDB folder, read before the game starts and written
//    through after every frame in which a file under it changed;
//  - the run's progress shows in document.title ("roomhop: loading", "roomhop: running",
//    "roomhop: done", "roomhop: failed N"); a scripted run's state dump is left in
//    window.roomhopState (the JSON text) for whoever drives the page, and
//    window.roomhopStateNow() gives the running game's at any moment.
var DATA_DIR = '/data';
var SCRIPT_FILE = '/tmp/roomhop-script.json';
var STATE_FILE = '/tmp/roomhop-state.json';

var roomhopPage = {
  frames: 0,
  dataChanged: false,
  syncing: false,
  synced: 0,
  syncErrors: 0,
};
window.roomhopPage = roomhopPage;

function roomhopArguments(search) {
  var params = new URLSearchParams(search);
  var args = ['--data-dir', DATA_DIR];
  // Values go to the command-line parser as they are; it checks each of them.
  var options = {seed: '--seed', dt: '--dt', size: '--size', log: '--log-level', scene: '--scene'};
  Object.keys(options).forEach(function (name) {
    if (params.has(name)) args.push(options[name], params.get(name));
  });
  if (params.has('script')) {
    roomhopPage.script = params.get('script');
    args.push('--script', SCRIPT_FILE, '--dump-state', STATE_FILE);
  }
  return args;
}

Module.arguments = roomhopArguments(window.location.search);
Module.canvas = document.getElementById('canvas');
document.title = 'roomhop: loading';

function roomhopUnderData(path) {
  return typeof path === 'string' && (path === DATA_DIR || path.indexOf(DATA_DIR + '/') === 0);
}

function roomhopSync() {
  if (roomhopPage.syncing || !roomhopPage.dataChanged) return;
  roomhopPage.syncing = true;
  roomhopPage.dataChanged = false;
  FS.syncfs(false, function (error) {
    roomhopPage.syncing = false;
    if (error) {
      roomhopPage.syncErrors++;
      roomhopPage.dataChanged = true;  // tried again after the next frame
      console.error('roomhop: the data folder could not be saved: ' + error);
    } else {
      roomhopPage.synced++;
    }
  });
}

// Every change of a file's content or name under the data folder goes through one of these.
function roomhopWatchDataFolder() {
  function watch(name, pathOf) {
    var original = FS[name];
    FS[name] = function () {
      var result = original.apply(this, arguments);
      var paths = pathOf.apply(null, arguments);
      for (var i = 0; i < paths.length; i++) {
        if (roomhopUnderData(paths[i])) roomhopPage.dataChanged = true;
      }
      return result;
    };
  }
  function streamPath(stream) {
    return [stream && stream.path];
  }
  function bothPaths(a, b) {
    return [a, b];
  }
  function onePath(path) {
    return [path];
  }
  watch('write', streamPath);
  watch('rename', bothPaths);
  watch('unlink', onePath);
  watch('rmdir', onePath);
  watch('mkdir', onePath);
  watch('truncate', onePath);
  watch('symlink', bothPaths);
}

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir(DATA_DIR);
  FS.mount(IDBFS, {}, DATA_DIR);
  if (roomhopPage.script !== undefined) {
    FS.mkdirTree('/tmp');
    FS.writeFile(SCRIPT_FILE, roomhopPage.script);
  }
  addRunDependency('roomhop-data');
  FS.syncfs(true, function (error) {
    if (error) console.error('roomhop: the saved data could not be read: ' + error);
    roomhopWatchDataFolder();
    removeRunDependency('roomhop-data');
  });
});

Module.roomhopAfterFrame = function () {
  roomhopPage.frames++;
  if (roomhopPage.firstFrameMs === undefined) {
    roomhopPage.firstFrameMs = performance.now();  // since the navigation began
    document.title = 'roomhop: running';
  }
  roomhopSync();
};

Module.roomhopEnded = function (exitCode) {
  roomhopPage.exitCode = exitCode;
  try {
    if (FS.analyzePath(STATE_FILE).exists) window.roomhopState = FS.readFile(STATE_FILE, {encoding: 'utf8'});
  } catch (e) {
    console.error('roomhop: no state dump: ' + e);
  }
  roomhopSync();
  document.title = exitCode === 0 ? 'roomhop: done' : 'roomhop: failed ' + exitCode;
};

// For whoever drives the page: the files in the data folder, as [{path, size}].
window.roomhopDataFiles = function () {
  var files = [];
  (function walk(dir) {
    FS.readdir(dir).forEach(function (name) {
      if (name === '.' || name === '..') return;
      var path = dir + '/' + name;
      var stat = FS.stat(path);
      if (FS.isDir(stat.mode)) walk(path);
      else files.push({path: path, size: stat.size});
    });
  })(DATA_DIR);
  return files;
};
// The running game's state dump (JSON text), at any moment.
window.roomhopStateNow = function () {
  return Module.calledRun ? UTF8ToString(Module._roomhop_state_json()) : null;
};
window.roomhopReadDataFile = function (path) {
  return roomhopUnderData(path) ? FS.readFile(path, {encoding: 'utf8'}) : null;
};

document.addEventListener('visibilitychange', function () {
  if (document.visibilityState === 'hidden') roomhopSync();
});
window.addEventListener('pagehide', function () {
  if (roomhopPage.exitCode === undefined && Module.calledRun) Module._roomhop_quit();
  roomhopSync();
});
