// Turns the linked page into what is served: adds the render-scale script, the web app manifest,
// the icons and the service worker (stamped with a hash of every file it keeps, so a new build
// replaces the old offline copy, and with each file's own hash, so it copies the unchanged ones
// from that copy), writes the download sizes into the page for its loading bar,
// and leaves a brotli and a gzip copy beside each file that compresses. Run by the build after
// linking. With --editor it finishes the level editor's page instead (edit.html, its program and
// the scripts of web/editor/), which the service worker does not keep: the game's first visit
// fetches none of it.
//   node web/finish-build.mjs [--editor] BUILD_DIR
import { createHash } from 'node:crypto';
import { copyFileSync, mkdirSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const here = dirname(fileURLToPath(import.meta.url));
const editor = process.argv[2] === '--editor';
const out = process.argv[editor ? 3 : 2];
if (!out) {
  console.error('usage: node web/finish-build.mjs [--editor] BUILD_DIR');
  process.exit(2);
}

/// Writes the brotli and gzip copies beside each of `files` (relative to the site); returns the
/// bytes plain and as brotli.
function compress(files) {
  let plain = 0;
  let brotli = 0;
  for (const file of files) {
    const path = join(out, file);
    const data = readFileSync(path);
    const copies = [
      ['.br', brotliOf(data)],
      ['.gz', gzipSync(data, { level: 9 })],
    ];
    plain += data.length;
    brotli += data.length;
    for (const [suffix, packed] of copies) {
      // A copy that saves nothing is not worth a second request path.
      if (packed.length < data.length) {
        writeFileSync(path + suffix, packed);
        if (suffix === '.br') brotli += packed.length - data.length;
      } else {
        rmSync(path + suffix, { force: true });
      }
    }
  }
  return { plain, brotli };
}

/// The brotli copy of `data`, as the server sends it to a browser that takes brotli.
function brotliOf(data) {
  return brotliCompressSync(data, {
    params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: data.length },
  });
}

if (editor) {
  mkdirSync(join(out, 'editor'), { recursive: true });
  const scripts = readdirSync(join(here, 'editor')).filter((f) => f.endsWith('.js') || f.endsWith('.json'));
  for (const file of scripts) copyFileSync(join(here, 'editor', file), join(out, 'editor', file));
  // Both programs pack the same assets folder the same way: the editor's page fetches the game's
  // index.data (edit.html's locateFile), which a browser that has run the game holds already.
  if (!readFileSync(join(out, 'edit.data')).equals(readFileSync(join(out, 'index.data')))) {
    console.error(`finish-build: ${join(out, 'edit.data')} differs from index.data; both pack the assets folder`);
    process.exit(1);
  }
  for (const suffix of ['', '.br', '.gz']) rmSync(join(out, `edit.data${suffix}`), { force: true });
  const { plain, brotli } = compress(['edit.html', 'edit.js', 'edit.wasm', ...scripts.map((f) => `editor/${f}`)]);
  console.log(`finish-build: the editor, ${(plain / 1e6).toFixed(2)} MB of files, ${(brotli / 1e6).toFixed(2)} MB as brotli`);
  process.exit(0);
}

const icons = ['icon.svg', 'icon-192.png', 'icon-512.png', 'apple-touch-icon.png'];
for (const file of ['render-scale.js', 'manifest.webmanifest', ...icons]) copyFileSync(join(here, file), join(out, file));

// What the page downloads before the game can start: the loading bar counts these, at the size
// each travels (its brotli copy).
const downloads = ['index.wasm', 'index.data', 'index.js'];
const sizes = Object.fromEntries(downloads.map((f) => {
  const data = readFileSync(join(out, f));
  return [f, { size: data.length, sent: Math.min(data.length, brotliOf(data).length) }];
}));
const pagePath = join(out, 'index.html');
const page = readFileSync(pagePath, 'utf8');
if (!page.includes('RL_DOWNLOAD_SIZES')) {
  console.error(`finish-build: ${pagePath} has no RL_DOWNLOAD_SIZES to fill in`);
  process.exit(1);
}
writeFileSync(pagePath, page.replace('RL_DOWNLOAD_SIZES', JSON.stringify(sizes)));

// The files the service worker keeps for offline play.
const kept = ['index.html', 'render-scale.js', 'index.js', 'index.wasm', 'index.data', 'manifest.webmanifest', ...icons];
const hash = createHash('sha256');
const hashes = { './': null };
for (const file of kept) {
  const data = readFileSync(join(out, file));
  hash.update(file).update(data);
  hashes[file] = createHash('sha256').update(data).digest('hex').slice(0, 16);
}
hashes['./'] = hashes['index.html'];
const worker = readFileSync(join(here, 'sw.js'), 'utf8')
  .replace('RL_BUILD_VERSION', hash.digest('hex').slice(0, 16))
  .replace('RL_KEPT_FILES', JSON.stringify(['./', ...kept]))
  .replace('RL_KEPT_HASHES', JSON.stringify(hashes));
writeFileSync(join(out, 'sw.js'), worker);

const { plain, brotli } = compress([...kept, 'sw.js']);
console.log(`finish-build: ${(plain / 1e6).toFixed(2)} MB of files, ${(brotli / 1e6).toFixed(2)} MB as brotli`);
