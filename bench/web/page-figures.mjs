// The browser page's figures for bench/README.md, for one or more built sites in one run (say
// the page before and after a change): on a phone of 390 x 844 page pixels at 3 device pixels
// each, in headless chromium with software WebGL,
// - the bytes a first visit moves (the server's own count, the service worker's fetches too),
// - the time to the game's first frame and to its home screen on a throttled link
//   (1.6 Mbit/s down, 0.75 up, 150 ms round trip),
// - then, unthrottled, the page's frame interval (median of its animation frames over 8 s,
//   once the render-scale picker has had 6 s) and the scale it settled at.
//   node bench/web/page-figures.mjs SITE_DIR...
import { execFileSync, spawn } from 'node:child_process';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
// playwright-core is the browser test's, installed into web/ by scripts/web test.
import { chromium } from '../../web/node_modules/playwright-core/index.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const sites = process.argv.slice(2).map((s) => resolve(s));
if (!sites.length) {
  console.error('usage: node bench/web/page-figures.mjs SITE_DIR...');
  process.exit(2);
}

function startServer(root) {
  const child = spawn(process.execPath, [join(here, '../../web/server.mjs'), '--root', root, '--port', '0', '--log'], { stdio: ['ignore', 'pipe', 'inherit'] });
  let bytes = 0;
  const url = new Promise((ok) => {
    let text = '';
    child.stdout.on('data', (chunk) => {
      text += chunk;
      for (let end; (end = text.indexOf('\n')) >= 0; text = text.slice(end + 1)) {
        const line = text.slice(0, end);
        const served = /^serving (\S+)/.exec(line);
        if (served) ok(served[1]);
        const answer = /^sent \S+ \d+ (\d+)$/.exec(line);
        if (answer) bytes += Number(answer[1]);
      }
    });
  });
  return { url, bytes: () => bytes, stop: () => new Promise((ok) => { child.once('exit', ok); child.kill(); }) };
}

const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM ?? execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim(),
  headless: true,
  args: ['--disable-background-networking', '--disable-component-update', '--no-first-run', '--disable-sync'],
});
try {
  for (const site of sites) {
    const server = startServer(site);
    const url = await server.url;
    const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    const page = await context.newPage();
    const lines = [];
    page.on('console', (m) => lines.push({ text: m.text(), at: Date.now() }));
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 });
    const start = Date.now();
    await page.goto(url);
    await page.waitForFunction(() => window.Module && Module.calledRun && Module._RescueLineFrameCount() > 0, null, { timeout: 120000, polling: 20 });
    const firstFrame = Date.now() - start;
    await page.waitForFunction(() => window.Module && Module.calledRun && /LEVEL \d/.test(Module.ccall('RescueLineVisibleTexts', 'string', [], [])), null, { timeout: 120000, polling: 20 });
    const home = Date.now() - start;
    // The service worker's copy (the old page registered it at once, the new one after the start).
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForTimeout(3000);
    await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    await page.waitForTimeout(6000);
    const frame = await page.evaluate(() => new Promise((ok) => {
      const times = [];
      const step = (t) => {
        times.push(t);
        if (t - times[0] < 8000) return requestAnimationFrame(step);
        const gaps = times.slice(1).map((x, i) => x - times[i]).sort((a, b) => a - b);
        ok({ median: gaps[Math.floor(gaps.length / 2)], frames: gaps.length, buffer: [Module.canvas.width, Module.canvas.height] });
      };
      requestAnimationFrame(step);
    }));
    const scale = lines.filter((l) => l.text.startsWith('Render scale ')).map((l) => l.text);
    console.log(`${site}: first visit ${server.bytes()} bytes; throttled: first frame ${(firstFrame / 1000).toFixed(1)} s, home screen ${(home / 1000).toFixed(1)} s; ` +
      `at 3 device pixels: median frame ${frame.median.toFixed(1)} ms over ${frame.frames} frames, drawing buffer ${frame.buffer.join(' x ')}; ${scale.join(' | ')}`);
    await context.close();
    await server.stop();
  }
} finally {
  await browser.close();
}
