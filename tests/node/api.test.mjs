// The page end of the bridge: texts travel well formed, replies and rejections pass unchanged.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { fakeBridge } from './page-fakes.mjs';

const bridge = fakeBridge((cmd) => {
  if (cmd === 'save_copy') throw 'folder_exists';
  return { ok: true };
});
globalThis.__TRELVIK_IPC__ = bridge;
const { invoke, wellFormed } = await import('../../ui/shell/api.js');

test('lone surrogates become U+FFFD, pairs stay', () => {
  const cases = [
    ['a\uD800b', 'a\uFFFDb'],
    ['\uDC00', '\uFFFD'],
    ['x\uD83D\uDE00y', 'x\uD83D\uDE00y'],
    ['\uDE00\uD83D', '\uFFFD\uFFFD'],
    ['plain', 'plain'],
  ];
  for (const [input, sent] of cases) assert.equal(wellFormed(input), sent, JSON.stringify(input));
});

test('every text inside the arguments is made well formed, other values untouched', () => {
  const args = { files: [{ path: '/a\uD800.html', text: 'x\uDFFF', bom: false, size: 3 }], seq: 7, none: null };
  assert.deepEqual(wellFormed(args), {
    files: [{ path: '/a\uFFFD.html', text: 'x\uFFFD', bom: false, size: 3 }],
    seq: 7,
    none: null,
  });
  assert.equal(args.files[0].text, 'x\uDFFF', 'the caller keeps its own text');
});

test('invoke passes the command and hands the reply or the bare error text on', async () => {
  assert.deepEqual(await invoke('get_prefs'), { ok: true });
  assert.deepEqual(bridge.calls.at(-1), ['get_prefs', undefined]);
  await invoke('log_error', { text: 'a\uD800' });
  assert.deepEqual(bridge.calls.at(-1), ['log_error', { text: 'a\uFFFD' }]);
  await assert.rejects(invoke('save_copy', {}), (e) => e === 'folder_exists');
});
