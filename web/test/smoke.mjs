// Loads the browser build in headless chromium as a phone would (touch, high-DPI, portrait) and
// checks that the game runs: frames advance, the boot scene hands over ("CAN BE LOADED"), the
// first save lands ("Game Saved"), a tap on a button and a swipe on the canvas reach the game, and after a
// reload the progress is read back from IndexedDB ("Game Loaded"). Writes a screenshot.
//   node web/test/smoke.mjs [build dir, default build/web] [screenshot, default <dir>/smoke.png]
import { execFileSync } from 'node:child_process';
import { createReadStream, existsSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { chromium } from 'playwright-core';

const root = resolve(process.argv[2] ?? 'build/web');
const shot = resolve(process.argv[3] ?? join(root, 'smoke.png'));
if (!existsSync(join(root, 'index.html'))) {
  console.error(`smoke: no index.html in ${root} (run scripts/web build)`);
  process.exit(2);
}

const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png',
};
// Serves the build folder only, on this machine only.
const server = createServer((req, res) => {
  const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname));
  const file = join(root, path === sep ? 'index.html' : path);
  if (!file.startsWith(root + sep) || !existsSync(file) || !statSync(file).isFile()) {
    res.writeHead(404).end();
    return;
  }
  res.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'application/octet-stream' });
  createReadStream(file).pipe(res);
});
await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
const url = `http://127.0.0.1:${server.address().port}/`;

