// The browser build on a phone, in headless chromium: a touch screen in portrait at two device
// pixels per page pixel. It boots, keeps time by the real clock, takes taps and swipes, saves
// when hidden, wins level 1 from its recorded script while a second tab, which saves nothing and
// says so, waits to take the progress over, keeps the progress across a reload, starts from
// nothing once the storage is cleared, starts again once a lost WebGL context is back, and plays
// offline from its service worker once the server is gone, and a next build's worker waits for
// the next load; a desktop mouse drag starts a level too. A damaged stored record is kept aside,
// and a storage that cannot be read starts no game. The page's loading screen and the boot
// scene's are pictured on either side of the hand-over and measured alike. Without Web Locks,
// two tabs opened at once get one writer, and a frozen holder loses the lease to the other tab,
// which keeps the events it logged while it waited. The page's render-scale rules run on figures
// of the test's own, and slow frames lower the scale the page picked. Every wait is for the game's own signals (log lines, its
// frame counter), with a deadline; a failure says what was awaited and shows the page's last log
// lines.
//   node web/test/browser.mjs [site dir, default build/web/site]
// Prints the browser figures of bench/README.md as "figure:" lines; with RL_NATIVE_GAME set to
// the desktop executable, also the native frame time on the same script, for the ratio.
import { execFileSync, spawn } from 'node:child_process';
import { createHash } from 'node:crypto';
import { cpSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import vm from 'node:vm';
import { brotliCompressSync, gzipSync } from 'node:zlib';
import { chromium } from 'playwright-core';
import { renderScalePatterns, renderScaleStarts } from './render-scale-cases.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const site = resolve(process.argv[2] ?? 'build/web/site');
const winningScript = resolve(here, '../../tests/levels/AccidentLevel1.win.json');
for (const file of [join(site, 'index.html'), join(site, 'sw.js'), join(site, 'render-scale.js'), winningScript]) {
  if (!existsSync(file)) {
    console.error(`browser test: ${file} is missing (scripts/web build makes the page)`);
    process.exit(2);
  }
}
// Deadlines, not sleeps: generous, since software WebGL on a loaded machine may draw only a few
// frames a second. SLOW=3 multiplies them all.
const slow = Number(process.env.SLOW ?? 1) || 1;
const nativeGame = process.env.RL_NATIVE_GAME;
const seconds = (s) => s * 1000 * slow;

/// Our own server as a separate process, so the offline check can stop it for real: serving
/// `root` (the build), on `port` (0 takes a free one). `sent` collects what it answered: {path,
/// status, bytes} (the bytes of the body as it travelled).
async function startServer({ root = site, port = 0 } = {}) {
  const child = spawn(process.execPath, [join(here, '..', 'server.mjs'), '--root', root, '--port', String(port), '--log'], {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  const sent = [];
  const url = await new Promise((ok, fail) => {
    let text = '';
    child.stdout.on('data', (chunk) => {
      text += chunk;
      let end;
      while ((end = text.indexOf('\n')) >= 0) {
        const line = text.slice(0, end);
        text = text.slice(end + 1);
        const served = /^serving (\S+)/.exec(line);
        if (served) ok(served[1]);
        const answer = /^sent (\S+) (\d+) (\d+)$/.exec(line);
        if (answer) sent.push({ path: answer[1], status: Number(answer[2]), bytes: Number(answer[3]) });
      }
    });
    child.once('exit', (code) => fail(new Error(`the server stopped at once (exit ${code})`)));
  });
  return {
    url,
    sent,
    /// Bytes of the bodies sent since the `from`-th answer, but those of `except` paths.
    bytesSince: (from, except = []) => sent.slice(from).filter((s) => !except.includes(s.path)).reduce((sum, s) => sum + s.bytes, 0),
    stop: () => new Promise((ok) => {
      if (child.exitCode !== null) return ok();
      child.once('exit', ok);
      child.kill();
    }),
  };
}

/// The page's render-scale rules, as served.
function renderScaleRules() {
  const context = vm.createContext({});
  vm.runInContext(readFileSync(join(site, 'render-scale.js'), 'utf8'), context);
  return context.RescueLineRenderScale;
}

/// The rules fed frames `ms(scale, time)` apart for `seconds`; returns each change as
/// [seconds, scale].
function renderScaleChanges(devicePixelRatio, seconds, ms) {
  const picker = new (renderScaleRules().Picker)(devicePixelRatio);
  const changes = [];
  for (let time = 0; time < seconds * 1000;) {
    time += ms(picker.scale, time);
    const change = picker.frame(time);
    if (change) changes.push([time / 1000, change.scale]);
  }
  return changes;
}

/// What the service worker keeps, as the build listed it in sw.js, and their size as they travel
/// (the brotli copy where the build made one): the goal a first visit's download is held to.
function keptFiles() {
  const list = JSON.parse(/const kept = (\[[^\]]*\]);/.exec(readFileSync(join(site, 'sw.js'), 'utf8'))[1]);
  const files = list.map((f) => (f === './' ? 'index.html' : f));
  const bytes = [...new Set(files)].reduce((sum, f) => {
    const packed = join(site, `${f}.br`);
    return sum + readFileSync(existsSync(packed) ? packed : join(site, f)).length;
  }, 0);
  return { files, bytes };
}

/// A copy of the build as the next one would be: its page marked, its service worker with a
/// version of its own and the page's new hash, every other file as it was (its time too, so the
/// server's revalidation answers it unchanged). Returns the folder, to be removed by the caller.
function nextBuild() {
  const dir = mkdtempSync(join(tmpdir(), 'rescue-line-next-build-'));
  cpSync(site, dir, { recursive: true, preserveTimestamps: true });
  const rewrite = (file, change) => {
    const path = join(dir, file);
    const data = Buffer.from(change(readFileSync(path, 'utf8')));
    writeFileSync(path, data);
    if (existsSync(`${path}.br`)) writeFileSync(`${path}.br`, brotliCompressSync(data));
    if (existsSync(`${path}.gz`)) writeFileSync(`${path}.gz`, gzipSync(data));
  };
  const hashOf = (file) => createHash('sha256').update(readFileSync(join(dir, file))).digest('hex').slice(0, 16);
  const pageHash = hashOf('index.html');
  rewrite('index.html', (page) => page.replace('<head>', '<head>\n<meta name="rl-build" content="next">'));
  rewrite('sw.js', (worker) => worker.replace(/const version = '([^']*)'/, (_, v) => `const version = '${v}-next'`)
    .replaceAll(`"${pageHash}"`, `"${hashOf('index.html')}"`));
  return dir;
}

/// Runs in a page: the loading screen's marks in a PNG picture (base64), as shares of its width
/// and height: the background's colour near the corners, and the boxes of the title's and the
/// bar's text's white pixels and of the bar's two colours.
async function measureLoadingScreen(base64) {
  const bitmap = await createImageBitmap(await (await fetch(`data:image/png;base64,${base64}`)).blob());
  const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
  const draw = canvas.getContext('2d');
  draw.drawImage(bitmap, 0, 0);
  const { data, width, height } = draw.getImageData(0, 0, bitmap.width, bitmap.height);
  const pixel = (x, y) => Array.from(data.subarray((y * width + x) * 4, (y * width + x) * 4 + 3));
  const near = (p, c, d) => p.every((v, i) => Math.abs(v - c[i]) <= d);
  const box = (test, top, bottom) => {
    let found = null;
    for (let y = Math.floor(top * height); y < bottom * height; y++) {
      for (let x = 0; x < width; x++) {
        if (!test(pixel(x, y))) continue;
        found ??= { left: x, right: x, top: y, bottom: y };
        found = { left: Math.min(found.left, x), right: Math.max(found.right, x), top: found.top, bottom: y };
      }
    }
    return found && { left: found.left / width, right: (found.right + 1) / width, top: found.top / height, bottom: (found.bottom + 1) / height };
  };
  const white = (p) => p.every((v) => v > 200);
  const bar = (p) => near(p, [0x1b, 0x4f, 0x8a], 40) || near(p, [0xff, 0xd2, 0x3f], 40);
  return {
    corners: [[0.05, 0.05], [0.95, 0.05], [0.05, 0.95], [0.95, 0.95]].map(([x, y]) => pixel(Math.floor(x * width), Math.floor(y * height))),
    title: box(white, 0.25, 0.5),
    bar: box(bar, 0.5, 0.64),
    text: box(white, 0.62, 0.8),
  };
}

/// What differs between the page's loading screen and the boot scene's, beyond what may: the
/// text under the bar says another thing, centred on the same place.
function compareLoadingScreens(page, boot) {
  const problems = [];
  const sky = [0x2e, 0x86, 0xde];
  [page, boot].forEach((screen, n) => screen.corners.forEach((c) => {
    if (c.some((v, i) => Math.abs(v - sky[i]) > 8)) problems.push(`${n ? 'boot scene' : 'page'}: a corner is ${c}, not the sky blue`);
  }));
  const widest = { title: 0, bar: 0, text: 0 };
  const within = (what, a, b, sides, tolerance) => {
    if (!a || !b) return problems.push(`no ${what} on the ${a ? 'boot scene' : 'page'}`);
    for (const side of sides) {
      const d = Math.abs(a[side] - b[side]);
      widest[what] = Math.max(widest[what], d);
      if (d > tolerance) problems.push(`the ${what}'s ${side} moved by ${(d * 100).toFixed(1)} %`);
    }
  };
  within('title', page.title, boot.title, ['left', 'right', 'top', 'bottom'], 0.01);
  within('bar', page.bar, boot.bar, ['left', 'right', 'top', 'bottom'], 0.006);
  const centre = (b) => b && { x: (b.left + b.right) / 2, y: (b.top + b.bottom) / 2 };
  within('text', centre(page.text), centre(boot.text), ['x', 'y'], 0.015);
  const summary = Object.entries(widest).map(([what, d]) => `${what} within ${(d * 100).toFixed(1)} %`).join(', ');
  return { problems, summary };
}

/// The scale in the last "Render scale S (why)" line.
const loggedRenderScale = (lines) => Number(/^Render scale ([\d.]+)/.exec(lines.findLast((l) => l.startsWith('Render scale ')))?.[1]);

let passed = 0;
let failed = 0;
const errors = [];  // every page's errors, for the last check

/// A page and the log lines it printed, with waits that end on a line or a deadline.
class GamePage {
  /// `faultsExpected`: the page is fed damaged storage, about which it warns by design, so only
  /// its page errors count against it, not its console's warnings and errors.
  constructor(page, name, { faultsExpected = false } = {}) {
    this.page = page;
    this.name = name;
    this.lines = [];
    this.listeners = new Set();
    const add = (text) => {
      this.lines.push(text);
      if (text.startsWith('page error') || text.startsWith('rescue-line:')) errors.push(`${name}: ${text}`);
      for (const listener of this.listeners) listener();
    };
    page.on('console', (m) => {
      add(m.text());
      // The console stays clean: a warning or an error of the page's is a fault. The software
      // GL's notes on its own copies of the canvas are the browser's, not the page's, and the
      // note on a service worker kept out is the test's.
      const ours = !/GL Driver Message|Service Worker registration blocked by Playwright/.test(m.text());
      if (ours && !faultsExpected && (m.type() === 'warning' || m.type() === 'error')) errors.push(`${name}: ${m.type()}: ${m.text()}`);
    });
    page.on('pageerror', (e) => add(`page error: ${e.message}`));
  }

  /// Resolves with the index of the first line from `from` on that equals `text` (or starts
  /// with it, when `prefix`); throws naming the line once `ms` have passed.
  waitForLine(text, { from = 0, ms = seconds(60), prefix = false } = {}) {
    const find = () => {
      for (let i = from; i < this.lines.length; i++) {
        if (prefix ? this.lines[i].startsWith(text) : this.lines[i] === text) return i;
      }
      return -1;
    };
    return new Promise((ok, fail) => {
      const done = (at) => {
        clearTimeout(timer);
        this.listeners.delete(listener);
        at >= 0 ? ok(at) : fail(new Error(`no log line "${text}" within ${ms / 1000} s`));
      };
      const listener = () => {
        const at = find();
        if (at >= 0) done(at);
      };
      const timer = setTimeout(() => done(find()), ms);
      this.listeners.add(listener);
      listener();
    });
  }

  frames() {
    return this.page.evaluate(() => (window.Module && Module._RescueLineFrameCount ? Module._RescueLineFrameCount() : 0));
  }

  async waitForFrames(count, ms = seconds(60)) {
    try {
      await this.page.waitForFunction((n) => window.Module && Module._RescueLineFrameCount && Module._RescueLineFrameCount() >= n, count, { timeout: ms });
    } catch {
      throw new Error(`the frame counter did not reach ${count} within ${ms / 1000} s (it shows ${await this.frames()})`);
    }
  }

  visibleTexts() {
    return this.page.evaluate(() => (window.Module && Module.ccall ? Module.ccall('RescueLineVisibleTexts', 'string', [], []) : ''));
  }

  async waitForText(text, ms = seconds(30)) {
    try {
      await this.page.waitForFunction((t) => window.Module && Module.ccall && Module.ccall('RescueLineVisibleTexts', 'string', [], []).split('\n').includes(t), text, { timeout: ms });
    } catch {
      throw new Error(`no visible text "${text}" within ${ms / 1000} s (visible: ${(await this.visibleTexts()).split('\n').join(' | ')})`);
    }
  }

  /// Until the last save has been written to IndexedDB.
  async waitForStorage(ms = seconds(20)) {
    await this.page.waitForFunction(() => !Module.rlSync || (!Module.rlSync.busy && !Module.rlSync.again), null, { timeout: ms });
  }

  /// The stored entry of the data folder's file `name` in IndexedDB, its contents as an array of
  /// bytes (null when they are not bytes), or null when there is none.
  storedEntry(name) {
    return this.page.evaluate((key) => new Promise((done, fail) => {
      const open = indexedDB.open('/rescue-line-data');
      open.onerror = () => fail(new Error(`IndexedDB: ${open.error}`));
      open.onsuccess = () => {
        const get = open.result.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA').get(key);
        get.onerror = () => fail(new Error(`IndexedDB: ${get.error}`));
        get.onsuccess = () => {
          const entry = get.result;
          open.result.close();
          if (!entry) return done(null);
          const bytes = ArrayBuffer.isView(entry.contents) ? Array.from(new Uint8Array(entry.contents.buffer, entry.contents.byteOffset, entry.contents.byteLength)) : null;
          done({ mode: entry.mode, contents: bytes });
        };
      };
    }), `/rescue-line-data/${name}`);
  }

  /// Stores `entry` ({mode, contents: bytes or anything else}) as the data folder's file `name`.
  storeEntry(name, entry) {
    return this.page.evaluate(([key, value]) => new Promise((done, fail) => {
      const open = indexedDB.open('/rescue-line-data');
      open.onerror = () => fail(new Error(`IndexedDB: ${open.error}`));
      open.onsuccess = () => {
        const stored = { timestamp: new Date(), mode: value.mode };
        if (Array.isArray(value.contents)) stored.contents = new Uint8Array(value.contents);
        else if (value.contents !== undefined) stored.contents = value.contents;
        const transaction = open.result.transaction('FILE_DATA', 'readwrite');
        transaction.objectStore('FILE_DATA').put(stored, key);
        transaction.oncomplete = () => { open.result.close(); done(); };
        transaction.onerror = () => fail(new Error(`IndexedDB: ${transaction.error}`));
      };
    }), [`/rescue-line-data/${name}`, entry]);
  }

  /// The level the stored progress file names (its `currentLevel`, at byte 169), or null.
  async storedLevel() {
    const entry = await this.storedEntry('appdata.save');
    if (!entry?.contents || entry.contents.length !== 174) return null;
    return new DataView(Uint8Array.from(entry.contents).buffer).getInt32(169, true);
  }

  /// settings.json as the page stored it in IndexedDB (the data folder's mount), or null.
  storedSettings() {
    return this.page.evaluate(() => new Promise((done) => {
      const open = indexedDB.open('/rescue-line-data');
      open.onerror = () => done(null);
      open.onsuccess = () => {
        try {
          const get = open.result.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA').get('/rescue-line-data/settings.json');
          get.onerror = () => done(null);
          get.onsuccess = () => done(get.result ? JSON.parse(new TextDecoder().decode(get.result.contents)) : null);
        } catch {
          done(null);
        }
      };
    }));
  }

  /// The settings panel's sound switch: 200 canvas units above the centre of a canvas laid out
  /// for 1080 x 1920.
  async tapSoundSwitch() {
    const box = await this.page.locator('#canvas').boundingBox();
    const unit = Math.sqrt((box.width / 1080) * (box.height / 1920));
    await this.page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2 - 200 * unit);
    await this.waitForFrames((await this.frames()) + 2);
    await this.waitForStorage();
  }

  /// The round settings button at the top right, about 60 pixels in from the corner of the
  /// 540 x 960 reference screen; taps reach it only when touches arrive with y flipped to the
  /// game's y-up pixels.
  async tapSettingsButton() {
    const from = this.lines.length;
    const box = await this.page.locator('#canvas').boundingBox();
    const scale = box.width / 540;
    await this.page.touchscreen.tap(box.x + box.width - 60 * scale, box.y + 64 * scale);
    await this.waitForLine('SettingButtonMenu', { from, ms: seconds(20) });
    return from;
  }

  gameSeconds() {
    return this.page.evaluate(() => Module._RescueLineGameSeconds());
  }

  /// Until `count` of the page's animation frames have passed (the game's own may be held).
  animationFrames(count) {
    return this.page.evaluate((n) => new Promise((ok) => {
      const next = () => (n-- > 0 ? requestAnimationFrame(next) : ok());
      next();
    }), count);
  }

  /// Checks that the page holds the game behind `screen` (#cover or #turn): frames go by and
  /// no game time passes.
  async expectHeld(screen) {
    await this.page.waitForSelector(screen, { state: 'visible', timeout: seconds(10) });
    const frames = await this.frames();
    const time = await this.gameSeconds();
    await this.animationFrames(20);
    const [framesAfter, timeAfter] = [await this.frames(), await this.gameSeconds()];
    if (framesAfter !== frames || timeAfter !== time) throw new Error(`behind ${screen} the game ran on: frames ${frames} -> ${framesAfter}, ${time} -> ${timeAfter} s`);
    return time;
  }

  /// Taps the "Tap to go on" cover; the game goes on from where it stood: the game time its
  /// first frames add is a frame's real length or two, not the time it was held (which the
  /// engine would cap at a third of a second). Returns that time.
  async goOn() {
    const box = await this.page.locator('#cover').boundingBox();
    await this.page.evaluate(() => {
      const frames = Module._RescueLineFrameCount();
      const time = Module._RescueLineGameSeconds();
      const since = performance.now();
      window.rlWentOn = new Promise((ok) => {
        const watch = () => (Module._RescueLineFrameCount() > frames
          ? ok({ added: Module._RescueLineGameSeconds() - time, real: (performance.now() - since) / 1000 })
          : requestAnimationFrame(watch));
        requestAnimationFrame(watch);
      });
    });
    await this.page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    await this.page.waitForSelector('#cover', { state: 'hidden', timeout: seconds(10) });
    const { added, real } = await this.page.evaluate(() => window.rlWentOn);
    // On a loaded machine the first frame may itself come a third of a second late; only game
    // time beyond the real wait since the cover was tapped is time the hold let through.
    if (!(added < 0.33 || added <= real + 0.05)) throw new Error(`the first frames after the hold added ${added} s of game time in ${real.toFixed(3)} s of real time`);
    return added;
  }

  /// The browser's switch of tabs cannot be made headless, so the page is told it is hidden.
  setHidden(hidden) {
    return this.page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
  }

  report(lines = 25) {
    console.log(`  last lines of the ${this.name} page:\n    ${this.lines.slice(-lines).join('\n    ')}`);
  }

  /// One named check: an exception or a false result fails it, with the reason and the log.
  async check(name, body) {
    try {
      const result = await body();
      if (result === false) throw new Error('the condition was false');
      passed++;
      console.log(`ok   ${name}${typeof result === 'string' ? ` (${result})` : ''}`);
      return true;
    } catch (error) {
      failed++;
      console.log(`FAIL ${name}: ${error.message}`);
      this.report();
      return false;
    }
  }
}

