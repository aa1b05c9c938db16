// The asset table generator: keys, content types and the policy hashes, all
// from the bytes it embeds.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

const script = join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'scripts', 'embed-assets.mjs');
const hash = (text) => `'sha256-${createHash('sha256').update(Buffer.from(text, 'utf8')).digest('base64')}'`;

function generate(files) {
  const dir = mkdtempSync(join(tmpdir(), 'trelvik-embed-'));
  try {
    for (const [name, text] of Object.entries(files)) {
      mkdirSync(dirname(join(dir, 'dist', name)), { recursive: true });
      writeFileSync(join(dir, 'dist', name), text);
    }
    execFileSync(process.execPath, [script, join(dir, 'dist'), join(dir, 'out.cpp')]);
    return readFileSync(join(dir, 'out.cpp'), 'utf8');
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

test('every script file gets its hash; a page gets the hashes of its own inline scripts only', () => {
  const inline = "\n  window.ready = 'é';\n";
  const out = generate({
    'index.html': `<script type="module" src="app.js"></script><script>${inline}</script>` +
      '<style>p{}</style><SCRIPT type="importmap">{}</SCRIPT>',
    'other.html': '<p>no script</p>',
    'app.js': 'export {};',
    'editor/a.js': 'export const a = 1;',
    'style.css': 'p{}',
  });
  assert.match(out, /\{"\/index\.html", \{std::string_view\(kAsset\d+, \d+\), "text\/html; charset=utf-8"\}\}/);
  assert.match(out, /\{"\/editor\/a\.js", \{std::string_view\(kAsset\d+, 19\), "text\/javascript; charset=utf-8"\}\}/);
  for (const text of ['export {};', 'export const a = 1;']) assert.ok(out.includes(`"${hash(text)}",`), text);
  assert.ok(!out.includes(hash('p{}')), 'a style sheet gets no hash');
  assert.ok(out.includes(`{"/index.html", {"${hash(inline)}", "${hash('{}')}"}},`), out.slice(-400));
  assert.ok(out.includes('{"/other.html", {}},'));
});

test('--documents keys each document by its path under the root, with its byte count', () => {
  const dir = mkdtempSync(join(tmpdir(), 'trelvik-embed-'));
  try {
    mkdirSync(join(dir, 'content'));
    writeFileSync(join(dir, 'content', 'a.json'), '["é"]\n');
    writeFileSync(join(dir, 'content', 'b.json'), '{}');
    execFileSync(process.execPath, [script, '--documents', dir, join(dir, 'out.cpp'),
      join(dir, 'content', 'a.json'), join(dir, 'content', 'b.json')]);
    const out = readFileSync(join(dir, 'out.cpp'), 'utf8');
    assert.match(out, /\{"content\/a\.json", std::string_view\(kDocument0, 7\)\},/);
    assert.match(out, /\{"content\/b\.json", std::string_view\(kDocument1, 2\)\},/);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});
