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
  var eventLog = /\.jsonl$/;  // the analytics and social reports: only ever appended to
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

  // The lines this tab appended to an event log (a file the game only appends to) since it read
  // or stored it: all of it when the file is not the one it read.
  function appendedLines(path) {
    var was = storage.known[path];
    var local = FS.readFile(path);
    if (was && was.node === FS.lookupPath(path).node && local.length >= was.size) return local.subarray(was.size);
    return local;
  }

  // Reads every stored entry into the folder. An entry that cannot be made a file is kept: the
  // tab that may write moves it aside to "<name>.damaged-N" (so the game starts afresh beside
  // it, as the desktop does with a damaged file); any other tab leaves it where it is. A tab that
  // takes the storage over (`takeover`) keeps the events it logged while it waited: they go after
  // the stored ones, to be stored with the next write.
  function read(mayWrite, done, takeover) {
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
              var logged = takeover && eventLog.test(path) && FS.analyzePath(path).exists && changed(path)
                ? appendedLines(path) : null;
              FS.writeFile(path, bytesOf(entry));
              var time = new Date(entry.timestamp).getTime();
              if (!isNaN(time)) FS.utime(path, time, time);
              storage.known[path] = signature(path);
              if (logged && logged.length) {
                var joined = new Uint8Array(bytesOf(entry).length + logged.length);
                joined.set(bytesOf(entry));
                joined.set(logged, bytesOf(entry).length);
                FS.writeFile(path, joined);
                // Changed, so the next write stores it; what follows the stored part is this tab's.
                storage.known[path] = { node: FS.lookupPath(path).node, time: NaN, size: bytesOf(entry).length };
              }
            }
          });
        } catch (e) {
          return done(e);
        }
        if (!damaged.length) return done(null);
        if (!mayWrite) {
          damaged.forEach(function (d) {
            console.log(d[0] + ': the stored file cannot be read (' + d[1] + '); it is left for the tab that keeps the progress');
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
        console.log(m[0] + ': the stored file cannot be read (' + m[2] + '); it is kept as ' + m[1]);
      });
      done(null);
    };
  }

  // Stores the files this tab changed since it read or stored them; only the tab holding the
  // lock does, once it has made sure it still holds it.
  function write(done) {
    if (!storage.held) return done(null);
    stillHeld(function (held) {
      if (held) writeChanged(done);
      else done(null);
    });
  }

  function writeChanged(done) {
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

  // Whether this tab still holds the lock, asked before each write: `held(true)` or
  // `held(false)`. A Web Lock is held for as long as the tab lives; the lease below is checked.
  var stillHeld = function (held) { held(true); };

  // Asks for the lock between the site's tabs. `answer(true)` once this tab holds it, or
  // `answer(false)` when another tab does, and then `later()` once that tab has let it go;
  // `lost()` when a lease this tab held ran out and another tab took it.
  function takeLock(answer, later, lost) {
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
    leaseLock(answer, later, lost);
  }

  // Where the Web Locks API is missing (a page served over plain http to another device), the
  // tabs share a lease kept in IndexedDB: a record naming the tab that holds it and until when.
  // Taking or renewing it is one read-and-write transaction, which the browser runs one at a
  // time for all the site's tabs, so two tabs opened at the same moment cannot both take it. The
  // holder renews it every second and before each write; a waiting tab asks as often, and takes
  // a lease that is free or has run out. A holder that stopped renewing (frozen, or throttled in
  // the background) while another tab took its lease learns so at its next renewal, before it
  // writes anything. A browser without IndexedDB has no storage to share either.
  var leaseMs = 5000;
  var renewMs = 1000;
  var tabId = Date.now().toString(36) + '-' + Math.random().toString(36).slice(2);

  function leaseDatabase(done) {
    var open;
    try {
      open = indexedDB.open(lockName + '-lease', 1);
    } catch (e) {
      return done(e);
    }
    open.onupgradeneeded = function () { open.result.createObjectStore('lease'); };
    open.onsuccess = function () { done(null, open.result); };
    open.onerror = function () { done(open.error || new Error('the lease cannot be opened')); };
  }

  // Takes the lease, or renews it when it is this tab's: `done(error, held)`.
  function claimLease(db, done) {
    var held = false;
    var transaction;
    try {
      transaction = db.transaction(['lease'], 'readwrite');
      var leases = transaction.objectStore('lease');
      var got = leases.get(lockName);
      got.onsuccess = function () {
        var now = Date.now();
        var lease = got.result;
        if (lease && lease.owner !== tabId && lease.until > now) return;
        leases.put({ owner: tabId, until: now + leaseMs }, lockName);
        held = true;
      };
    } catch (e) {
      return done(e);
    }
    transaction.oncomplete = function () { done(null, held); };
    transaction.onabort = function () { done(transaction.error || new Error('the lease was not renewed')); };
  }

  function leaseLock(answer, later, lost) {
    if (typeof indexedDB === 'undefined') return answer(true);
    leaseDatabase(function (error, db) {
      if (error) {
        console.log('rescue-line: the tabs cannot share a lease (' + errorText(error) + '); this tab keeps the progress');
        return answer(true);
      }
      var holding = null;  // not known before the first answer
      var settle = function (held) {
        if (holding === held) return;
        var first = holding === null;
        holding = held;
        if (first) answer(held);
        else if (held) later();
        else lost();
      };
      var round = function () {
        claimLease(db, function (error, held) {
          // A renewal that failed changes nothing: the next one decides.
          if (!error) settle(held);
          else if (holding === null) settle(false);
          setTimeout(round, renewMs);
        });
      };
      stillHeld = function (done) {
        claimLease(db, function (error, held) {
          if (error || !held) {
            if (!error) settle(false);
            return done(false);
          }
          done(true);
        });
      };
      // A tab that closes lets the lease go at once, where the browser lets it finish.
      window.addEventListener('pagehide', function () {
        if (!holding) return;
        try {
          var leases = db.transaction(['lease'], 'readwrite').objectStore('lease');
          var got = leases.get(lockName);
          got.onsuccess = function () {
            if (got.result && got.result.owner === tabId) leases.delete(lockName);
          };
        } catch (e) { /* the lease runs out by itself */ }
      });
      round();
    });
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
      }, true);
    }, function () {
      storage.held = false;
      console.log('Another tab of the game took the progress over; this tab plays without saving');
    });
  };
})();
