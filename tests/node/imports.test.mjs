// The build check (run by build-ui over the built page, generated modules
// included): an import of a name no module exports fails, and so does a circle
// of imports; a module loaded on demand may be absent.
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { test } from 'node:test';
import { checkImports } from '../../scripts/check-imports.mjs';

async function problemsOf(files) {
  const dir = mkdtempSync(join(tmpdir(), 'trelvik-imports-'));
  try {
    for (const [name, text] of Object.entries(files)) {
      mkdirSync(dirname(join(dir, name)), { recursive: true });
      writeFileSync(join(dir, name), text);
    }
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

test('modules that import each other, directly or round a circle, are refused with the circle named', async () => {
  const cases = [
    [{ 'a.js': "import { b } from './b.js';\nexport const a = 1;", 'b.js': "import { a } from './a.js';\nexport const b = 2;" },
      /import circle: a\.js -> b\.js -> a\.js/],
    [{
      'hub.js': "export { part } from './parts/part.js';\nexport const shared = 1;",
      'parts/part.js': "import { more } from './more.js';\nexport const part = more;",
      'parts/more.js': "import { shared } from '../hub.js';\nexport const more = shared;",
    }, /import circle: hub\.js -> parts\/part\.js -> parts\/more\.js -> hub\.js/],
    [{ 'a.js': "export const a = () => import('./b.js');", 'b.js': "import { a } from './a.js';\nexport const b = a;" },
      /import circle: a\.js -> b\.js -> a\.js/],
  ];
  for (const [files, expected] of cases) {
    const problems = await problemsOf(files);
    assert.equal(problems.length, 1, JSON.stringify(problems));
    assert.match(problems[0], expected);
  }
});

test('a module in a subfolder is checked too, and a tree without a circle passes', async () => {
  const problems = await problemsOf({ 'a.js': 'export const a = 1;', 'room/b.js': "import { nope } from '../a.js';\nnope();" });
  assert.equal(problems.length, 1, JSON.stringify(problems));
  assert.match(problems[0], /room\/b\.js:1: No matching export/);
  assert.deepEqual(
    await problemsOf({
      'hub.js': "import { x } from './room/x.js';\nimport { y } from './room/y.js';\nexport const z = x + y;",
      'room/x.js': "import { shared } from './shared.js';\nexport const x = shared;",
      'room/y.js': "import { shared } from './shared.js';\nexport const y = shared;",
      'room/shared.js': 'export const shared = 1;',
    }),
    [],
  );
});

test('the application reaches a test mode only on demand', async () => {
  const mode = { 'test-modes/kit.js': 'export const k = 1;', 'test-modes/mode.js': "import { k } from './kit.js';\nexport const run = () => k;" };
  const problems = await problemsOf({ ...mode, 'app.js': "import { run } from './test-modes/mode.js';\nrun();" });
  assert.equal(problems.length, 1, JSON.stringify(problems));
  assert.match(problems[0], /^app\.js: imports test-modes\/mode\.js; the application loads a test mode only on demand$/);
  assert.deepEqual(await problemsOf({ ...mode, 'app.js': "export const start = () => import('./test-modes/mode.js');" }), []);
});