let passed = 0;
let failed = 0;
function check(name, ok, detail = '') {
  if (ok) passed++; else failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ` (${detail})` : ''}`);
}

const executablePath = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
const browser = await chromium.launch({ executablePath, headless: true });
const deadline = (ms) => Date.now() + ms;
try {
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
  });
  const page = await context.newPage();
  let lines = [];
  page.on('console', (m) => lines.push(m.text()));
  page.on('pageerror', (e) => lines.push(`page error: ${e.message}`));
  const waitForLine = async (text, ms = 30000) => {
    for (const end = deadline(ms); Date.now() < end; await page.waitForTimeout(100)) {
      const at = lines.indexOf(text);
      if (at >= 0) return at;
    }
    return -1;
  };
  // The data folder's copies in IndexedDB are written once no copy is on its way.
  const synced = async () => {
    await page.waitForTimeout(200);
    for (const end = deadline(5000); Date.now() < end; await page.waitForTimeout(100)) {
      if (await page.evaluate(() => Module.rlSync && !Module.rlSync.busy && !Module.rlSync.again)) return;
    }
  };
  // settings.json as stored in the browser's IndexedDB (the data folder's mount), or null.
  const storedSettings = () => page.evaluate(() => new Promise((done) => {
    const open = indexedDB.open('/rescue-line-data');
    open.onerror = () => done(null);
    open.onsuccess = () => {
      try {
        const get = open.result.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA')
          .get('/rescue-line-data/settings.json');
        get.onerror = () => done(null);
        get.onsuccess = () => done(get.result ? JSON.parse(new TextDecoder().decode(get.result.contents)) : null);
      } catch (e) {
        done(null);
      }
    };
  }));
  const frames = () => page.evaluate(() => Module._RescueLineFrameCount ? Module._RescueLineFrameCount() : 0);

  // First visit: a fresh profile has no progress.
  await page.goto(url);
  const loadedAt = await waitForLine('CAN BE LOADED');
  check('boot scene hands over: "CAN BE LOADED"', loadedAt >= 0);
  const savedAt = await waitForLine('Game Saved');
  check('first save after it: "Game Saved"', savedAt > loadedAt, `lines ${loadedAt}, ${savedAt}`);
  check('a fresh profile has no save: "No game saved!"', lines.includes('No game saved!'));

  const before = await frames();
  let after = before;
  for (const end = deadline(10000); Date.now() < end && after < before + 10; await page.waitForTimeout(100)) {
    after = await frames();
  }
  check('frames advance', after >= before + 10, `${before} -> ${after}`);

  const box = await page.locator('#canvas').boundingBox();
  const size = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
  check('drawing buffer is in device pixels', size[0] === 780 && size[1] === 1688, size.join('x'));

  // A tap on the round button at the top right (46 page pixels in from the corner) reaches it
  // only when touches arrive with y flipped to the game's y-up pixels.
  await page.touchscreen.tap(box.x + box.width - 43, box.y + 46);
  check('a tap on the top-right button presses it', (await waitForLine('SettingButtonMenu', 5000)) >= 0);
  // The settings panel is open: its sound switch (200 canvas units above the centre, on a canvas
  // laid out for 1080 x 1920) turns sound off, and settings.json reaches IndexedDB.
  const unit = Math.sqrt((box.width / 1080) * (box.height / 1920));
  const soundSwitch = [box.x + box.width / 2, box.y + box.height / 2 - 200 * unit];
  await page.touchscreen.tap(...soundSwitch);
  await synced();
  check('the sound switch turns sound off and the file is stored', (await storedSettings())?.sound === false,
    JSON.stringify(await storedSettings()));
  // Then a thumb's swipe across the lower half, which starts the level.
  const cdp = await context.newCDPSession(page);
  const y = box.y + box.height * 0.75;
  const point = (x) => [{ x, y, id: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(box.x + box.width * 0.3) });
  for (let i = 1; i <= 10; i++) {
    await page.waitForTimeout(16);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(box.x + box.width * (0.3 + 0.04 * i)) });
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  const started = await waitForLine('EventLogger.level_start=1', 5000);
  check('a swipe on the canvas starts the level', started >= 0);
  // A figure for bench/README.md, printed and never judged: the frame rate while the level plays.
  const playFrom = await frames();
  const playStart = Date.now();
  await page.waitForTimeout(2000);
  const fps = ((await frames()) - playFrom) / ((Date.now() - playStart) / 1000);
  console.log(`smoke: ${fps.toFixed(1)} frames a second while the level plays (${size.join('x')} pixels)`);
  await page.screenshot({ path: shot });
  console.log(`smoke: screenshot ${shot}`);

  // Hiding the page pauses the game and showing it resumes it, which counts a new session and
  // saves. The browser's own switch of tabs cannot be made headless, so the page is told.
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  const savesBefore = lines.filter((l) => l === 'Game Saved').length;
  await setHidden(true);
  await setHidden(false);
  const resumed = await waitForLine('EventLogger.session_count=2', 5000);
  check('hiding and showing the page pauses and resumes: a new session is saved',
    resumed >= 0 && lines.filter((l) => l === 'Game Saved').length === savesBefore + 1);

  // The save reaches IndexedDB; a reload reads it back.
  for (const end = deadline(5000); Date.now() < end; await page.waitForTimeout(100)) {
    if (await page.evaluate(() => Module.rlSync && !Module.rlSync.busy && !Module.rlSync.again)) break;
  }
  lines = [];
  await page.reload();
  const reloaded = await waitForLine('CAN BE LOADED');
  const readBack = await waitForLine('Game Loaded', 10000);
  check('after a reload the progress is read back: "Game Loaded"', reloaded >= 0 && readBack >= 0);
  check('and nothing claims it is missing', !lines.includes('No game saved!'));
  // The count saved on resuming came back: the next resume counts on from it.
  await setHidden(true);
  await setHidden(false);
  check('the saved session count came back', (await waitForLine('EventLogger.session_count=3', 5000)) >= 0);
  // Sound is still off after the reload: the switch, pressed again, turns it on.
  await page.touchscreen.tap(box.x + box.width - 43, box.y + 46);
  await waitForLine('SettingButtonMenu', 5000);
  check('the reload kept sound off', (await storedSettings())?.sound === false);
  await page.touchscreen.tap(...soundSwitch);
  await synced();
  check('and the game read it so: the switch now turns sound on', (await storedSettings())?.sound === true);

  const errors = lines.filter((l) => l.startsWith('page error') || l.startsWith('rescue-line:'));
  check('no errors on the page', errors.length === 0, errors.join(' | '));
  if (failed) console.log(lines.slice(-40).join('\n'));

  // A desktop browser: the mouse drags the same swipe (a new context starts with no progress).
  const desktop = await browser.newContext({ viewport: { width: 540, height: 960 } });
  const mousePage = await desktop.newPage();
  const mouseLines = [];
  mousePage.on('console', (m) => mouseLines.push(m.text()));
  await mousePage.goto(url);
  for (const end = deadline(30000); Date.now() < end && !mouseLines.includes('Game Saved');) {
    await mousePage.waitForTimeout(100);
  }
  await mousePage.mouse.move(160, 720);
  await mousePage.mouse.down();
  for (let i = 1; i <= 10; i++) {
    await mousePage.waitForTimeout(16);
    await mousePage.mouse.move(160 + 22 * i, 720);
  }
  await mousePage.mouse.up();
  for (const end = deadline(5000); Date.now() < end && !mouseLines.includes('EventLogger.level_start=1');) {
    await mousePage.waitForTimeout(100);
  }
  check('a mouse drag starts the level on a desktop', mouseLines.includes('EventLogger.level_start=1'));
  await desktop.close();
} finally {
  await browser.close();
  server.close();
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
