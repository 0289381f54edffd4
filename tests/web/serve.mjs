// A small static file server for build/web/ (the right types for .wasm and .data).
import {createServer} from 'node:http';
import {readFile} from 'node:fs/promises';
import {extname, join, normalize} from 'node:path';

const types = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.json': 'application/json'};

export function serve(root, host = '127.0.0.1', port = 0) {
  const server = createServer(async (req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)).replace(/^(\.\.[/\\])+/, '');
    const file = join(root, path.endsWith('/') ? path + 'index.html' : path);
    try {
      const body = await readFile(file);
      res.writeHead(200, {'Content-Type': types[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache'});
      res.end(body);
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
