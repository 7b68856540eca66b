// The browser build's static server: node's own http(s), no packages.
//   node web/server.mjs [--root DIR] [--host ADDRESS] [--port N] [--cert FILE --key FILE] [--log]
// Serves DIR (default build/web) on ADDRESS (default 127.0.0.1, this machine only) and PORT
// (default 8000; 0 takes a free one). Each file goes out precompressed when the build left a
// .br or .gz beside it and the browser accepts that encoding. File names carry no version, so
// every answer is revalidated (no-cache with an ETag: an unchanged file costs a 304); the
// service worker is what makes the page start without the network. Prints one line,
// "serving URL", once it listens; with --log, one line a response, "sent PATH STATUS BYTES" (the
// body's bytes as they travel), which the browser test counts a visit's download by.
import { createReadStream, readFileSync, statSync } from 'node:fs';
import { createServer as createHttpServer } from 'node:http';
import { createServer as createHttpsServer } from 'node:https';
import { extname, join, normalize, resolve, sep } from 'node:path';

const usage = 'usage: node web/server.mjs [--root DIR] [--host ADDRESS] [--port N] [--cert FILE --key FILE] [--log]';

function parseArgs(argv) {
  const options = { root: 'build/web', host: '127.0.0.1', port: 8000 };
  for (let i = 0; i < argv.length; i++) {
    const name = argv[i];
    const value = () => {
      if (i + 1 >= argv.length) throw new Error(`${name}: needs a value`);
      return argv[++i];
    };
    if (name === '--root') options.root = value();
    else if (name === '--host') options.host = value();
    else if (name === '--cert') options.cert = value();
    else if (name === '--key') options.key = value();
    else if (name === '--log') options.log = true;
    else if (name === '--port') {
      const text = value();
      const port = Number(text);
      if (!/^\d+$/.test(text) || port > 65535) throw new Error(`--port: "${text}" is not a port number (0 to 65535)`);
      options.port = port;
    } else if (name === '--help' || name === '-h') {
      console.log(usage);
      process.exit(0);
    } else throw new Error(`${name}: unknown option\n${usage}`);
  }
  if (Boolean(options.cert) !== Boolean(options.key)) throw new Error('--cert and --key go together');
  return options;
}

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.txt': 'text/plain; charset=utf-8',
};

/// The file of a request path inside root, or null when the path would leave it.
function fileOf(root, urlPath) {
  let path;
  try {
    path = decodeURIComponent(urlPath);
  } catch {
    return null;
  }
  if (path.includes('\0')) return null;
  const file = normalize(join(root, path.endsWith('/') ? `${path}index.html` : path));
  return file.startsWith(root + sep) ? file : null;
}

function statFile(file) {
  try {
    const stats = statSync(file);
    return stats.isFile() ? stats : null;
  } catch {
    return null;
  }
}

/// The precompressed copy to send, if the browser takes its encoding: brotli first, it is smaller.
function encodedCopy(file, acceptEncoding) {
  const accepted = new Set(String(acceptEncoding ?? '').split(',').map((e) => e.trim().split(';')[0]));
  for (const [encoding, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
    if (!accepted.has(encoding)) continue;
    const stats = statFile(file + suffix);
    if (stats) return { encoding, file: file + suffix, stats };
  }
  return null;
}

export function startServer({ root, host, port, cert, key, log }) {
  const base = resolve(root);
  const handler = (req, res) => {
    if (log) {
      let bytes = 0;
      const write = res.write.bind(res);
      res.write = (chunk, ...rest) => {
        bytes += chunk.length;
        return write(chunk, ...rest);
      };
      res.on('finish', () => console.log(`sent ${req.url} ${res.statusCode} ${bytes}`));
    }
    res.setHeader('X-Content-Type-Options', 'nosniff');
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    const file = fileOf(base, new URL(req.url, 'http://localhost').pathname);
    const stats = file && !file.endsWith('.br') && !file.endsWith('.gz') ? statFile(file) : null;
    if (!stats) {
      res.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' }).end('not found\n');
      return;
    }
    const copy = encodedCopy(file, req.headers['accept-encoding']);
    const sent = copy ?? { file, stats };
    const etag = `"${stats.size.toString(36)}-${Math.floor(stats.mtimeMs).toString(36)}${copy ? `-${copy.encoding}` : ''}"`;
    const headers = {
      'Content-Type': types[extname(file)] ?? 'application/octet-stream',
      'Cache-Control': 'no-cache',
      ETag: etag,
      Vary: 'Accept-Encoding',
    };
    if (req.headers['if-none-match'] === etag) {
      res.writeHead(304, headers).end();
      return;
    }
    if (copy) headers['Content-Encoding'] = copy.encoding;
    headers['Content-Length'] = sent.stats.size;
    res.writeHead(200, headers);
    if (req.method === 'HEAD') {
      res.end();
      return;
    }
    createReadStream(sent.file).on('error', () => res.destroy()).pipe(res);
  };
  const server = cert
    ? createHttpsServer({ cert: readFileSync(cert), key: readFileSync(key) }, handler)
    : createHttpServer(handler);
  return new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(port, host, () => {
      const address = server.address();
      const shown = address.family === 'IPv6' ? `[${address.address}]` : address.address;
      ok({ server, url: `${cert ? 'https' : 'http'}://${shown}:${address.port}/` });
    });
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  let options;
  try {
    options = parseArgs(process.argv.slice(2));
    if (!statFile(join(resolve(options.root), 'index.html'))) {
      throw new Error(`no index.html in ${resolve(options.root)} (run scripts/web build)`);
    }
  } catch (error) {
    console.error(`server: ${error.message}`);
    process.exit(2);
  }
  startServer(options).then(
    ({ url }) => console.log(`serving ${url}`),
    (error) => {
      console.error(`server: cannot listen on ${options.host}:${options.port}: ${error.message}`);
      process.exit(1);
    },
  );
}
