// Mirrors the game's assets into the folder the browser build packs (node stage-assets.mjs
// SRC DST): JSON without the spaces, line breaks and comments between its tokens (what
// AssetDatabase's CompactJson takes out before parsing anyway, so the game reads the same
// documents), everything else as it is. Less to download, unpack and compact at start.
// Leaves out the build scripts (*.py) and the page's icons (Web/); a file gone from SRC goes
// from DST too. A file is written again only when its source is newer.
import {copyFileSync, existsSync, mkdirSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync} from 'node:fs';
import {join} from 'node:path';
import {fileURLToPath} from 'node:url';

const word = c => (c >= 48 && c <= 57) || (c >= 97 && c <= 122) || (c >= 65 && c <= 90) || c === 46 || c === 45 || c === 43;
// Byte for byte the same rules as CompactJson in AssetDatabase.cpp.
export function compactJson(text) {
  const n = text.length, out = Buffer.alloc(n);
  let o = 0, gap = false;
  const emit = c => {
    if (gap && o > 0 && word(out[o - 1]) && word(c)) out[o++] = 32;
    gap = false;
    out[o++] = c;
  };
  for (let i = 0; i < n;) {
    const c = text[i];
    if (c === 32 || c === 10 || c === 13 || c === 9) {
      gap = true;
      ++i;
    } else if (c === 34) {
      let end = i + 1;
      while (end < n && text[end] !== 34) end += text[end] === 92 ? 2 : 1;
      if (end >= n) end = n - 1;  // unclosed: copied to the end, the parser reports it
      emit(34);
      for (let k = i + 1; k <= end; ++k) out[o++] = text[k];
      i = end + 1;
    } else if (c === 47 && i + 1 < n && text[i + 1] === 47) {
      const end = text.indexOf(10, i);
      i = end < 0 ? n : end;
      gap = true;
    } else if (c === 47 && i + 1 < n && text[i + 1] === 42) {
      const end = text.indexOf('*/', i + 2);
      if (end < 0) {  // unclosed: left as it is
        emit(c);
        ++i;
        continue;
      }
      i = end + 2;
      gap = true;
    } else {
      emit(c);
      ++i;
    }
  }
  return out.subarray(0, o);
}

// Returns how many files it wrote.
export function stageAssets(src, dst) {
  const self = statSync(fileURLToPath(import.meta.url)).mtimeMs;  // new rules: every file again
  let written = 0;
  const mirror = (from, to, top) => {
    mkdirSync(to, {recursive: true});
    const keep = new Set();
    for (const e of readdirSync(from, {withFileTypes: true})) {
      if (e.name.endsWith('.py') || (top && e.name === 'Web')) continue;
      keep.add(e.name);
      const a = join(from, e.name), b = join(to, e.name);
      if (e.isDirectory()) {
        mirror(a, b, false);
        continue;
      }
      if (existsSync(b) && statSync(b).mtimeMs >= Math.max(statSync(a).mtimeMs, self)) continue;
      if (e.name.endsWith('.json')) writeFileSync(b, compactJson(readFileSync(a)));
      else copyFileSync(a, b);
      ++written;
    }
    for (const name of readdirSync(to)) if (!keep.has(name)) rmSync(join(to, name), {recursive: true, force: true});
  };
  mirror(src, dst, true);
  return written;
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [src, dst] = process.argv.slice(2);
  if (!src || !dst || !existsSync(src)) {
    console.error('stage-assets: usage: node stage-assets.mjs SRC DST (SRC is the assets folder)');
    process.exit(2);
  }
  console.log(`stage-assets: ${dst} (${stageAssets(src, dst)} files written)`);
}
