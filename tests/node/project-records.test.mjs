// The shared records of open work: which projects watch only their own files,
// and preview roots that change in the order the page asks.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { fakeBridge } from './page-fakes.mjs';

// Each reply waits until the test lets it go, as a busy native side would.
const waiting = [];
const bridge = fakeBridge();
const send = bridge.invoke;
bridge.invoke = (cmd, args) => {
  send(cmd, args);
  return new Promise((resolve) => waiting.push(resolve));
};
globalThis.__TRELVIK_IPC__ = bridge;
const { addRoot, releaseRoot, watchesOwnFiles } = await import('../../ui/files/project-records.js');

const tick = () => new Promise((resolve) => setImmediate(resolve));
const rootCalls = () => bridge.calls.filter(([cmd]) => cmd.endsWith('_root')).map(([cmd, args]) => `${cmd} ${args.folder}`);

test("a folder's root is added again only after its removal was answered", async () => {
  const removed = releaseRoot('/w/site', null);
  const added = addRoot('/w/site');
  const other = addRoot('/w/blog');
  await tick();
  assert.deepEqual(rootCalls(), ['remove_root /w/site', 'add_root /w/blog'], 'another folder does not wait');
  waiting.shift()();
  await removed;
  await tick();
  assert.deepEqual(rootCalls(), ['remove_root /w/site', 'add_root /w/blog', 'add_root /w/site']);
  for (const resolve of waiting.splice(0)) resolve();
  await Promise.all([added, other]);
  const again = addRoot('/w/site');
  assert.equal(rootCalls().length, 4, 'with nothing in flight the add goes at once');
  const twice = addRoot('/w/site');
  assert.equal(rootCalls().length, 5, 'an add after an add goes at once too');
  const gone = releaseRoot('/w/site', null);
  await tick();
  assert.equal(rootCalls().length, 5, 'the removal waits for both adds');
  waiting.pop()();
  await twice;
  await tick();
  assert.equal(rootCalls().length, 5, 'the second add answered, the removal still waits for the first');
  waiting.shift()();
  await again;
  await tick();
  assert.equal(rootCalls().at(-1), 'remove_root /w/site');
  waiting.shift()();
  await gone;
});

test('a project watches only its own files out of a big folder, or holding only other files', () => {
  const cases = [
    [{ folder: '/w', fromFolder: false, bigFolder: false }, [true, false], false],
    [{ folder: '/w', fromFolder: false, bigFolder: false }, [false, false], true],
    [{ folder: '/w', fromFolder: true, bigFolder: false }, [false], false],
    [{ folder: '/w', fromFolder: true, bigFolder: true }, [true], true],
    [{ folder: '/w', fromFolder: false, bigFolder: false }, [], false],
    [{ folder: null, fromFolder: false, bigFolder: true }, [false], false],
  ];
  for (const [flags, teaching, lone] of cases) assert.equal(watchesOwnFiles(flags, teaching), lone, JSON.stringify([flags, teaching]));
});
