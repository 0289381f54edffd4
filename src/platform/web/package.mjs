// Finishes build/web/ after the link: writes the service worker (sw.js) with the digest of
// every file the game needs offline, and beside each large file its .br and .gz (what
// scripts/web.sh serve sends to a browser that accepts them). Usage: node package.mjs DIR
import {createHash} from 'node:crypto';
import {readFileSync, writeFileSync, existsSync, statSync} from 'node:fs';
import {join, dirname} from 'node:path';
import {fileURLToPath} from 'node:url';
import {brotliCompressSync, gzipSync, constants} from 'node:zlib';

const dir = process.argv[2];
if (!dir || !existsSync(join(dir, 'index.html'))) {
  console.error('package: usage: node package.mjs DIR (DIR holds index.html and the built game)');
  process.exit(2);
}
// Everything the page loads; the start address ("./") is index.html.
const files = ['index.html', 'tidepath.js', 'tidepath.wasm', 'tidepath.data', 'manifest.webmanifest',
  'icons/icon-192.png', 'icons/icon-512.png', 'icons/icon-maskable-512.png', 'icons/apple-touch-icon.png',
  'icons/favicon-32.png'];
const sha = {};
for (const f of files) {
  if (!existsSync(join(dir, f))) {
    console.error(`package: ${join(dir, f)} is missing`);
    process.exit(1);
  }
  sha[f] = createHash('sha256').update(readFileSync(join(dir, f))).digest('hex');
}
const version = createHash('sha256').update(JSON.stringify(sha)).digest('hex').slice(0, 16);
const template = readFileSync(join(dirname(fileURLToPath(import.meta.url)), 'sw.js'), 'utf8');
writeFileSync(join(dir, 'sw.js'),
  `const VERSION = '${version}';\nconst FILES = ${JSON.stringify(sha, null, 1)};\n${template}`);

// Images are compressed already; text and the program shrink. A compressed copy is made
// again only when its file is newer.
const large = ['index.html', 'tidepath.js', 'tidepath.wasm', 'tidepath.data', 'manifest.webmanifest', 'sw.js'];
for (const f of large) {
  const path = join(dir, f), time = statSync(path).mtimeMs;
  const fresh = ext => existsSync(path + ext) && statSync(path + ext).mtimeMs >= time;
  if (fresh('.br') && fresh('.gz')) continue;
  const bytes = readFileSync(path);
  writeFileSync(path + '.br', brotliCompressSync(bytes, {params: {
    [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length}}));
  writeFileSync(path + '.gz', gzipSync(bytes, {level: 9}));
}
console.log(`package: ${dir} version ${version}, service worker and compressed copies written`);
