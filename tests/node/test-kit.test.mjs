// The pieces of the test pages that need no page: waits, rows and statistics.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, writeFileSync, existsSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL, fileURLToPath } from 'node:url';
import { until, eq, testRunner, stats, frameStats, slug, shotName, speedFileName, kth, optionalTests } from '../../ui/test-modes/test-kit.js';

test('until names the state at the end of the wait when its message is a function', async () => {
  // The value changes 20 ms in, seen by the polls: a timer for it could still
  // be queued behind a poll after a stall, and the row would fail at random.
  for (const stall of [0, 200]) {
    let phase = 'start';
    const started = Date.now();
    // A busy page thread 10 ms in, for as long as the stall.
    setTimeout(() => {
      for (const end = Date.now() + stall; Date.now() < end; );
    }, 10);
    const waiting = until(() => {
      if (Date.now() - started >= 20) phase = 'end';
      return false;
    }, () => 'phase ' + phase, 120);
    await assert.rejects(waiting, { message: 'timed out: phase end' }, 'after a stall of ' + stall + ' ms');
  }
  assert.equal(await until(() => 7, 'never'), 7);
});

test('eq says what it got and what it wanted', () => {
  assert.throws(() => eq(1, '1', 'size'), { message: 'size: got 1, wanted "1"' });
  assert.throws(() => eq([], []), { message: 'expected equal: got [], wanted []' });
});

test('rows: pass, detail, failure, script error and cleanup failure', async () => {
  const errors = [];
  let cleanups = 0;
  const { t, rows } = testRunner({
    errors: () => errors,
    cleanup: async () => { if (++cleanups === 4) throw new Error('the My page side did not come back'); },
  });
  await t('passes', async () => {});
  await t('has a detail', async () => 'information only: 3 ms');
  await t('fails', async () => { throw new Error('boom'); });
  await t('logs an error', async () => { errors.push('2026-01-01T00:00:00Z error: ' + 'x'.repeat(400)); });
  assert.deepEqual(rows.map((r) => Object.keys(r)), [
    ['name', 'ok', 'ms'], ['name', 'ok', 'ms', 'detail'], ['name', 'ok', 'error'], ['name', 'ok', 'ms', 'error'],
    ['name', 'ok', 'error'],
  ]);
  assert.equal(rows[1].detail, 'information only: 3 ms');
  assert.equal(rows[2].error, 'boom');
  assert.equal(rows[3].ok, false);
  assert.ok(rows[3].error.startsWith('script error: 2026'));
  assert.equal(rows[3].error.length, 'script error: '.length + 300);
  assert.deepEqual(rows[4], { name: 'logs an error (cleanup)', ok: false, error: 'the My page side did not come back' });
});

test('a filter keeps only names that hold it, case-sensitively', async () => {
  const { t, rows } = testRunner({ filter: 'drag' });
  for (const name of ['a divider drag width', 'Drag', 'nothing']) await t(name, async () => {});
  assert.deepEqual(rows.map((r) => r.name), ['a divider drag width']);
});

test('stats: median, p95 and max by index floor(q × n)', () => {
  assert.equal(stats([]), null);
  assert.deepEqual(stats([4.26]), { n: 1, median: 4.3, p95: 4.3, max: 4.3 });
  const list = (n) => Array.from({ length: n }, (_, i) => n - i); // n..1, unsorted
  assert.equal(stats(list(60)).p95, 58);
  assert.equal(stats(list(40)).p95, 39);
  assert.equal(stats(list(10)).p95, 10);
  assert.equal(stats(list(10)).median, 6);
  assert.deepEqual(frameStats([16, 17, 33, 16]), { frames: 4, percentOver20: 25, n: 4, median: 17, p95: 33, max: 33 });
  assert.equal(kth([5, 1, 3], 2), 3);
});

test('picture and report names', () => {
  assert.equal(slug('Welcome screen'), 'welcome-screen');
  assert.equal(slug('Change Name: a click on the name…'), 'change-name-a-click-on-the-name');
  assert.equal(shotName(1, slug('Welcome screen')), 'smoke-01-welcome-screen.png');
  assert.equal(shotName(28, 'make-a-new-file-dialog'), 'smoke-28-make-a-new-file-dialog.png');
  const name = speedFileName('2026-12-21T17:30:01.250Z');
  assert.equal(name, 'speed-2026-12-21T17-30-01-250Z.json');
  assert.equal(name.split('.').length, 2);
});

test('a module of tests that is not there reads as empty, one that is there but broken throws', async () => {
  const dir = mkdtempSync(join(tmpdir(), 'test-kit-'));
  try {
    writeFileSync(join(dir, 'good.js'), 'export const seeTests = () => 1;\n');
    writeFileSync(join(dir, 'broken.js'), 'export const seeTests = ( => 1;\n');
    writeFileSync(join(dir, 'bad-import.js'), "import { nothing } from './good.js';\nexport const seeTests = nothing;\n");
    const url = (name) => pathToFileURL(join(dir, name)).href;
    const there = async (path) => existsSync(fileURLToPath(path));
    assert.equal(typeof (await optionalTests(url('good.js'), there)).seeTests, 'function');
    assert.deepEqual(await optionalTests(url('missing.js'), there), {});
    await assert.rejects(optionalTests(url('broken.js'), there), SyntaxError);
    await assert.rejects(optionalTests(url('bad-import.js'), there), SyntaxError);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});
