// Serves the web build's folder on 127.0.0.1 (make web-serve, and the browser tests).
//   node serve.mjs [SITE_DIR] [PORT]    (PORT 0: any free port; the address is printed)
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.svg': 'image/svg+xml', '.png': 'image/png',
  '.script': 'text/plain; charset=utf-8',
};

// Starts serving `root` (and, under /extra/, the files a test hands in). Resolves to
// { server, url }.
export function serve(root, port = 0, extra = new Map()) {
  const base = resolve(root);
  const server = createServer(async (req, res) => {
    try {
      const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
      let body;
      let file;
      if (extra.has(path)) {
        body = extra.get(path);
        file = path;
      } else {
        file = normalize(join(base, path.endsWith('/') ? path + 'index.html' : path));
        if (file !== base && !file.startsWith(base + sep)) throw new Error('outside');
        if (!(await stat(file)).isFile()) throw new Error('not a file');
        body = await readFile(file);
      }
      res.writeHead(200, {
        'Content-Type': types[extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
      });
      res.end(body);
    } catch {
      res.writeHead(404, { 'Content-Type': 'text/plain' });
      res.end('not found\n');
    }
  });
  return new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => {
      ok({ server, url: `http://127.0.0.1:${server.address().port}/` });
    });
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const root = process.argv[2] || 'build/web/site';
  const port = Number(process.argv[3] || 8080);
  const { url } = await serve(root, port);
  console.log(`Archer Duel is served at ${url} (Ctrl+C stops it)`);
}
