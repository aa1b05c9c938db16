// The CI reader of the test pages' reports: a missing, stale or misshapen report,
// or a failed row, must fail the run.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { copyFileSync, mkdtempSync, rmSync, truncateSync, utimesSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { STEP_NAMES, INNER_SHOTS } from '../../ui/test-modes/smoke-test/smoke-step-names.js';
import { NUMBERED_OWN_TESTS, OWN_ROWS } from '../../ui/test-modes/self-test/own-test-names.js';
import { shotName, slug } from '../../ui/test-modes/test-kit.js';

const SCRIPT = new URL('../blackbox/report_rows.mjs', import.meta.url).pathname;
const START = Date.parse('2026-03-01T10:00:00.000Z');

function selfTestReport(patch = {}) {
  const results = [
    { name: 'one', ok: true, ms: 3 },
    { name: 'two', ok: true, ms: 5, detail: 'measured' },
  ];
  return {
    createdAt: '2026-03-01T10:00:05.000Z', ua: 'WebKit', lastCopied: null, total: 2, passed: 2, failed: 0,
    lostLoads: 0, lostTraces: [], nativeTrace: [], filter: 'one', minTests: 202, errors: [], results, ...patch,
  };
}

function read(label, report) {
  const dir = mkdtempSync(join(tmpdir(), 'report-rows-'));
  try {
    const file = join(dir, 'report.json');
    if (report !== undefined) writeFileSync(file, typeof report === 'string' ? report : JSON.stringify(report));
    const run = spawnSync(process.execPath, [SCRIPT, label, file, String(START)], { encoding: 'utf8' });
    return { status: run.status, lines: run.stdout.trim().split('\n') };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

test('a fresh, well-formed report passes with one line per row', () => {
  const { status, lines } = read('self-test', selfTestReport());
  assert.equal(status, 0);
  assert.deepEqual(lines, ['PASS self-test: one', 'PASS self-test: two']);
});

test('the report is rejected when missing, stale, not JSON or misshapen, or when a row failed', () => {
  const { results } = selfTestReport();
  const { lastCopied, ...noLastCopied } = selfTestReport();
  const cases = [
    ['missing', undefined, 'no report was written'],
    ['not JSON', '{"createdAt":', 'not JSON'],
    ['stale', selfTestReport({ createdAt: '2026-03-01T09:59:59.999Z' }), 'stale'],
    ['no time', selfTestReport({ createdAt: undefined }), 'stale'],
    ['a key left out', noLastCopied, "the report's keys"],
    ['keys out of order', { ua: 'WebKit', ...selfTestReport() }, "the report's keys"],
    ['a native trace with no lost load', selfTestReport({ nativeTrace: ['GET x'] }), 'native trace'],
    ['a wrong total', selfTestReport({ total: 3 }), 'total 3 for 2 rows'],
    ['wrong counts', selfTestReport({ passed: 1, failed: 1 }), 'passed 1 and failed 1'],
    ['a failed row', selfTestReport({ passed: 1, failed: 1, results: [results[0], { name: 'two', ok: false, error: 'boom' }] }), 'two: boom'],
    ['row keys out of order', selfTestReport({ results: [results[0], { ok: true, name: 'two', ms: 1 }] }), 'two: row keys'],
    ['a pass without its time', selfTestReport({ results: [results[0], { name: 'two', ok: true }] }), 'two: row keys'],
    ['a page error between rows', selfTestReport({ errors: ['TypeError: x is undefined', 'y'] }),
      '2 page errors in the run, the first: TypeError: x is undefined'],
  ];
  for (const [what, report, text] of cases) {
    const { status, lines } = read('self-test', report);
    assert.equal(status, 1, what);
    assert.ok(lines.some((line) => line.startsWith('FAIL self-test: ') && line.includes(text)), what + ': ' + lines.join(' | '));
  }
});

test('numbered own tests must run in the order of their numbers', () => {
  const row = (name) => ({ name, ok: true, ms: 1 });
  const divider = 'the divider moves a guide line, and the panels take the width on let go';
  const textSize = 'text size: buttons, limits, and the code really changes';
  const cases = [
    [[divider, 'ours', textSize], 0, 'PASS self-test: the 2 numbered own tests ran in the order of their numbers'],
    [[textSize, 'ours', divider], 1, 'FAIL self-test: own test 2 ran after own test 90'],
  ];
  for (const [names, wanted, line] of cases) {
    const results = names.map(row);
    const { status, lines } = read('self-test', selfTestReport({ results, total: 3, passed: 3 }));
    assert.equal(status, wanted, names.join(', '));
    assert.equal(lines.at(-1), line);
  }
});

test('a run of all tests must hold the 202 rows, and the run of our own rows none of the numbered', () => {
  const row = (name) => ({ name, ok: true, ms: 1 });
  const all = NUMBERED_OWN_TESTS.map(row).concat(Array.from({ length: 110 }, (_, i) => row('suite row ' + i)));
  const report = (filter, results) => selfTestReport({ filter, results, total: results.length, passed: results.length });
  const cases = [
    ['all 202', report('all', all), 0, 'PASS self-test: all 202 tests ran, 92 of them numbered'],
    ['all, a suite row short', report('all', all.slice(0, -1)), 1, 'FAIL self-test: 201 rows of 202, 92 of 92 numbered tests'],
    ['all, a row of our own in place of a numbered one', report('all', [row('ours'), ...all.slice(1)]), 1,
      'FAIL self-test: 202 rows of 202, 91 of 92 numbered tests'],
    ['ours apart', report(OWN_ROWS, [row('ours'), row('also ours')]), 0, 'PASS self-test: the 2 rows of our own ran apart'],
    ['a numbered test among ours', report(OWN_ROWS, [row('ours'), all[0]]), 1,
      'FAIL self-test: the run of our own rows holds 2 rows, 1 of them numbered'],
    ['none of ours', report(OWN_ROWS, []), 1, 'FAIL self-test: the run of our own rows holds 0 rows, 0 of them numbered'],
    ['a name that holds the word of our own rows', report('all', [...all.slice(0, -1), row('suite row ' + OWN_ROWS)]), 1,
      `FAIL self-test: the row "suite row ${OWN_ROWS}" holds ${OWN_ROWS}, the filter word of our own rows`],
    ['"more" is a name filter like any other', report('more', [row('one more row')]), 0, 'PASS self-test: one more row'],
  ];
  for (const [what, rep, wanted, line] of cases) {
    const { status, lines } = read('self-test', rep);
    assert.equal(status, wanted, what);
    assert.equal(lines.at(-1), line, what);
  }
});

// The timing blocks' rows, by filter word, as a run of that word writes them.
const TIMING_RUNS = {
  lost: [{ name: '40 opens of a saved 3-file project: 0 lost, 0 not closed first, median 169 ms, slowest 253 ms', ok: true, error: 'times 240 189' }],
  perf: ['switchTo whole', 'renderStrip', 'updateHeader', 'doc toString'].map((label) => ({ name: 'perf ' + label, ok: true, ms: 7, p95: 13.5 })),
  huge: ['dispatch, all listeners', 'state.update only', 'preview.onKey', 'updateHeader', 'unfinishedTagAt', 'doc toString', 'view.measure']
    .map((label) => ({ name: 'perf huge ' + label, ok: true, ms: 1, p95: 3 }))
    .concat({ name: 'perf huge helper apply (lastMs)', ok: true, ms: 15, p95: null }),
  drag: ['base', 'after 24 help topics', 'after 160 digits', 'after 160 digits, no hidden views']
    .map((label) => ({ name: 'drag ' + label, ok: true, ms: 16.7, p95: 17.1, over: 0.6, max: 33.4, layout: 0.12, layout95: 0.3 })),
};

test('a timing block passes with its rows and their figures, after the rows its word picks by name', () => {
  const named = { name: 'a key during a full load is not lost', ok: true, ms: 303 };
  const cases = [
    ['lost', [named, ...TIMING_RUNS.lost], 'PASS self-test: ' + TIMING_RUNS.lost[0].name + ': times 240 189'],
    ['perf', TIMING_RUNS.perf, 'PASS self-test: perf doc toString: ms 7, p95 13.5'],
    ['huge', TIMING_RUNS.huge, 'PASS self-test: perf huge helper apply (lastMs): ms 15, p95 null'],
    ['drag', TIMING_RUNS.drag,
      'PASS self-test: drag after 160 digits, no hidden views: ms 16.7, p95 17.1, over 0.6, max 33.4, layout 0.12, layout95 0.3'],
  ];
  for (const [word, results, line] of cases) {
    const { status, lines } = read('self-test', selfTestReport({ filter: word, results, total: results.length, passed: results.length }));
    assert.equal(status, 0, word + ': ' + lines.join(' | '));
    assert.ok(lines.includes(line), word + ': ' + lines.join(' | '));
    const n = TIMING_RUNS[word].length;
    assert.equal(lines.at(-1), `PASS self-test: the ${word} timing block wrote its ${n} row${n === 1 ? '' : 's'}`);
  }
});

test('a timing block fails with a row missing, misshapen, without figures, or one that says it failed', () => {
  const drag = TIMING_RUNS.drag;
  const cases = [
    ['a row missing', 'drag', drag.slice(0, 3), 'FAIL self-test: the drag timing block wrote no row "drag after 160 digits, no hidden views"'],
    ['no rows: the block stopped', 'drag', [{ name: 'timing drag', ok: false, error: 'boom' }], 'FAIL self-test: timing drag: boom'],
    ['a figure missing', 'drag', [...drag.slice(0, 3), { ...drag[3], layout95: undefined }], 'drag after 160 digits, no hidden views: row keys'],
    ['a figure that is no number', 'perf', [{ ...TIMING_RUNS.perf[0], ms: null }, ...TIMING_RUNS.perf.slice(1)], 'perf switchTo whole: row keys'],
    ['a lost load', 'lost', [{ name: '40 opens of a saved 3-file project: 1 lost, 0 not closed first, median 1 ms, slowest 2 ms', ok: false, error: 'times 1 2' }],
      'FAIL self-test: 40 opens of a saved 3-file project: 1 lost, 0 not closed first, median 1 ms, slowest 2 ms: times 1 2'],
  ];
  for (const [what, word, results, text] of cases) {
    const passed = results.filter((row) => row.ok).length;
    const report = selfTestReport({ filter: word, results, total: results.length, passed, failed: results.length - passed });
    const { status, lines } = read('self-test', report);
    assert.equal(status, 1, what);
    assert.ok(lines.some((line) => line.startsWith('FAIL self-test: ') && line.includes(text)), what + ': ' + lines.join(' | '));
  }
});

test('a smoke step without its picture fails', () => {
  const step = (shot) => ({ name: 'Welcome screen', ok: true, ms: 40, shot });
  const report = (row) => ({
    createdAt: '2026-03-01T10:00:05.000Z', ua: 'WebKit', total: 1, passed: 1, failed: 0, lostLoads: 0, lostTraces: [],
    nativeTrace: [], keyWindow: true, errors: [], minSteps: 49, results: [row],
  });
  for (const [what, row, text] of [
    ['no picture taken', step(null), 'no picture was taken'],
    ['a picture not written', step('smoke-01-welcome-screen.png'), 'is missing'],
    ['no shot key', { name: 'Welcome screen', ok: true, ms: 40 }, 'row keys'],
  ]) {
    const { status, lines } = read('smoke', report(row));
    assert.equal(status, 1, what);
    assert.ok(lines.some((line) => line.startsWith('FAIL smoke: Welcome screen: ') && line.includes(text)), what + ': ' + lines.join(' | '));
  }
});

// A whole smoke run in a log folder: 49 steps, each with its picture, and the
// pictures taken inside steps; `change` spoils it one way.
function smokeRun(change = () => {}) {
  const dir = mkdtempSync(join(tmpdir(), 'report-rows-smoke-'));
  const picture = join(dir, 'picture');
  execFileSync('convert', ['-size', '40x30', 'gradient:white-teal', 'png:' + picture]);
  const results = STEP_NAMES.map((name, i) => ({ name, ok: true, ms: 20, shot: shotName(i + 1, slug(name)) }));
  const files = [...results.map((row) => row.shot), ...INNER_SHOTS.map(([number, label]) => shotName(number, label))];
  for (const name of files) copyFileSync(picture, join(dir, name));
  rmSync(picture);
  const report = {
    createdAt: new Date().toISOString(), ua: 'WebKit', total: 49, passed: 49, failed: 0, lostLoads: 0, lostTraces: [],
    nativeTrace: [], keyWindow: true, errors: [], minSteps: 49, results,
  };
  change(report, dir);
  report.total = report.results.length;
  report.passed = report.results.filter((row) => row.ok).length;
  report.failed = report.total - report.passed;
  const file = join(dir, 'smoke-latest.json');
  writeFileSync(file, JSON.stringify(report));
  try {
    const run = spawnSync(process.execPath, [SCRIPT, 'smoke', file, String(Date.now() - 60000)], { encoding: 'utf8' });
    return { status: run.status, lines: run.stdout.trim().split('\n') };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

test('a whole smoke run passes with its steps in order and its 52 pictures', () => {
  const { status, lines } = smokeRun();
  assert.equal(status, 0, lines.join(' | '));
  assert.ok(lines.includes('PASS smoke: the 49 steps ran in their order'));
  assert.ok(lines.includes('PASS smoke: the 52 pictures are there'));
});

test('a smoke run fails when a step is missing, moved or extra, or a picture is wrong or out of place', () => {
  const old = (dir, name) => utimesSync(join(dir, name), new Date(Date.now() - 3600000), new Date(Date.now() - 3600000));
  const cases = [
    ['a step left out', (r) => r.results.splice(2, 1), 'step 3 is "Welcome sample button", not "Back to My page on Welcome"'],
    ['two steps swapped', (r) => r.results.splice(23, 0, r.results.splice(24, 1)[0]), 'step 24 is "Back from the gallery'],
    ['a step of its own', (r) => r.results.push({ name: 'More', ok: true, ms: 1, shot: null }), '50 steps, not 49'],
    ['a picture under another number', (r) => (r.results[4].shot = 'smoke-04-new-dialog.png'), 'should be named smoke-05-new-dialog.png'],
    ['an inner picture missing', (r, dir) => rmSync(join(dir, 'smoke-39-side-hidden-by-hand.png')), 'smoke-39-side-hidden-by-hand.png is missing'],
    ['a picture of an earlier run', (r, dir) => old(dir, 'smoke-40-python-side-hidden-by-itself.png'), 'from an earlier run'],
    ['a stray picture', (r, dir) => writeFileSync(join(dir, 'smoke-50-more.png'), 'x'), 'smoke-50-more.png belongs to no step'],
    ['a flat picture', (r, dir) => execFileSync('convert', ['-size', '40x30', 'xc:white', 'png:' + join(dir, r.results[0].shot)]), 'all one colour'],
    ['a cut picture', (r, dir) => truncateSync(join(dir, r.results[1].shot), 120), 'cannot be read as a picture'],
    ['a page error after the last step', (r) => r.errors.push('ReferenceError: y is not defined'),
      '1 page error in the run, the first: ReferenceError: y is not defined'],
  ];
  for (const [what, change, text] of cases) {
    const { status, lines } = smokeRun(change);
    assert.equal(status, 1, what);
    assert.ok(lines.some((line) => line.startsWith('FAIL smoke: ') && line.includes(text)), what + ': ' + lines.filter((l) => l.startsWith('FAIL')).join(' | '));
  }
});
