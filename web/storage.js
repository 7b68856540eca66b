// Where the game's data folder lives in the browser: in IndexedDB, in the layout of emscripten's
// IDBFS (one entry a path: timestamp, mode, contents), so what earlier builds stored reads as
// before. Every tab of the site shares that storage, so only one tab writes to it at a time: the
// one holding the lock below; the others play without saving, say so on screen (the game asks
// `Module.rlStorage.held`) and the first of them to get the lock once the holder closes reads the
// storage again before it takes the progress over. A tab stores only the files it changed since
// it read or stored them, and never deletes a stored entry, so a tab that was behind cannot roll
// another's progress back. Put in front of the program (--pre-js): FS, MEMFS and IDBFS are the
// runtime's.
(function () {
  'use strict';
  var lockName = 'rescue-line-data';
  var damagedCopy = /\.damaged-\d+$/;
  var storage = {
    held: false,  // this tab may write to the storage, and its folder holds what was stored
    dir: null,
    known: {},    // path -> what the file was when it was last read or stored
  };
  // The page and its tests wait on this: a write running, and one more asked for after it.
  var sync = { busy: false, again: false };
  Module.rlStorage = storage;
  Module.rlSync = sync;

  function database(done) {
    IDBFS.getDB(storage.dir, done);
  }

  function errorText(error) {
    return error && error.message ? error.message : String(error);
  }

  // A stored entry's bytes, or null when they are not bytes at all.
  function bytesOf(entry) {
    var contents = entry && entry.contents;
    if (contents instanceof Uint8Array) return contents;
    if (ArrayBuffer.isView(contents)) return new Uint8Array(contents.buffer, contents.byteOffset, contents.byteLength);
    if (contents instanceof ArrayBuffer) return new Uint8Array(contents);
    if (Array.isArray(contents) && contents.every(function (b) { return b === (b & 255); })) return Uint8Array.from(contents);
    return null;
  }

  // Why a stored entry cannot be made a file or a folder, or '' when it can.
  function problemOf(entry) {
    if (!entry || typeof entry !== 'object') return 'the entry is not a record';
    if (typeof entry.mode !== 'number') return 'it has no file mode';
    if (FS.isDir(entry.mode)) return '';
    if (!FS.isFile(entry.mode)) return 'it is neither a file nor a folder';
    return bytesOf(entry) ? '' : 'its contents are not bytes';
  }

  function signature(path) {
    var stat = FS.stat(path);
    return { node: FS.lookupPath(path).node, time: stat.mtime.getTime(), size: stat.size };
  }

  function changed(path) {
    var was = storage.known[path];
    var now = signature(path);
    return !was || was.node !== now.node || was.time !== now.time || was.size !== now.size;
  }

  // Every file and folder under the data folder, parents first.
  function localPaths() {
    var paths = [];
    var check = [storage.dir];
    while (check.length) {
      var dir = check.shift();
      FS.readdir(dir).forEach(function (name) {
        if (name === '.' || name === '..') return;
        var path = dir + '/' + name;
        paths.push(path);
        if (FS.isDir(FS.stat(path).mode)) check.push(path);
      });
    }
    return paths;
  }

  // An empty file in the folder where a stored entry could not be made one, so the game picks
  // another name for a copy it keeps; never stored, so the entry stays as it is.
  function holdName(path) {
    if (!FS.analyzePath(path).exists) FS.writeFile(path, new Uint8Array(0));
    storage.known[path] = signature(path);
  }

  // The first free "<path>.damaged-N" among the stored entries and the folder's files.
  function freeCopyName(path, stored) {
    for (var n = 1; ; n++) {
      var name = path + '.damaged-' + n;
      if (!(name in stored) && !FS.analyzePath(name).exists) return name;
    }
  }

  // Reads every stored entry into the folder. An entry that cannot be made a file is kept: the
  // tab that may write moves it aside to "<name>.damaged-N" (so the game starts afresh beside
  // it, as the desktop does with a damaged file); any other tab leaves it where it is.
  function read(mayWrite, done) {
    database(function (error, db) {
      if (error) return done(error);
      var stored = {};
      var transaction;
      try {
        transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readonly');
        var cursor = transaction.objectStore(IDBFS.DB_STORE_NAME).openCursor();
        cursor.onsuccess = function () {
          if (!cursor.result) return;
          stored[cursor.result.key] = cursor.result.value;
          cursor.result.continue();
        };
      } catch (e) {
        return done(e);
      }
      transaction.onabort = function () { done(transaction.error || new Error('the read was aborted')); };
      transaction.oncomplete = function () {
        var damaged = [];
        try {
          Object.keys(stored).sort().forEach(function (path) {
            if (path.indexOf(storage.dir + '/') !== 0) return;
            var entry = stored[path];
            var problem = problemOf(entry);
            if (problem) {
              // A copy kept earlier stays as it is, and is not copied again.
              if (damagedCopy.test(path)) holdName(path);
              else damaged.push([path, problem]);
              return;
            }
            if (FS.isDir(entry.mode)) {
              FS.mkdirTree(path, entry.mode);
            } else {
              FS.writeFile(path, bytesOf(entry));
              var time = new Date(entry.timestamp).getTime();
              if (!isNaN(time)) FS.utime(path, time, time);
              storage.known[path] = signature(path);
            }
          });
        } catch (e) {
          return done(e);
        }
        if (!damaged.length) return done(null);
        if (!mayWrite) {
          damaged.forEach(function (d) {
            console.warn(d[0] + ': the stored file cannot be read (' + d[1] + '); it is left for the tab that keeps the progress');
          });
          return done(null);
        }
        moveAside(db, stored, damaged, done);
      };
    });
  }

  function moveAside(db, stored, damaged, done) {
    var moves = damaged.map(function (d) {
      var copy = freeCopyName(d[0], stored);
      stored[copy] = stored[d[0]];
      return [d[0], copy, d[1]];
    });
    var transaction;
    try {
      transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
      var files = transaction.objectStore(IDBFS.DB_STORE_NAME);
      moves.forEach(function (m) {
        files.put(stored[m[0]], m[1]);
        files.delete(m[0]);
      });
    } catch (e) {
      return done(e);
    }
    transaction.onabort = function () { done(transaction.error || new Error('keeping a damaged copy was aborted')); };
    transaction.oncomplete = function () {
      moves.forEach(function (m) {
        holdName(m[1]);
        console.warn(m[0] + ': the stored file cannot be read (' + m[2] + '); it is kept as ' + m[1]);
      });
      done(null);
    };
  }

  // Stores the files this tab changed since it read or stored them; only the tab holding the
  // lock does.
  function write(done) {
    if (!storage.held) return done(null);
    var paths;
    try {
      paths = localPaths().filter(changed);
    } catch (e) {
      return done(e);
    }
    if (!paths.length) return done(null);
    database(function (error, db) {
      if (error) return done(error);
      var written = {};
      var transaction;
      try {
        transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
        var files = transaction.objectStore(IDBFS.DB_STORE_NAME);
        paths.forEach(function (path) {
          var stat = FS.stat(path);
          var entry = { timestamp: stat.mtime, mode: stat.mode };
          if (FS.isFile(stat.mode)) entry.contents = FS.readFile(path);
          written[path] = signature(path);
          files.put(entry, path);
        });
      } catch (e) {
        return done(e);
      }
      transaction.onabort = function () { done(transaction.error || new Error('the write was aborted')); };
      transaction.oncomplete = function () {
        for (var path in written) storage.known[path] = written[path];
        done(null);
      };
    });
  }

  // Stores what changed unless a write is on its way, in which case one more follows it, so the
  // last save always reaches the storage.
  storage.sync = function () {
    if (sync.busy) {
      sync.again = true;
      return;
    }
    sync.busy = true;
    write(function (error) {
      sync.busy = false;
      if (error) console.error('rescue-line: cannot keep the progress file: ' + errorText(error));
      if (sync.again) {
        sync.again = false;
        storage.sync();
      }
    });
  };

  // Asks for the lock between the site's tabs. `answer(true)` once this tab holds it, or
  // `answer(false)` when another tab does, and then `later()` once that tab has let it go.
  function takeLock(answer, later) {
    var forever = function () { return new Promise(function () {}); };
    if (navigator.locks && navigator.locks.request) {
      navigator.locks.request(lockName, { ifAvailable: true }, function (lock) {
        if (lock) {
          answer(true);
          return forever();  // held for as long as the tab lives
        }
        answer(false);
        navigator.locks.request(lockName, function () {
          later();
          return forever();
        });
      });
      return;
    }
    leaseLock(answer, later);
  }

  // Where the Web Locks API is missing (a page served over plain http to another device), the
  // tabs agree over a BroadcastChannel: a tab asks who holds the lock and takes it when no tab
  // answers within a moment; the holder answers as long as it lives, and the others ask again
  // every two seconds. A browser with neither has one tab's worth of storage to share.
  function leaseLock(answer, later) {
    if (typeof BroadcastChannel === 'undefined') return answer(true);
    var channel = new BroadcastChannel(lockName);
    var holding = false;
    var answered = false;
    var first = true;
    var ask = function () {
      answered = false;
      channel.postMessage('who holds it?');
      setTimeout(function () {
        if (holding) return;
        if (!answered) {
          holding = true;
          channel.postMessage('taken');
          first ? answer(true) : later();
        } else if (first) {
          answer(false);
        }
        first = false;
        if (!holding) setTimeout(ask, 2000);  // the holder may have gone without a word
      }, 400);
    };
    channel.onmessage = function (event) {
      if (event.data === 'who holds it?' && holding) channel.postMessage('held');
      if (event.data === 'held' || event.data === 'taken') answered = true;
    };
    ask();
  }

  // Asks the browser to keep the storage under pressure (it may evict a site's storage
  // otherwise), and logs the answer.
  function askToPersist() {
    var keeper = navigator.storage;
    if (!keeper || !keeper.persist) {
      console.log('Persistent storage: this browser cannot be asked to keep the progress');
      return;
    }
    // A storage kept already is not asked for again (some browsers ask the player each time).
    var kept = keeper.persisted ? keeper.persisted() : Promise.resolve(false);
    kept.then(function (already) {
      return already || keeper.persist();
    }).then(function (granted) {
      console.log(granted ? 'Persistent storage: granted'
                          : 'Persistent storage: not granted; the browser may clear the progress when space runs short');
    }, function (error) {
      console.log('Persistent storage: the request failed (' + errorText(error) + ')');
    });
  }

  // Mounts the data folder at `dir`, reads the storage into it and then calls `start`. When the
  // storage cannot be read the game does not start, so nothing is written over what it holds.
  storage.start = function (dir, start) {
    storage.dir = dir;
    FS.mkdir(dir);
    FS.mount(IDBFS, {}, dir);
    askToPersist();
    takeLock(function (held) {
      if (!held) console.log('Another tab of the game keeps the progress; this tab plays without saving');
      read(held, function (error) {
        if (error) {
          console.error('rescue-line: cannot read the saved progress: ' + errorText(error) + '; it is left as it is');
          if (Module.setStatus) {
            Module.setStatus('The game stopped before it began: the saved progress could not be read (' +
                             errorText(error) + '). It is left as it is: reload to try again.');
          }
          return;
        }
        // The lock may have come meanwhile, its own read done.
        storage.held = storage.held || held;
        start();
      });
    }, function () {
      read(true, function (error) {
        if (error) {
          console.error('rescue-line: cannot read the saved progress: ' + errorText(error) + '; this tab goes on without saving');
          return;
        }
        storage.held = true;
        console.log('The other tab has closed; this tab keeps the progress');
      });
    });
  };
})();
