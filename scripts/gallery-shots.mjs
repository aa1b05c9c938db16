#!/usr/bin/env node
// Renders every gallery template's index.html in this web engine and writes its
// preview (960 x 600) and thumbnail (160 x 100) as WebP. A template whose files
// have not changed since its last pictures is not rendered again.
// Usage: node scripts/gallery-shots.mjs SHOTS_TOOL PAGES_DIR GALLERY_OUT
import { execFile } from 'node:child_process';
import { createHash } from 'node:crypto';
import { existsSync, mkdirSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { promisify } from 'node:util';

const run = promisify(execFile);
// The real ImageMagick: /usr/local/bin may hold a stand-in of the same name.
const CONVERT = existsSync('/usr/bin/convert') ? '/usr/bin/convert' : 'convert';

const [tool, pages, out] = process.argv.slice(2);
if (!tool || !pages || !out) {
  console.error('usage: gallery-shots.mjs SHOTS_TOOL PAGES_DIR GALLERY_OUT');
  process.exit(2);
}
for (const dir of ['thumbs', 'previews']) mkdirSync(join(out, dir), { recursive: true });

const jobs = readFileSync(join(pages, 'jobs.tsv'), 'utf8').trim().split('\n').map((line) => line.split('\t'));
const stampOf = (name) => {
  const hash = createHash('sha256');
  const folder = join(pages, name);
  for (const file of readdirSync(folder).sort()) hash.update(file + '\0').update(readFileSync(join(folder, file)));
  return hash.digest('hex');
};
const cacheDir = join(pages, '..', 'gallery-shots-cache');
mkdirSync(cacheDir, { recursive: true });
const stale = jobs.filter(([, name]) => {
  const stamp = join(cacheDir, name + '.stamp');
  const done = existsSync(join(out, 'thumbs', name + '.webp')) && existsSync(join(out, 'previews', name + '.webp'));
  return !done || !existsSync(stamp) || readFileSync(stamp, 'utf8') !== stampOf(name);
});
if (stale.length === 0) process.exit(0);

const list = join(cacheDir, 'jobs.tsv');
writeFileSync(list, stale.map(([page, name, needs]) => [page, join(cacheDir, name + '.png'), needs].join('\t')).join('\n') + '\n');
const env = { ...process.env, GSK_RENDERER: 'cairo', WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS: '1' };
try {
  await run('xvfb-run', ['-a', '-s', '-screen 0 1280x800x24', tool, '960', '600', list], { env });
} catch (e) {
  console.error(e.stderr || e.message);
  process.exit(1);
}
// -strip and no dates: the same page gives the same bytes.
await Promise.all(
  stale.map(async ([, name]) => {
    const png = join(cacheDir, name + '.png');
    await run(CONVERT, [png, '-strip', '-resize', '960x600!', '-quality', '82', join(out, 'previews', name + '.webp')]);
    await run(CONVERT, [png, '-strip', '-resize', '160x100!', '-quality', '85', join(out, 'thumbs', name + '.webp')]);
    writeFileSync(join(cacheDir, name + '.stamp'), stampOf(name));
  }),
);
