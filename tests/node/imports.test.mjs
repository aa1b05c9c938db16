// The build check (run by build-ui over the built page, generated modules
// included): an import of a name no module exports fails; a module loaded on
// demand may be absent.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import { checkImports } from '../../scripts/check-imports.mjs';

async function problemsOf(files) {
  const dir = mkdtempSync(join(tmpdir(), 'trelvik-imports-'));
  try {
    for (const [name, text] of Object.entries(files)) writeFileSync(join(dir, name), text);
    return await checkImports(dir);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

test('each kind of bad import is named with its file and line', async () => {
  const cases = [
    [{ 'a.js': "import { nope } from './b.js';\nnope();", 'b.js': 'export const yes = 1;' }, /a\.js:1: No matching export .* "nope"/],
    [{ 'a.js': "import * as b from './b.js';\n\nb.nope();", 'b.js': 'export const yes = 1;' }, /a\.js:3: Import "nope" will always be undefined/],
    [{ 'a.js': "export { nope } from './b.js';", 'b.js': 'export const yes = 1;' }, /No matching export/],
    [{ 'a.js': "import './gone.js';" }, /Could not resolve "\.\/gone\.js"/],
    [{ 'a.js': "import { EditorView } from '@codemirror/view';" }, /bare module names/],
  ];
  for (const [files, expected] of cases) {
    const problems = await problemsOf(files);
    assert.equal(problems.length, 1, JSON.stringify(problems));
    assert.match(problems[0], expected);
  }
});

test('a module loaded on demand may be missing, and is checked when present', async () => {
  assert.deepEqual(await problemsOf({ 'a.js': "import('./later.js').catch(() => null);" }), []);
  const problems = await problemsOf({
    'a.js': "import('./later.js');",
    'later.js': "import { nope } from './c.js';",
    'c.js': 'export const yes = 1;',
  });
  assert.equal(problems.length, 1, JSON.stringify(problems));
  assert.match(problems[0], /later\.js:1: No matching export/);
});
