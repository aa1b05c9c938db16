// The boot's bundle: every module of the boot runs once, in the order its own
// imports give, and a module named by its path (statically or by import())
// is that one instance, with live bindings; on-demand modules stay out.
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { test } from 'node:test';
import { pathToFileURL } from 'node:url';
import { bundleBoot } from '../../scripts/bundle-boot.mjs';
import { bootModules } from '../../scripts/preload-boot-modules.mjs';

// A small page: the order the modules run in is written down by the one they share.
const PAGE = {
  'app.js': `import { log } from './shell/log.js';
import { count, bump } from './files/counter.js';
import two from './two.js';
import './side.js';
log('app');
export const seen = () => [count, two];
export { bump };
export const sprite = () => import('./icons.js');`,
  'shell/log.js': `export const order = [];
export function log(name) { order.push(name); }`,
  'files/counter.js': `import { log } from '../shell/log.js';
log('counter');
export let count = 0;
export function bump() { count += 1; }
export const later = () => import('./later.js');`,
  'two.js': `import { log } from './shell/log.js';
log('two');
export default 2;`,
  'side.js': `import { log } from './shell/log.js';
log('side');`,
  'files/later.js': `export const where = 'files/later';`,
  'icons.js': `export const where = 'icons';`,
};

function writePage(dir) {
  writeFileSync(join(dir, 'package.json'), '{"type": "module"}');
  for (const [file, text] of Object.entries(PAGE)) {
    mkdirSync(dirname(join(dir, file)), { recursive: true });
    writeFileSync(join(dir, file), `${text}\n`);
  }
}

const at = (dir, file) => import(pathToFileURL(join(dir, file)).href);

// The same page written twice, one copy left as it is and one to build; both go after the test.
function twoPages(t, builtName) {
  const plain = mkdtempSync(join(tmpdir(), 'boot-plain-'));
  const built = mkdtempSync(join(tmpdir(), `boot-${builtName}-`));
  t.after(() => {
    rmSync(plain, { recursive: true, force: true });
    rmSync(built, { recursive: true, force: true });
  });
  writePage(plain);
  writePage(built);
  return { plain, built };
}

test('the bundled boot runs as the modules did, and each path is the one instance', async (t) => {
  const { plain, built } = twoPages(t, 'built');
  const modules = await bootModules(built);
  assert.deepEqual([...modules].sort(), ['files/counter.js', 'shell/log.js', 'side.js', 'two.js']);
  await bundleBoot(built, 'app.js', modules);

  await at(plain, 'app.js');
  const app = await at(built, 'app.js');
  assert.deepEqual((await at(built, 'shell/log.js')).order, (await at(plain, 'shell/log.js')).order);
  assert.deepEqual((await at(built, 'shell/log.js')).order, ['counter', 'two', 'side', 'app']);

  // A binding the module changes is seen through its facade and through the page's own import.
  const counter = await at(built, 'files/counter.js');
  app.bump();
  counter.bump();
  assert.equal(counter.count, 2);
  assert.deepEqual(app.seen(), [2, 2]);
  assert.equal((await at(built, 'two.js')).default, 2);

  // What loads on demand stays a file of its own, named from where it was.
  assert.equal((await counter.later()).where, 'files/later');
  assert.equal((await app.sprite()).where, 'icons');
  const bundle = readFileSync(join(built, 'boot.js'), 'utf8');
  assert.doesNotMatch(bundle, /files\/later'|where = /);
  for (const file of modules) assert.match(readFileSync(join(built, file), 'utf8'), /^\/\/ Built: /);
});

test('a star re-export is refused, not guessed', async (t) => {
  const dir = mkdtempSync(join(tmpdir(), 'boot-star-'));
  t.after(() => rmSync(dir, { recursive: true, force: true }));
  writePage(dir);
  writeFileSync(join(dir, 'two.js'), "export * from './shell/log.js';\nexport default 2;\n");
  await assert.rejects(bundleBoot(dir, 'app.js', await bootModules(dir)), /export \*/);
});

test('a module the first frame loads before the bundle stays its own file, the one instance both use', async (t) => {
  const { plain, built } = twoPages(t, 'shared');
  const shared = ['shell/log.js'];
  const modules = (await bootModules(built)).filter((file) => !shared.includes(file));
  await bundleBoot(built, 'app.js', modules, shared);

  // Loaded first, as the first frame does, then the bundle: one log, written in the same order.
  const log = await at(built, 'shell/log.js');
  log.log('first');
  await at(built, 'app.js');
  const plainLog = await at(plain, 'shell/log.js');
  plainLog.log('first');
  await at(plain, 'app.js');
  assert.deepEqual(log.order, plainLog.order);
  assert.doesNotMatch(readFileSync(join(built, 'shell/log.js'), 'utf8'), /^\/\/ Built: /);
  const bundle = readFileSync(join(built, 'boot.js'), 'utf8');
  assert.doesNotMatch(bundle, /order = \[\]/);
  assert.match(bundle, /from "\.\/shell\/log\.js"/);
});