const executablePath = process.env.CHROMIUM ?? execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
// Chromium refuses to start as root without its sandbox off; playwright turns it off anyway.
const browser = await chromium.launch({
  executablePath,
  headless: true,
  args: ['--disable-background-networking', '--disable-component-update', '--no-first-run', '--disable-sync'],
});
let server = await startServer();
const phone = {
  // The input script's own screen in device pixels (540 x 960): the replay bends the line by
  // the pixels it was recorded with, and software WebGL draws it fast enough to finish.
  viewport: { width: 270, height: 480 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
};

try {
  const context = await browser.newContext(phone);
  const cdp = async (page) => {
    const session = await context.newCDPSession(page);
    await session.send('Network.enable');
    return session;
  };

  // ---- First visit: boot, clock, input, saves.
  let game = new GamePage(await context.newPage(), 'phone');
  const network = await cdp(game.page);
  let downloaded = 0;
  network.on('Network.loadingFinished', (e) => { downloaded += e.encodedDataLength; });
  const navigated = Date.now();
  const firstAnswer = server.sent.length;
  await game.page.goto(server.url);
  await game.check('the page boots: "CAN BE LOADED", then the first save', async () => {
    await game.waitForLine('Random seed ', { prefix: true });
    const started = Date.now();
    const loaded = await game.waitForLine('CAN BE LOADED');
    const saved = await game.waitForLine('Game Saved', { from: loaded });
    const home = Date.now();
    await game.waitForLine('No game saved!');
    console.log(`figure: download ${(downloaded / 1e6).toFixed(2)} MB as sent (compressed) on the first visit`);
    console.log(`figure: navigation to the game's start ${((started - navigated) / 1000).toFixed(1)} s (everything downloaded and set up; its first frame follows)`);
    console.log(`figure: navigation to the game's home screen ${((home - navigated) / 1000).toFixed(1)} s (the boot scene holds at least 2 s)`);
    return `lines ${loaded}, ${saved}`;
  });
  await game.check('a first visit downloads each file once: at most 1.1 times what the kept files weigh compressed', async () => {
    // The service worker, registered once the game runs, has kept every file.
    await game.page.evaluate(() => navigator.serviceWorker.ready);
    const kept = keptFiles();
    await game.page.waitForFunction(async (count) => {
      const names = await caches.keys();
      const cache = names.length ? await caches.open(names.find((n) => n.startsWith('rescue-line-'))) : null;
      return cache && (await cache.keys()).length >= count;
    }, kept.files.length, { timeout: seconds(30), polling: 200 });
    const bytes = server.bytesSince(firstAnswer);
    console.log(`figure: first visit ${bytes} bytes sent by the server against ${kept.bytes} of kept files compressed`);
    if (bytes > 1.1 * kept.bytes) throw new Error(`${bytes} bytes sent, the files weigh ${kept.bytes}: ${JSON.stringify(server.sent.slice(firstAnswer))}`);
    return `${bytes} of ${kept.bytes} bytes`;
  });
  await game.check('the render scale starts at 1 at pixel ratio 2; slow frames lower it, and the frame draws at it', async () => {
    const first = await game.waitForLine('Render scale ', { prefix: true });
    if (game.lines[first] !== 'Render scale 1 (device pixel ratio 2)') throw new Error(`the page began with "${game.lines[first]}"`);
    // Every animation frame held 80 ms on the page's thread, until the page steps the scale down.
    await game.page.evaluate(() => {
      window.rlSlowFrames = true;
      const hold = () => {
        const start = performance.now();
        while (performance.now() - start < 80) { /* the slow frame */ }
        if (window.rlSlowFrames) requestAnimationFrame(hold);
      };
      requestAnimationFrame(hold);
    });
    let lowered;
    try {
      lowered = await game.waitForLine('Render scale 0.', { from: first + 1, prefix: true, ms: seconds(30) });
    } finally {
      await game.page.evaluate(() => { window.rlSlowFrames = false; });
    }
    const used = await game.page.evaluate(() => Module._RescueLineRenderScale());
    const logged = loggedRenderScale(game.lines);
    if (Math.abs(used - logged) > 1e-3) throw new Error(`the page logged ${logged}, the frame draws at ${used}`);
    // The whole frame is drawn smaller, for the browser to stretch over the canvas.
    await game.waitForFrames((await game.frames()) + 2);
    const width = await game.page.evaluate(() => Module.canvas.width);
    if (width !== Math.round(270 * 2 * used)) throw new Error(`at scale ${used} the drawing buffer is ${width} pixels wide`);
    return game.lines[lowered];
  });
  await game.check('the render-scale rules: pixel ratio, slow and on-time frames, a step down that does not help, stalls, a scale held only below 1', async () => {
    const starts = renderScaleStarts;
    for (const [ratio, scale] of starts) {
      const start = renderScaleRules().startScale(ratio);
      if (start !== scale) throw new Error(`pixel ratio ${ratio} starts at ${start}, not ${scale}`);
      const changes = renderScaleChanges(ratio, 10, () => 1000 / 60);
      if (changes.length) throw new Error(`at pixel ratio ${ratio} steady 60 Hz frames changed the scale: ${JSON.stringify(changes)}`);
    }
    const cases = renderScalePatterns;
    for (const [what, ratio, length, ms, scales] of cases) {
      const changes = renderScaleChanges(ratio, length, ms);
      const got = changes.map((c) => c[1]);
      if (JSON.stringify(got) !== JSON.stringify(scales)) throw new Error(`${what}: stepped through ${JSON.stringify(got)}, not ${JSON.stringify(scales)}`);
      const gaps = changes.map((c, i) => c[0] - (i ? changes[i - 1][0] : 0));
      if (gaps.some((g) => g < 1.99)) throw new Error(`${what}: changes at ${changes.map((c) => c[0].toFixed(2)).join(', ')} s`);
      if (what.startsWith('on time only below 1')) {
        const waits = gaps.filter((g, i) => got[i] === 1);
        if (!waits.every((w, i) => i === 0 || w > 1.8 * waits[i - 1])) throw new Error(`${what}: raised after ${waits.map((w) => w.toFixed(1)).join(', ')} s`);
      }
    }
    return `${cases.length} frame patterns, ${starts.length} pixel ratios`;
  });
  await game.check('the files come compressed, with their types and revalidation', async () => {
    const response = await game.page.evaluate(async () => {
      const r = await fetch('index.wasm', { cache: 'no-store' });
      return { type: r.headers.get('content-type'), cache: r.headers.get('cache-control') };
    });
    const head = await fetch(`${server.url}index.wasm`, { headers: { 'Accept-Encoding': 'br, gzip' } });
    const gzip = await fetch(`${server.url}index.js`, { headers: { 'Accept-Encoding': 'gzip' } });
    const ok = response.type === 'application/wasm' && response.cache === 'no-cache' &&
      head.headers.get('content-encoding') === 'br' && gzip.headers.get('content-encoding') === 'gzip' &&
      gzip.headers.get('content-type').startsWith('text/javascript');
    return ok ? 'wasm as brotli, js as gzip' : false;
  });
  await game.check('the loading indicator is gone once the game runs', async () =>
    game.page.locator('#status').isHidden());
  await game.check('frames advance', async () => {
    const before = await game.frames();
    await game.waitForFrames(before + 10);
    return `${before} -> ${await game.frames()}`;
  });
  await game.check('the drawing buffer is in device pixels, times the render scale', async () => {
    const [width, height, scale] = await game.page.evaluate(() => [Module.canvas.width, Module.canvas.height, Module._RescueLineRenderScale()]);
    return width === Math.round(540 * scale) && height === Math.round(960 * scale) ? `${width}x${height} at ${scale}` : false;
  });
  await game.check('frames are timed by the real clock, a stall capped at a third of a second', async () => {
    const frameSeconds = await game.page.evaluate(() => new Promise((ok) => {
      // The page's thread held for 0.7 s: the next frame lasted that long in real time, and the
      // home screen runs at a time scale of 1.
      const start = performance.now();
      while (performance.now() - start < 700) { /* the stall */ }
      const stalledAt = Module._RescueLineFrameCount();
      const wait = () => (Module._RescueLineFrameCount() > stalledAt ? ok(Module._RescueLineFrameSeconds()) : requestAnimationFrame(wait));
      requestAnimationFrame(wait);
    }));
    if (Math.abs(frameSeconds - 1 / 3) > 1e-3) throw new Error(`the frame after the stall counted ${frameSeconds} s`);
    return `${frameSeconds.toFixed(3)} s`;
  });

  await game.check('a tap on the round button at the top right presses it, and only it', async () => {
    const from = await game.tapSettingsButton();
    // The button's press is the button's alone: it does not start the level behind the panel.
    await game.waitForFrames((await game.frames()) + 5);
    if (game.lines.slice(from).some((l) => l.startsWith('EventLogger.level_start='))) throw new Error('the press started the level');
  });
  await game.check("the settings panel's sound switch turns sound off, and the file is stored", async () => {
    await game.tapSoundSwitch();
    const stored = await game.storedSettings();
    if (stored?.sound !== false) throw new Error(`settings.json holds ${JSON.stringify(stored)}`);
  });
  await game.check('hiding the page saves at once; showing it counts a new session', async () => {
    const saves = game.lines.filter((l) => l === 'Game Saved').length;
    await game.setHidden(true);
    await game.waitForStorage();
    await game.setHidden(false);
    await game.waitForLine('EventLogger.session_count=2', { ms: seconds(20) });
    return game.lines.filter((l) => l === 'Game Saved').length === saves + 1;
  });
  await game.check('shown again, the game holds behind "Tap to go on" until a touch, and no game time passed', async () => {
    await game.expectHeld('#cover');
    if ((await game.page.locator('#cover').textContent()) !== 'Tap to go on') throw new Error('the cover says something else');
    return `${(await game.goOn()).toFixed(3)} s of game time in the first frames after the touch`;
  });
  await game.check('a lost focus (a shade or a call over the page) holds the game too, and counts no session', async () => {
    const sessions = game.lines.filter((l) => l.startsWith('EventLogger.session_count=')).length;
    await game.page.evaluate(() => window.dispatchEvent(new Event('blur')));
    await game.expectHeld('#cover');
    await game.page.evaluate(() => window.dispatchEvent(new Event('focus')));
    await game.expectHeld('#cover');
    await game.goOn();
    const after = game.lines.filter((l) => l.startsWith('EventLogger.session_count=')).length;
    if (after !== sessions) throw new Error(`${after - sessions} sessions counted`);
  });
  await game.check('a phone turned sideways shows "Turn your phone" and holds the game; upright again, the cover', async () => {
    await game.page.setViewportSize({ width: 480, height: 270 });
    await game.expectHeld('#turn');
    if (!(await game.page.locator('#turn').textContent()).includes('Turn your phone')) throw new Error('the screen says something else');
    await game.page.setViewportSize(phone.viewport);
    await game.page.waitForSelector('#turn', { state: 'hidden', timeout: seconds(10) });
    await game.expectHeld('#cover');
    await game.goOn();
  });

  // ---- A second tab of the site, opened while the first plays: it keeps nothing of its own, and
  // is hidden (as a tab left in the background) while the first wins level 1.
  const notice = 'Playing in another tab: progress is kept there';
  const second = new GamePage(await context.newPage(), 'second tab');
  await second.page.goto(server.url);
  await second.check('a second tab plays without saving and says so on screen', async () => {
    await second.waitForLine('Another tab of the game keeps the progress; this tab plays without saving');
    await second.waitForLine('CAN BE LOADED');
    await second.waitForText(notice);
    await second.waitForText('LEVEL 1');
    if (second.lines.includes('Game Saved')) throw new Error('the second tab saved');
    if ((await game.visibleTexts()).split('\n').includes(notice)) throw new Error('the first tab shows the notice too');
  });
  await second.setHidden(true);

  // ---- Level 1 from its recorded winning script, on the script's frame times.
  await game.check('the recorded script wins level 1: "EventLogger.level_complete="', async () => {
    await game.waitForStorage();
    const from = game.lines.length;
    const started = await game.page.evaluate((text) => Module.ccall('RescueLinePlayScript', 'number', ['string'], [text]), readFileSync(winningScript, 'utf8'));
    if (started !== 1) throw new Error('RescueLinePlayScript refused the script');
    const startedAt = Date.now();
    await game.waitForLine('Random seed 0', { from, ms: seconds(10) });
    await game.waitForLine('EventLogger.level_complete=', { from, prefix: true, ms: seconds(600) });
    const frames = await game.frames();
    const browserMs = await game.page.evaluate(() => Module._RescueLineMeanFrameMilliseconds());
    console.log(`figure: the winning replay ran ${frames} frames in ${((Date.now() - startedAt) / 1000).toFixed(1)} s of real time`);
    console.log(`figure: browser frame time ${browserMs.toFixed(2)} ms (mean over those frames)`);
    // The script restarted the game: the frame is drawn at the scale the page picked, or at 1,
    // at which a played script's pixel positions are drawn (its recording screen's).
    const scale = await game.page.evaluate(() => Module._RescueLineRenderScale());
    const picked = loggedRenderScale(game.lines);
    if (Math.abs(scale - picked) > 1e-3 && scale !== 1) throw new Error(`after the restart the renderer draws at ${scale}, the page logged ${picked}`);
    if (nativeGame) {
      // The same level, script and screen, natively and headless, in this same run.
      const data = mkdtempSync(join(tmpdir(), 'rescue-line-bench-'));
      try {
        const out = execFileSync(nativeGame, ['--headless', '--replay', winningScript, '--frames', String(frames), '--data-dir', data], { encoding: 'utf8' });
        const nativeMs = Number(/mean frame time: ([\d.]+) ms/.exec(out)?.[1]);
        console.log(`figure: native frame time ${nativeMs.toFixed(2)} ms (${nativeGame}); browser / native = ${(browserMs / nativeMs).toFixed(2)}`);
      } finally {
        rmSync(data, { recursive: true, force: true });
      }
    }
    await game.waitForStorage();
  });
  await second.check('the second tab, shown again after the win in the first, writes nothing back: the stored level holds', async () => {
    const won = await game.storedLevel();
    if (won !== 2) throw new Error(`after the win the stored progress names level ${won}`);
    const from = second.lines.length;
    await second.setHidden(false);
    await second.waitForLine('EventLogger.session_count=', { from, prefix: true, ms: seconds(20) });
    // Shown again, the game waits behind the page's cover for a touch.
    await second.goOn();
    await second.waitForFrames((await second.frames()) + 5);
    await second.waitForStorage();
    const level = await second.storedLevel();
    if (level !== 2) throw new Error(`the stored progress names level ${level}`);
    await second.waitForText(notice);
    await second.waitForText('LEVEL 1');
  });
  await game.page.close();
  await second.check('once the first tab closes, the second reads the storage again and takes the progress over: LEVEL 2, saved, no notice', async () => {
    await second.waitForLine('The other tab has closed; this tab keeps the progress');
    const taken = await second.waitForLine('/rescue-line-data: this copy now holds the data folder and keeps the progress of level 2', { prefix: true });
    await second.waitForLine('Game Saved', { from: taken });
    await second.waitForText('LEVEL 2');
    if ((await second.visibleTexts()).split('\n').includes(notice)) throw new Error('the notice stayed');
    await second.waitForStorage();
    const level = await second.storedLevel();
    if (level !== 2) throw new Error(`the stored progress names level ${level}`);
    return second.lines[taken];
  });
  await second.page.close();

  // ---- The progress outlives the page; clearing the storage starts again from level 1.
  game = new GamePage(await context.newPage(), 'reloaded phone');
  const secondAnswer = server.sent.length;
  await game.page.goto(server.url);
  await game.check('after a reload the progress is read back: "Game Loaded", the label LEVEL 2', async () => {
    await game.waitForLine('Game Loaded');
    await game.waitForText('LEVEL 2');
  });
  await game.check('a second visit downloads nothing (the worker\'s own update check aside)', async () => {
    const bytes = server.bytesSince(secondAnswer, ['/sw.js']);
    console.log(`figure: second visit ${bytes} bytes sent by the server (sw.js's update check aside)`);
    if (bytes !== 0) throw new Error(`${bytes} bytes: ${JSON.stringify(server.sent.slice(secondAnswer))}`);
  });
  await game.check('the reload kept sound off, and the switch now turns it on', async () => {
    await game.tapSettingsButton();
    if ((await game.storedSettings())?.sound !== false) throw new Error('sound was on after the reload');
    await game.tapSoundSwitch();
    const stored = await game.storedSettings();
    if (stored?.sound !== true) throw new Error(`settings.json holds ${JSON.stringify(stored)}`);
  });
  await game.check('the service worker keeps the game for offline play', async () => {
    await game.page.evaluate(() => navigator.serviceWorker.ready);
    const kept = await game.page.evaluate(async () => {
      const names = await caches.keys();
      const cache = await caches.open(names.find((n) => n.startsWith('rescue-line-')));
      return (await cache.keys()).map((r) => new URL(r.url).pathname);
    });
    return ['/index.wasm', '/index.data', '/index.js', '/'].every((p) => kept.includes(p)) ? `${kept.length} files` : false;
  });
  await game.page.goto('about:blank');
  const storage = await context.newCDPSession(game.page);
  await storage.send('Storage.clearDataForOrigin', { origin: new URL(server.url).origin, storageTypes: 'indexeddb,local_storage' });
  await storage.detach();
  game.lines = [];
  await game.page.goto(server.url);
  await game.check('with the storage cleared the game starts again: "No game saved!", LEVEL 1', async () => {
    await game.waitForLine('No game saved!');
    await game.waitForText('LEVEL 1');
  });
  await game.check('a swipe on the canvas starts the level', async () => {
    const box = await game.page.locator('#canvas').boundingBox();
    const from = game.lines.length;
    const touch = await context.newCDPSession(game.page);
    const y = box.y + box.height * 0.75;
    const point = (x) => [{ x, y, id: 1 }];
    await touch.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(box.x + box.width * 0.3) });
    for (let i = 1; i <= 10; i++) {
      // Each move waits for a frame of the game's, so the drag spans frames as a thumb's does.
      await game.waitForFrames((await game.frames()) + 1);
      await touch.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(box.x + box.width * (0.3 + 0.04 * i)) });
    }
    await touch.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await touch.detach();
    await game.waitForLine('EventLogger.level_start=1', { from, ms: seconds(20) });
  });
  await game.check('a lost WebGL context says so, and once it is back the game starts again from the saved progress', async () => {
    await game.waitForStorage();
    const from = game.lines.length;
    await game.page.evaluate(() => {
      window.rlLoseContext = Module.canvas.getContext('webgl2').getExtension('WEBGL_lose_context');
      rlLoseContext.loseContext();
    });
    await game.page.waitForFunction(() => !document.getElementById('status').hidden && document.getElementById('status-text').textContent === 'Restoring the screen…', null, { timeout: seconds(10) });
    // Only a page that asked for its context back gets it restored.
    await game.page.evaluate(() => rlLoseContext.restoreContext());
    const restarted = await game.waitForLine('Random seed ', { from, prefix: true, ms: seconds(30) });
    await game.waitForLine('Game Loaded', { from: restarted });
    await game.waitForText('LEVEL 1');
    await game.waitForFrames((await game.frames()) + 10);
  });
  await game.waitForStorage();
  await game.page.close();

  // ---- Offline: the server is gone (the browser's offline switch does not reach the worker).
  await server.stop();
  game = new GamePage(await context.newPage(), 'offline phone');
  await game.check('with the server stopped the page still loads and plays from the kept copy', async () => {
    await game.page.goto(server.url);
    await game.waitForLine('CAN BE LOADED');
    await game.waitForLine('Game Loaded');
    await game.waitForText('LEVEL 1');
  });

  // ---- A new build on the same address: its worker waits while the open page plays on with
  // the files it has, and takes over at the next load.
  const next = nextBuild();
  try {
    server = await startServer({ root: next, port: new URL(server.url).port });
    const updateAnswer = server.sent.length;
    const builds = () => game.page.evaluate(async () => ({
      page: document.querySelector('meta[name="rl-build"]')?.content ?? 'first',
      fetched: /name="rl-build"/.test(await (await fetch('index.html')).text()) ? 'next' : 'first',
      caches: (await caches.keys()).filter((n) => n.startsWith('rescue-line-')).length,
    }));
    await game.check('a new build\'s worker waits: the open page keeps its files and plays on', async () => {
      await game.page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
      await game.page.waitForFunction(async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        return registration.waiting !== null && registration.installing === null;
      }, null, { timeout: seconds(60), polling: 200 });
      const seen = await builds();
      if (seen.page !== 'first' || seen.fetched !== 'first' || seen.caches !== 2) throw new Error(`the open page sees ${JSON.stringify(seen)}`);
      await game.waitForFrames((await game.frames()) + 10);
      return JSON.stringify(seen);
    });
    await game.check('reloaded, the page gets the new build, and nothing was fetched twice', async () => {
      const from = game.lines.length;
      await game.page.reload();
      // The page loads once more from the new worker once it has taken over.
      await game.page.waitForFunction(() => document.querySelector('meta[name="rl-build"]')?.content === 'next', null, { timeout: seconds(60) });
      await game.waitForLine('Game Loaded', { from });
      await game.waitForText('LEVEL 1');
      if (!(await game.frames())) throw new Error('the new build did not start');
      const seen = await builds();
      if (seen.fetched !== 'next' || seen.caches !== 1) throw new Error(`the reloaded page sees ${JSON.stringify(seen)}`);
      const answers = server.sent.slice(updateAnswer).filter((a) => a.path !== '/sw.js');
      // Only the changed page travels (under both its names); the worker copies the rest from the
      // copy it replaces.
      const asked = answers.map((a) => `${a.path} ${a.status}`).sort();
      if (JSON.stringify(asked) !== JSON.stringify(['/ 200', '/index.html 200'])) throw new Error(`sent: ${JSON.stringify(answers)}`);
      return asked.join(', ');
    });
  } finally {
    rmSync(next, { recursive: true, force: true });
  }
  await game.page.close();
  await server.stop();
  await context.close();

  // ---- A desktop browser: the mouse drags the same swipe.
  server = await startServer();
  const desktop = await browser.newContext({ viewport: { width: 270, height: 480 } });
  game = new GamePage(await desktop.newPage(), 'desktop');
  await game.page.goto(server.url);
  await game.check('a mouse drag starts the level on a desktop', async () => {
    await game.waitForLine('Game Saved');
    await game.page.mouse.move(80, 360);
    await game.page.mouse.down();
    for (let i = 1; i <= 10; i++) {
      await game.waitForFrames((await game.frames()) + 1);
      await game.page.mouse.move(80 + 11 * i, 360);
    }
    await game.page.mouse.up();
    await game.waitForLine('EventLogger.level_start=1', { ms: seconds(20) });
  });
  await game.check('a wide desktop window shows the game in a portrait frame with bars at the sides', async () => {
    await game.page.setViewportSize({ width: 960, height: 540 });
    const box = await game.page.locator('#canvas').boundingBox();
    const width = (540 * 9) / 16;
    if (Math.abs(box.width - width) > 1 || Math.abs(box.x - (960 - width) / 2) > 1 || box.height !== 540) throw new Error(`the canvas is at ${JSON.stringify(box)}`);
    if (await game.page.locator('#turn').isVisible()) throw new Error('a desktop was asked to turn its screen');
    return `${box.width} x ${box.height} at x ${box.x}`;
  });
  await game.page.close();
  await desktop.close();

  // ---- The storage kept as the desktop keeps its folder: what cannot be read is kept aside,
  // never written over, and a storage that cannot be read at all starts no game.
  // The records are planted from a blank page of the site's own origin (no game running on it);
  // the service worker is kept out so that page comes from the test, not the network.
  const keeping = await browser.newContext({ ...phone, serviceWorkers: 'block' });
  await keeping.route('**/blank', (route) => route.fulfill({ contentType: 'text/html', body: '<!doctype html><title>blank</title><link rel="icon" href="data:,">' }));
  game = new GamePage(await keeping.newPage(), 'damaged storage', { faultsExpected: true });
  await game.page.goto(server.url);
  await game.check('the page asks the browser to keep its storage, and logs the answer', async () => {
    const at = await game.waitForLine('Persistent storage: ', { prefix: true });
    await game.waitForLine('Game Saved');
    await game.waitForStorage();
    return game.lines[at];
  });
  const fresh = await game.storedEntry('appdata.save');
  /// Stores `entry` as the progress file with no game running (on another page of the site),
  /// then starts the game again.
  const restartOn = async (entry) => {
    await game.page.goto(`${server.url}blank`);
    await game.storeEntry('appdata.save', entry);
    game.lines = [];
    await game.page.goto(server.url);
  };
  await game.check('a stored record that is not bytes is kept aside as a damaged copy; the game starts afresh beside it', async () => {
    await restartOn({ mode: fresh.mode, contents: { currentLevel: 5 } });
    await game.waitForLine('/rescue-line-data/appdata.save: the stored file cannot be read (its contents are not bytes); it is kept as /rescue-line-data/appdata.save.damaged-1');
    await game.waitForLine('No game saved!');
    await game.waitForLine('Game Saved');
    await game.waitForStorage();
    const copy = await game.storedEntry('appdata.save.damaged-1');
    if (copy?.mode !== fresh.mode || copy.contents !== null) throw new Error(`the copy holds ${JSON.stringify(copy)}`);
    if ((await game.storedLevel()) !== 1) throw new Error('no fresh record was stored');
  });
  await game.check('a stored record with damaged bytes is kept as the next copy, the first copy left as it was', async () => {
    const damaged = fresh.contents.slice();
    damaged[0] = 0x7f;
    await restartOn({ mode: fresh.mode, contents: damaged });
    const at = await game.waitForLine('/rescue-line-data/appdata.save: offset ', { prefix: true });
    if (!game.lines[at].endsWith('; the file is kept as /rescue-line-data/appdata.save.damaged-2')) throw new Error(game.lines[at]);
    await game.waitForLine('Game Saved', { from: at });
    await game.waitForStorage();
    const copy = await game.storedEntry('appdata.save.damaged-2');
    if (JSON.stringify(copy?.contents) !== JSON.stringify(damaged)) throw new Error(`the copy holds ${JSON.stringify(copy)}`);
    if ((await game.storedEntry('appdata.save.damaged-1'))?.contents !== null) throw new Error('the first copy was written over');
    return game.lines[at];
  });
  await game.check('a storage that cannot be read is left alone: the game does not start, and the page says so', async () => {
    const level5 = Uint8Array.from(fresh.contents);
    new DataView(level5.buffer).setInt32(169, 5, true);
    await game.page.goto(`${server.url}blank`);
    await game.storeEntry('appdata.save', { mode: fresh.mode, contents: Array.from(level5) });
    const broken = new GamePage(await keeping.newPage(), 'unreadable storage');
    await broken.page.addInitScript(() => {
      indexedDB.open = () => { throw new DOMException('refused by the test', 'UnknownError'); };
    });
    await broken.page.goto(server.url);
    const stopped = 'The game stopped before it began: the saved progress could not be read (refused by the test).';
    await broken.page.waitForFunction((t) => document.getElementById('status-text').textContent.startsWith(t), stopped, { timeout: seconds(60) });
    await broken.waitForLine('rescue-line: cannot read the saved progress: refused by the test; it is left as it is');
    if (broken.lines.some((l) => l.startsWith('Random seed ') || l === 'Game Saved')) throw new Error('the game started');
    await broken.page.close();
    // That page's error is the one this check expects.
    for (let i = errors.length - 1; i >= 0; i--) if (errors[i].startsWith('unreadable storage: ')) errors.splice(i, 1);
    game.lines = [];
    await game.page.goto(server.url);
    await game.waitForLine('Game Loaded');
    await game.waitForText('LEVEL 5');
  });
  await game.page.close();
  await keeping.close();

  // ---- The page's loading screen gives way to the boot scene's, which looks the same but for
  // the bar's fill and its text: the colours, the title, the bar and the text's place are
  // measured on a picture of each.
  const handing = await browser.newContext({ ...phone, serviceWorkers: 'block' });
  game = new GamePage(await handing.newPage(), 'hand-over');
  await game.check("the page's loading screen and the boot scene's look alike: colours, title, bar and text in place", async () => {
    await game.page.goto(server.url);
    await game.page.waitForFunction(() => document.getElementById('status').hidden && window.Module && Module._RescueLineFrameCount && Module._RescueLineFrameCount() > 0, null, { timeout: seconds(60), polling: 'raf' });
    const after = await game.page.screenshot();
    const boot = (await game.visibleTexts()).split('\n');
    if (!boot.includes('RESCUE LINE')) throw new Error(`the boot scene was gone before its picture was taken: ${boot.join(' | ')}`);
    // The loading screen as it stood once the last byte had come, by the page's own code.
    await game.page.evaluate(() => {
      for (const name in sizes) received[name] = sizes[name].size;
      progress();
    });
    const before = await game.page.screenshot();
    await game.page.evaluate(() => show(''));
    const measured = await Promise.all([before, after].map((png) => game.page.evaluate(measureLoadingScreen, png.toString('base64'))));
    const differences = compareLoadingScreens(...measured);
    if (differences.problems.length) throw new Error(`${differences.problems.join('; ')} (page ${JSON.stringify(measured[0])}, boot scene ${JSON.stringify(measured[1])})`);
    return differences.summary;
  });
  await game.page.close();
  await handing.close();

  // ---- Without the Web Locks API (a page served over plain http to a phone) the tabs share a
  // lease in IndexedDB.
  const leased = await browser.newContext(phone);
  await leased.addInitScript(() => Object.defineProperty(navigator, 'locks', { value: undefined }));
  const waiting = 'Another tab of the game keeps the progress; this tab plays without saving';
  const tabs = [new GamePage(await leased.newPage(), 'first tab without Web Locks'), new GamePage(await leased.newPage(), 'second tab without Web Locks')];
  let holder;
  let other;
  await tabs[0].check('without Web Locks, of two tabs opened at the same moment one saves, and the other says it does not', async () => {
    await Promise.all(tabs.map((t) => t.page.goto(server.url)));
    await Promise.all(tabs.map((t) => t.waitForLine('CAN BE LOADED')));
    const waiters = tabs.filter((t) => t.lines.includes(waiting));
    if (waiters.length !== 1) throw new Error(`${waiters.length} tabs wait`);
    [other] = waiters;
    holder = tabs.find((t) => t !== other);
    await holder.waitForLine('Game Saved');
    await other.waitForText(notice);
    if (other.lines.includes('Game Saved')) throw new Error('the waiting tab saved');
  });
  const storedEvents = async (page, name) => {
    const entry = await page.storedEntry(name);
    return entry?.contents ? new TextDecoder().decode(Uint8Array.from(entry.contents)).split('\n').filter(Boolean).map((l) => JSON.parse(l).event) : [];
  };
  await holder.check('a holder frozen past its lease loses it: the other tab takes the progress over, with the events it logged while it waited', async () => {
    // The holder's own events are stored before it freezes.
    await holder.setHidden(true);
    await holder.waitForStorage();
    await holder.setHidden(false);
    await holder.goOn();
    // Frozen as a phone freezes or throttles a background tab: none of its timers run (held
    // until the thaw), so it renews nothing. (The debugger's pause would hold every page that
    // shares the tab's renderer process, the other tab too.)
    await holder.waitForStorage();
    await holder.page.evaluate(() => {
      const later = window.setTimeout;
      const held = [];
      window.setTimeout = (run, ms, ...args) => held.push(() => later(run, ms, ...args));
      window.rlThaw = () => {
        window.setTimeout = later;
        held.forEach((start) => start());
      };
    });
    const from = other.lines.length;
    await other.waitForLine('The other tab has closed; this tab keeps the progress', { from, ms: seconds(30) });
    const taken = await other.waitForLine('/rescue-line-data: this copy now holds the data folder', { from, prefix: true });
    await other.waitForLine('Game Saved', { from: taken });
    await other.waitForStorage();
    if ((await other.visibleTexts()).split('\n').includes(notice)) throw new Error('the notice stayed');
    // One "initialize" of the analytics and of the social service from each tab.
    for (const file of ['analytics.jsonl', 'social.jsonl']) {
      const starts = (await storedEvents(other, file)).filter((e) => e === 'initialize').length;
      if (starts !== 2) throw new Error(`${file} holds ${starts} initialize events`);
    }
    // Thawed, the holder learns at its next renewal that the lease is gone, says so, and writes
    // nothing: its hide saves to its own folder only.
    const back = holder.lines.length;
    await holder.page.evaluate(() => window.rlThaw());
    await holder.waitForLine('Another tab of the game took the progress over; this tab plays without saving', { from: back, ms: seconds(20) });
    await holder.waitForText(notice);
    const record = await other.storedEntry('appdata.save');
    await holder.setHidden(true);
    await holder.waitForStorage();
    await holder.setHidden(false);
    await holder.waitForLine('/rescue-line-data/appdata.save: game not saved: the progress is kept by another tab of the game', { from: back, ms: seconds(20) });
    await holder.waitForStorage();
    if (JSON.stringify(await other.storedEntry('appdata.save')) !== JSON.stringify(record)) throw new Error('the thawed tab wrote its record');
    await holder.goOn();
  });
  await other.page.close();
  await holder.check('once the tab that took over closes, the thawed tab takes the progress back', async () => {
    await holder.waitForLine('The other tab has closed; this tab keeps the progress', { ms: seconds(30) });
    await holder.waitForLine('/rescue-line-data: this copy now holds the data folder', { prefix: true });
    await holder.page.waitForFunction((t) => !Module.ccall('RescueLineVisibleTexts', 'string', [], []).split('\n').includes(t), notice, { timeout: seconds(10) });
  });
  await holder.page.close();
  await leased.close();
  await game.check('no errors on any page', async () => {
    if (errors.length) throw new Error(errors.join(' | '));
  });
} catch (error) {
  failed++;
  console.log(`FAIL the test stopped: ${error.stack ?? error}`);
} finally {
  await browser.close();
  await server.stop();
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
