// A small static file server for build/web/: the right types for .wasm, .data and the
// manifest; the .br or .gz copy beside a file when the browser accepts that encoding (with
// Content-Encoding and Vary, so caches keep them apart); ETags, so a revalidation (the
// service worker copying what the page downloaded) costs a 304 and no body.
import {createServer} from 'node:http';
import {readFile, stat} from 'node:fs/promises';
import {extname, join, normalize} from 'node:path';

const types = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.ico': 'image/x-icon'};

// The encodings a request accepts, best first (q=0 refuses one).
function accepted(header = '') {
  const ok = new Set();
  for (const part of header.split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map(p => /^\s*q=([\d.]+)/.exec(p)).find(Boolean);
    if (name && !(q && Number(q[1]) === 0)) ok.add(name);
  }
  return [['br', '.br'], ['gzip', '.gz']].filter(([name]) => ok.has(name) || ok.has('*'));
}

export function serve(root, host = '127.0.0.1', port = 0) {
  const server = createServer(async (req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)).replace(/^(\.\.[/\\])+/, '');
    const file = join(root, path.endsWith('/') ? path + 'index.html' : path);
    try {
      const headers = {'Content-Type': types[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache',
        'Vary': 'Accept-Encoding'};
      const original = await stat(file);
      if (!original.isFile()) throw new Error('not a file');
      let sent = file, info = original;
      for (const [name, ext] of accepted(req.headers['accept-encoding'])) {
        const copy = await stat(file + ext).catch(() => null);
        if (copy?.isFile() && copy.mtimeMs >= original.mtimeMs) {  // an older copy is of another build
          sent = file + ext;
          info = copy;
          headers['Content-Encoding'] = name;
          break;
        }
      }
      headers['ETag'] = `"${info.size.toString(16)}-${Math.floor(info.mtimeMs).toString(16)}-${headers['Content-Encoding'] || 'id'}"`;
      if (req.headers['if-none-match'] === headers['ETag']) {
        res.writeHead(304, headers);
        res.end();
        return;
      }
      const body = await readFile(sent);
      res.writeHead(200, {...headers, 'Content-Length': body.length});
      res.end(req.method === 'HEAD' ? undefined : body);
    } catch {
      res.writeHead(404, {'Content-Type': 'text/plain'});
      res.end('not found');
    }
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [root, addr = '127.0.0.1:8080'] = process.argv.slice(2);
  const i = addr.lastIndexOf(':');
  const host = i > 0 ? addr.slice(0, i) : addr, port = i > 0 ? Number(addr.slice(i + 1)) : 8080;
  const server = await serve(root, host, port);
  console.log(`web: serving ${root} at http://${host}:${server.address().port}/ (Ctrl-C stops)`);
}
