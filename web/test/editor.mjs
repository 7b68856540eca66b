// The level editor's page in headless chromium, driven by pointer events as a designer would:
// a new level built from the palette (the accident, the people, the safe zone), moved, turned,
// duplicated, deleted, undone and redone, its problems listed as it changes, a reference chosen
// from a list; played in a portrait frame without touching the game's storage and back to where
// it was; saved in the browser, found after a reload, downloaded, and the downloaded file checked
// by the desktop game's asset checker. Damaged and hostile files change nothing. A phone opens a
// level and plays it. Every wait has a deadline; a failure names what was awaited.
//   node web/test/editor.mjs [site dir, default build/web/site]
// RL_NATIVE_GAME names the desktop executable for the downloaded file's check (default: the dev
// build's, when it is there). SCREENSHOTS=DIR writes the README's pictures of the editor there.
import { execFileSync, spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = dirname(fileURLToPath(import.meta.url));
const repo = resolve(here, '../..');
const site = resolve(process.argv[2] ?? 'build/web/site');
for (const file of ['edit.html', 'edit.js', 'edit.wasm', 'editor/editor.js', 'index.html']) {
  if (!existsSync(join(site, file))) {
    console.error(`editor test: ${join(site, file)} is missing (scripts/web build makes the page)`);
    process.exit(2);
  }
}
const slow = Number(process.env.SLOW ?? 1) || 1;
const seconds = (s) => s * 1000 * slow;
const nativeGame = process.env.RL_NATIVE_GAME ?? join(repo, 'build/dev/apps/rescue-line/rescue-line');
const shots = process.env.SCREENSHOTS;

async function startServer() {
  const child = spawn(process.execPath, [join(here, '..', 'server.mjs'), '--root', site, '--port', '0'], {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  const url = await new Promise((ok, fail) => {
    let text = '';
    child.stdout.on('data', (chunk) => {
      text += chunk;
      const served = /^serving (\S+)/m.exec(text);
      if (served) ok(served[1]);
    });
    child.once('exit', (code) => fail(new Error(`the server stopped at once (exit ${code})`)));
  });
  return {
    url,
    stop: () => new Promise((ok) => {
      if (child.exitCode !== null) return ok();
      child.once('exit', ok);
      child.kill();
    }),
  };
}

let passed = 0;
let failed = 0;
const errors = [];

async function check(name, body) {
  try {
    const note = await body();
    passed++;
    console.log(`ok   ${name}${note ? ` (${note})` : ''}`);
  } catch (error) {
    failed++;
    console.log(`FAIL ${name}: ${error.message}`);
  }
}

/// The editor's page with its console watched: a page error or a warning of its own is a fault.
async function openEditor(context, url, name) {
  const page = await context.newPage();
  page.on('console', (m) => {
    if (/GL Driver Message|Service Worker/.test(m.text())) return;
    if (m.type() === 'warning' || m.type() === 'error') errors.push(`${name}: ${m.type()}: ${m.text()}`);
  });
  page.on('pageerror', (e) => errors.push(`${name}: page error: ${e.message}`));
  await page.goto(`${url}edit.html`);
  await page.waitForFunction(() => window.editor?.state.history, null, { timeout: seconds(90) });
  return page;
}

const level = (page) => page.evaluate(() => window.editor.doc());
const problems = (page) => page.evaluate(() => window.editor.state.problems.map((p) => p.problem));

/// Where the mark of `path` is on the page (page pixels), once the view shows it.
async function markOf(page, path) {
  const handle = await page.waitForFunction((p) => {
    const live = window.editor.state.live.get(p);
    if (!live?.canvas) return null;
    const r = document.getElementById('marks').getBoundingClientRect();
    return { x: r.left + live.canvas[0], y: r.top + live.canvas[1], yaw: live.yaw };
  }, path, { timeout: seconds(20) });
  return handle.jsonValue();
}

/// The middle of the map, shifted by (dx, dy) page pixels.
async function mapPoint(page, dx = 0, dy = 0) {
  const r = await page.locator('#marks').boundingBox();
  return { x: r.x + r.width / 2 + dx, y: r.y + r.height / 2 + dy };
}

async function placeFromPalette(page, label, at) {
  await page.click(`#palette .item[data-label="${label}"]`);
  await page.mouse.click(at.x, at.y);
}

async function waitForLevel(page, test, what) {
  try {
    await page.waitForFunction(test, null, { timeout: seconds(20) });
  } catch {
    throw new Error(`${what} did not happen within ${seconds(20) / 1000} s`);
  }
}

const objectAt = (doc, path) => path.split('/').reduce((o, n) => o && (o.children ?? []).find((c) => c.name === n), doc.objects[0]);

const server = await startServer();
const executablePath = process.env.CHROMIUM ?? execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
const browser = await chromium.launch({ executablePath });
const work = mkdtempSync(join(tmpdir(), 'rl-editor-test-'));
try {
  await check("the game's page names nothing of the editor, so its first visit stays as it was", async () => {
    const page = readFileSync(join(site, 'index.html'), 'utf8');
    const worker = readFileSync(join(site, 'sw.js'), 'utf8');
    if (/edit\.|editor\//.test(page) || /edit\.|editor\//.test(worker)) throw new Error('index.html or sw.js names the editor');
  });

  const desk = await browser.newContext({ viewport: { width: 1280, height: 800 }, acceptDownloads: true });
  let page = await openEditor(desk, server.url, 'desktop');

  await check('a new level holds the template and says what it lacks', async () => {
    await page.click('#new');
    const doc = await level(page);
    for (const path of ['AccidentTrigger', 'Allies', 'StartPad', 'RescueLine', 'Cameras/CameraAccidentMain', 'Cameras/CameraAccidentPoint1', 'Cameras/CameraAccidentPoint3']) {
      if (!objectAt(doc, path)) throw new Error(`no ${path}`);
    }
    const found = await problems(page);
    if (!found.some((p) => /no accident/.test(p))) throw new Error(`problems: ${found.join(' | ')}`);
    if (!(await page.locator('#play').isDisabled())) throw new Error('Play is offered for a level that cannot be played');
    return found[0];
  });

  await check('the palette places an accident, three people and a safe zone by pointer; the line moves in with the accident', async () => {
    await placeFromPalette(page, 'Accidents/Moving object', await mapPoint(page, 0, 0));
    await waitForLevel(page, () => window.editor.doc().objects[0].children.some((c) => c.name === 'Accident'), 'the accident');
    for (const dy of [-60, -20, 20]) {
      const before = (objectAt(await level(page), 'Allies').children ?? []).length;
      await placeFromPalette(page, 'People/Ally', await mapPoint(page, 40, dy));
      await waitForLevel(page, `(window.editor.doc().objects[0].children.find((c) => c.name === 'Allies').children ?? []).length === ${before + 1}`, 'an ally');
    }
    await placeFromPalette(page, 'Level/Safe zone', await mapPoint(page, 0, -200));
    const doc = await level(page);
    if (!objectAt(doc, 'Accident/RescueLine')) throw new Error('the rescue line is not below the accident');
    if (objectAt(doc, 'RescueLine')) throw new Error('the rescue line stayed at the top');
    const line = objectAt(doc, 'Accident/RescueLine').behaviours.find((b) => b.type === 'CurvePathController');
    if (line.fields.point1.ref !== 'AccidentLevel31/Accident/RescueLine/Point1') throw new Error(`the line's references: ${JSON.stringify(line.fields)}`);
    const names = objectAt(doc, 'Allies').children.map((c) => c.name);
    if (new Set(names).size !== 3) throw new Error(`allies ${names}`);
    if (!objectAt(doc, 'SafeZone')) throw new Error('no safe zone');
    await waitForLevel(page, () => window.editor.state.problems.length === 0, 'a level with no problems');
    if (await page.locator('#play').isDisabled()) throw new Error('Play is not offered');
    return names.join(', ');
  });

  await check('a drag moves an ally onto the grid, the handle turns it in 15° steps, and undo and redo step through both', async () => {
    const ally = 'Allies/Ally2';
    const start = objectAt(await level(page), ally).position;
    const mark = await markOf(page, ally);
    await page.mouse.move(mark.x, mark.y);
    await page.mouse.down();
    await page.mouse.move(mark.x + 50, mark.y + 10, { steps: 5 });
    await page.mouse.move(mark.x + 100, mark.y + 20, { steps: 5 });
    await page.mouse.up();
    await waitForLevel(page, `JSON.stringify(window.editor.doc().objects[0].children.find((c) => c.name === 'Allies').children[1].position) !== ${JSON.stringify(JSON.stringify(start))}`, 'the move');
    const moved = objectAt(await level(page), ally).position;
    if (!(moved[0] > start[0])) throw new Error(`moved ${start} to ${moved}: not to the right`);
    if (![moved[0], moved[2]].every((v) => Math.abs(v / 0.5 - Math.round(v / 0.5)) < 1e-6)) throw new Error(`${moved} is off the grid`);

    const at = await markOf(page, ally);
    const yaw = (at.yaw * Math.PI) / 180;
    const handle = { x: at.x + Math.sin(yaw) * 38, y: at.y - Math.cos(yaw) * 38 };
    await page.mouse.move(handle.x, handle.y);
    await page.mouse.down();
    await page.mouse.move(at.x + 38, at.y, { steps: 4 });
    await page.mouse.move(at.x + 30, at.y + 25, { steps: 4 });
    await page.mouse.up();
    const turned = objectAt(await level(page), ally).rotation;
    if (!turned || turned[1] % 15 !== 0 || turned[1] === -180) throw new Error(`rotation ${turned}: not turned in steps of 15°`);
    const before = await page.evaluate(() => window.editor.state.history.at);
    await page.click('#undo');
    const undone = objectAt(await level(page), ally);
    if (JSON.stringify(undone.position) !== JSON.stringify(moved) || JSON.stringify(undone.rotation) === JSON.stringify(turned)) throw new Error('undo did not take the turn back');
    await page.keyboard.press('Control+Z');
    if (JSON.stringify(objectAt(await level(page), ally).position) !== JSON.stringify(start)) throw new Error('the second undo did not take the move back');
    await page.click('#redo');
    await page.keyboard.press('Control+Y');
    if (JSON.stringify(objectAt(await level(page), ally).rotation) !== JSON.stringify(turned)) throw new Error('redo did not bring the turn back');
    if ((await page.evaluate(() => window.editor.state.history.at)) !== before) throw new Error('the history is not where it was');
    return `moved to ${moved}, turned to ${turned[1]}°`;
  });

  await check('duplicate makes a named copy beside the selected ally, delete takes it away', async () => {
    await page.click('#duplicate');
    let names = objectAt(await level(page), 'Allies').children.map((c) => c.name);
    if (names.length !== 4 || new Set(names).size !== 4) throw new Error(`allies ${names}`);
    const copyName = await page.evaluate(() => window.editor.state.selected);
    await page.click('#delete');
    names = objectAt(await level(page), 'Allies').children.map((c) => c.name);
    if (names.length !== 3 || names.includes(copyName.split('/')[1])) throw new Error(`allies ${names}`);
    return copyName;
  });

  await check('the panel offers references as a list of the level\'s objects, and a problem selects its object', async () => {
    // A group has no place of its own: it is picked from the tree of the level's objects.
    await page.click('#tree .item[data-path="Accident"]');
    await waitForLevel(page, () => window.editor.state.selected === 'Accident', 'the accident selected');
    const moveTo = await page.locator('#panel .field', { hasText: 'moveTo' }).locator('select option').allTextContents();
    if (!moveTo.includes('Accident/To')) throw new Error(`moveTo offers ${moveTo}`);
    // A reference the level needs set: cleared, the problem names it, and a click on it selects
    // its object again.
    const select = page.locator('#panel .field', { hasText: /^accidentObject/ }).locator('select');
    await select.selectOption({ label: '(none)' });
    await waitForLevel(page, () => window.editor.state.problems.length > 0, 'a problem');
    const found = await problems(page);
    await page.click('#tree .item[data-path="Allies"]');
    await page.locator('#problems li', { hasText: 'accidentObject' }).first().click();
    const selected = await page.evaluate(() => window.editor.state.selected);
    if (selected !== 'Accident') throw new Error(`the problem selected ${selected}`);
    await page.click('#undo');
    await waitForLevel(page, () => window.editor.state.problems.length === 0, 'the level sound again after undo');
    return `${found.join(' | ')} → ${selected}`;
  });

  await check("the view looks through each of the level's cameras at 9:16 and 9:21, and back from above", async () => {
    const choices = await page.locator('#preview option').evaluateAll((os) => os.map((o) => o.value).filter(Boolean));
    const tags = ['CameraAccidentMain', 'CameraAccidentPoint1', 'CameraAccidentPoint3'];
    for (const tag of tags) for (const frame of ['9:16', '9:21']) if (!choices.includes(`${tag}@${frame}`)) throw new Error(`no ${tag} at ${frame}: ${choices}`);
    for (const [choice, aspect] of [['CameraAccidentPoint1@9:21', 9 / 21], ['CameraAccidentMain@9:16', 9 / 16]]) {
      await page.selectOption('#preview', choice);
      const box = await page.locator('#canvas').boundingBox();
      if (Math.abs(box.width / box.height - aspect) > 0.02) throw new Error(`${choice}: the frame is ${box.width}x${box.height}`);
      if (!(await page.evaluate(() => document.body.classList.contains('preview')))) throw new Error(`${choice} was refused`);
    }
    if (shots) await page.screenshot({ path: join(shots, 'editor-camera-1280x800.png') });
    await page.selectOption('#preview', '');
    if (await page.evaluate(() => document.body.classList.contains('preview'))) throw new Error('still previewing');
    return `${choices.length} views`;
  });

  if (shots) await page.screenshot({ path: join(shots, 'editor-1280x800.png') });

  await check("Play runs the level in a portrait frame without the game's storage, and Back returns to the same view and selection", async () => {
    const mark = await markOf(page, 'Allies/Ally');
    await page.mouse.click(mark.x, mark.y);
    const view = await page.evaluate(() => JSON.stringify(window.editor.state.view));
    await page.click('#play');
    await page.waitForFunction(() => Module.ccall('EditorVisibleTexts', 'string', [], []).includes('LEVEL 1'), null, { timeout: seconds(60) });
    const box = await page.locator('#canvas').boundingBox();
    if (Math.abs(box.width / box.height - 9 / 16) > 0.02) throw new Error(`the frame is ${box.width}x${box.height}`);
    const storage = await page.evaluate(async () => ({
      locks: navigator.locks ? (await navigator.locks.query()).held.map((l) => l.name) : [],
      databases: indexedDB.databases ? (await indexedDB.databases()).map((d) => d.name) : [],
    }));
    if (storage.locks.includes('rescue-line-data') || storage.databases.includes('/rescue-line-data')) throw new Error(`the editor touched the game's storage: ${JSON.stringify(storage)}`);
    if (shots) await page.screenshot({ path: join(shots, 'editor-play-1280x800.png') });
    await page.click('#back');
    await page.waitForFunction(() => window.editor.state.live.size > 0 && !document.body.classList.contains('playing'), null, { timeout: seconds(30) });
    const after = await page.evaluate(() => ({ view: JSON.stringify(window.editor.state.view), selected: window.editor.state.selected }));
    if (after.view !== view || after.selected !== 'Allies/Ally') throw new Error(`came back to ${JSON.stringify(after)}`);
  });

  const built = await level(page);
  await check('Save keeps the level in the browser: after a reload it is in the list and opens as it was', async () => {
    await page.fill('#name', 'Test level');
    await page.dispatchEvent('#name', 'change');
    await page.click('#save');
    await page.close();
    page = await openEditor(desk, server.url, 'desktop after reload');
    const item = page.locator('#mine .item', { hasText: 'Test level' });
    await item.click();
    const reopened = await level(page);
    if (JSON.stringify(reopened) !== JSON.stringify(built)) throw new Error('the reopened level differs');
  });

  await check('Download gives AccidentLevel31.json, which the desktop asset checker passes', async () => {
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#download')]);
    if (download.suggestedFilename() !== 'AccidentLevel31.json') throw new Error(download.suggestedFilename());
    const file = join(work, 'AccidentLevel31.json');
    await download.saveAs(file);
    const saved = JSON.parse(readFileSync(file, 'utf8'));
    if (saved.objects[0].name !== 'AccidentLevel31') throw new Error(`top object ${saved.objects[0].name}`);
    if (!existsSync(nativeGame)) return `not checked natively: no ${nativeGame}`;
    const out = execFileSync(nativeGame, ['--check-assets', file, '--assets-dir', join(repo, 'assets')], { encoding: 'utf8', timeout: seconds(120) });
    return out.trim().split('\n').pop();
  });

  await check('a shipped level opened and downloaded unchanged gives the same objects', async () => {
    await page.selectOption('#shipped', '7');
    await page.waitForFunction(() => window.editor.doc().objects[0].name === 'AccidentLevel7', null, { timeout: seconds(20) });
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#download')]);
    if (download.suggestedFilename() !== 'AccidentLevel7.json') throw new Error(download.suggestedFilename());
    const file = join(work, 'AccidentLevel7.json');
    await download.saveAs(file);
    const shipped = JSON.parse(readFileSync(join(repo, 'assets/levels/AccidentLevel7.json'), 'utf8'));
    if (JSON.stringify(JSON.parse(readFileSync(file, 'utf8'))) !== JSON.stringify(shipped)) throw new Error('the objects differ');
  });

  await check('a damaged, a hostile and a wrong level file each get a clear message and change nothing', async () => {
    const before = JSON.stringify(await level(page));
    const cases = [
      ['AccidentLevel40.json', '{"objects": [{"name": "A", ', /not JSON/],
      ['Deep.json', `{"objects": [{"name": "A", "children": [${'{"name": "B", "children": ['.repeat(200)}${']}'.repeat(200)}]}]}`, /nest more than 128 deep/],
      ['Wrong.json', '{"objects": [{"name": "A", "children": [{"name": "M", "behaviours": [{"type": "AllyManager", "fields": {"frameInterval": "x"}}]}]}]}', /frameInterval/],
      ['Empty.json', '{"things": []}', /holds \{"objects"/],
    ];
    const said = [];
    for (const [name, content, expected] of cases) {
      const file = join(work, name);
      writeFileSync(file, content);
      await page.setInputFiles('#file', file);
      await page.waitForFunction(() => document.getElementById('message').textContent !== '', null, { timeout: seconds(10) });
      const message = await page.locator('#message').textContent();
      if (!expected.test(message) || !message.includes(name)) throw new Error(`${name}: "${message}"`);
      if (JSON.stringify(await level(page)) !== before) throw new Error(`${name} changed the level`);
      said.push(message);
      await page.evaluate(() => { document.getElementById('message').textContent = ''; });
    }
    return said[2];
  });
  await page.close();
  await desk.close();

  await check('a phone opens a shipped level and plays it; the editing tools are for larger screens', async () => {
    const phone = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    const p = await openEditor(phone, server.url, 'phone');
    if (await p.locator('#palette').isVisible()) throw new Error('the palette shows on a phone');
    await p.selectOption('#shipped', '1');
    await p.waitForFunction(() => window.editor.doc().objects[0].name === 'AccidentLevel1', null, { timeout: seconds(20) });
    if (shots) await p.screenshot({ path: join(shots, 'editor-390x844.png') });
    await p.tap('#play');
    await p.waitForFunction(() => Module.ccall('EditorVisibleTexts', 'string', [], []).includes('LEVEL 1'), null, { timeout: seconds(60) });
    await p.close();
    await phone.close();
  });

  await check('no errors or warnings on any page', async () => {
    if (errors.length) throw new Error(errors.join(' | '));
  });
} catch (error) {
  failed++;
  console.log(`FAIL the test stopped: ${error.stack ?? error}`);
} finally {
  await browser.close();
  await server.stop();
  rmSync(work, { recursive: true, force: true });
}
console.log(`editor: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
