// The page's layout as the README draws it: at the top of ui/ only what the web
// view loads first, every other module in the room of its concern, and every
// module opening with a comment that says its job.
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

const ui = join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'ui');
const SKELETON = ['app.js', 'index.html', 'style.css', 'fonts'];
const ROOMS = ['dialogs', 'files', 'help', 'preview', 'rename', 'shell', 'test-modes'];
const TEST_MODES = ['self-test', 'smoke-test', 'speed-check', 'test-kit.js'];

test('ui/ holds the page skeleton and the rooms, and test-modes/ one room per mode with the kit', () => {
  assert.deepEqual(readdirSync(ui).sort(), [...SKELETON, ...ROOMS].sort());
  assert.deepEqual(readdirSync(join(ui, 'test-modes')).sort(), TEST_MODES);
});

test('every page module opens with a comment that says its job', () => {
  const modules = readdirSync(ui, { recursive: true }).filter((name) => name.endsWith('.js'));
  assert.ok(modules.length > 50, `only ${modules.length} modules found`);
  const silent = modules.filter((name) => !/^\/\/ \S.{20,}/.test(readFileSync(join(ui, name), 'utf8')));
  assert.deepEqual(silent, []);
});
