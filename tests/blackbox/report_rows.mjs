// Reads a test page's report from the log folder and prints one PASS or FAIL
// line per row, after the checks of the report itself.
// Usage: node report_rows.mjs LABEL REPORT START_MS [WIDTH HEIGHT]
import { existsSync, readdirSync, readFileSync, statSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { execFileSync } from 'node:child_process';
import { NUMBERED_OWN_TESTS, OWN_ROWS } from '../../ui/test-modes/self-test/own-test-names.js';
import { STEP_NAMES, INNER_SHOTS } from '../../ui/test-modes/smoke-test/smoke-step-names.js';
import { shotName, slug } from '../../ui/test-modes/test-kit.js';

const [label, file, startArg, width, height] = process.argv.slice(2);
const start = Number(startArg);
let failed = false;
const pass = (text) => console.log(`PASS ${label}: ${text}`);
const fail = (text) => {
  console.log(`FAIL ${label}: ${text}`);
  failed = true;
};

// A picture must be a real PNG of the window's content written by this run,
// not one flat colour.
function checkPicture(name) {
  const path = join(dirname(file), name);
  if (!existsSync(path) || statSync(path).size < 100) return `picture ${name} is missing`;
  if (statSync(path).mtimeMs < start) return `picture ${name} is from an earlier run`;
  const head = readFileSync(path).subarray(0, 24);
  if (head.toString('latin1', 1, 4) !== 'PNG') return `picture ${name} is not a PNG`;
  const w = head.readUInt32BE(16), h = head.readUInt32BE(20);
  // The web view fills the window below any menu bar.
  if (width && (w !== Number(width) || h > Number(height) || h < Number(height) - 80))
    return `picture ${name} is ${w} x ${h}, the window ${width} x ${height}`;
  let colours;
  try {
    colours = Number(execFileSync('convert', [path, '-format', '%k', 'info:'], { stdio: 'pipe' }).toString().trim());
  } catch {
    return `picture ${name} cannot be read as a picture`;
  }
  if (colours < 2) return `picture ${name} is all one colour`;
  return null;
}

// Each report's keys in their fixed order; a row may leave some of its keys out.
const REPORT_KEYS = {
  'self-test': ['createdAt', 'ua', 'lastCopied', 'total', 'passed', 'failed', 'lostLoads', 'lostTraces', 'nativeTrace',
    'filter', 'minTests', 'errors', 'results'],
  smoke: ['createdAt', 'ua', 'total', 'passed', 'failed', 'lostLoads', 'lostTraces', 'nativeTrace', 'keyWindow', 'errors',
    'minSteps', 'results'],
};
const ROW_KEYS = { 'self-test': ['name', 'ok', 'ms', 'detail', 'error'], smoke: ['name', 'ok', 'error', 'ms', 'shot'] };
const ROW_NEEDS = { 'self-test': (row) => (row.ok ? ['ms'] : ['error']), smoke: () => ['ms', 'shot'] };

// The rows a self-test timing block writes, by its filter word, after the rows
// the word picks by name; each row holds name, ok and then its figures.
const PERF = { keys: ['ms', 'p95'] };
const TIMING_BLOCKS = {
  lost: { keys: ['error'], names: ['40 opens of a saved 3-file project: '], prefix: true },
  perf: { ...PERF, names: ['switchTo whole', 'renderStrip', 'updateHeader', 'doc toString'].map((x) => 'perf ' + x) },
  huge: {
    ...PERF,
    names: ['dispatch, all listeners', 'state.update only', 'preview.onKey', 'updateHeader', 'unfinishedTagAt',
      'doc toString', 'view.measure', 'helper apply (lastMs)'].map((x) => 'perf huge ' + x),
  },
  drag: {
    keys: ['ms', 'p95', 'over', 'max', 'layout', 'layout95'],
    names: ['base', 'after 24 help topics', 'after 160 digits', 'after 160 digits, no hidden views'].map((x) => 'drag ' + x),
  },
};
const blockRow = (block, name) =>
  block.names.findIndex((wanted) => (block.prefix ? name.startsWith(wanted) : name === wanted));
// A figure is a number; the helper's own time has no p95, and the lost row's times are text.
const figureOk = (row, key) =>
  key === 'error' ? /^times( \d+)+$/.test(row.error) : Number.isFinite(row[key]) ||
    (key === 'p95' && row[key] === null && row.name.endsWith('(lastMs)'));
const figures = (row, block) => (block.prefix ? row.error : block.keys.map((key) => key + ' ' + row[key]).join(', '));

// The keys of `object` appear in `order`, in that order, and none else.
const inOrder = (object, order) => {
  let at = -1;
  return Object.keys(object).every((key) => (at = order.indexOf(key, at + 1)) >= 0);
};

function main() {
  if (!existsSync(file)) return fail('no report was written');
  let report;
  try {
    report = JSON.parse(readFileSync(file, 'utf8'));
  } catch (e) {
    return fail(`the report is not JSON: ${e.message}`);
  }
  const created = Date.parse(report.createdAt);
  if (!(created >= start)) return fail(`the report is stale (written ${report.createdAt})`);
  const keys = REPORT_KEYS[label];
  if (keys && Object.keys(report).join(' ') !== keys.join(' '))
    fail(`the report's keys are ${Object.keys(report).join(' ')}, not ${keys.join(' ')}`);
  if (report.lostLoads === 0 && report.nativeTrace?.length !== 0) fail('a native trace without a lost load');
  if (!Array.isArray(report.errors)) fail('the report has no list of page errors');
  else if (report.errors.length)
    fail(`${report.errors.length} page error${report.errors.length === 1 ? '' : 's'} in the run, the first: ` +
      String(report.errors[0]).slice(0, 300).replace(/\s*\n\s*/g, ' | '));
  const rows = report.results ?? [];
  const block = label === 'self-test' ? TIMING_BLOCKS[report.filter] : undefined;
  if (report.total !== rows.length) fail(`total ${report.total} for ${rows.length} rows`);
  if (report.passed + report.failed !== rows.length || report.passed !== rows.filter((r) => r.ok).length)
    fail(`passed ${report.passed} and failed ${report.failed} for ${rows.length} rows`);
  for (const row of rows) {
    const timed = block && blockRow(block, row.name) >= 0;
    let error = row.ok ? null : row.error || 'failed';
    if (!error && timed) {
      const keys = ['name', 'ok', ...block.keys];
      if (Object.keys(row).join(' ') !== keys.join(' ') || !block.keys.every((key) => figureOk(row, key)))
        error = 'row keys ' + Object.keys(row).filter((key) => row[key] !== undefined).join(' ');
    } else if (!error && ROW_KEYS[label]) {
      const missing = ROW_NEEDS[label](row).filter((key) => !(key in row));
      if (missing.length || !inOrder(row, ROW_KEYS[label])) error = 'row keys ' + Object.keys(row).join(' ');
    }
    if (!error && 'shot' in row) error = row.shot ? checkPicture(row.shot) : 'no picture was taken';
    if (error) fail(`${row.name}: ${error}`);
    else if (timed) pass(`${row.name}: ${figures(row, block)}`);
    else pass(row.name);
  }
  if (label === 'self-test') {
    checkOwnOrder(rows);
    checkRunKind(report, rows);
    if (block) checkTimingBlock(report.filter, block, rows);
  }
  if (label === 'smoke') checkSteps(rows);
}

// The block's rows come last, all of them, in their order.
function checkTimingBlock(word, block, rows) {
  const tail = rows.slice(-block.names.length);
  const missing = block.names.filter((name, i) => !tail[i] || blockRow(block, tail[i].name) !== i);
  for (const name of missing) fail(`the ${word} timing block wrote no row ${JSON.stringify(name)}`);
  const n = block.names.length;
  if (!missing.length) pass(`the ${word} timing block wrote its ${n} row${n === 1 ? '' : 's'}`);
}

// A run of all tests holds exactly the numbered tests and the suites; the run
// of our own rows holds only those. No row's name holds our rows' filter word.
function checkRunKind(report, rows) {
  const numbered = rows.filter((row) => NUMBERED_OWN_TESTS.includes(row.name)).length;
  if (report.filter === 'all') {
    if (report.total === report.minTests && report.minTests === 202 && numbered === NUMBERED_OWN_TESTS.length)
      pass(`all ${report.total} tests ran, ${numbered} of them numbered`);
    else fail(`${report.total} rows of ${report.minTests}, ${numbered} of ${NUMBERED_OWN_TESTS.length} numbered tests`);
  } else if (report.filter === OWN_ROWS) {
    if (numbered === 0 && report.total > 0) pass(`the ${report.total} rows of our own ran apart`);
    else fail(`the run of our own rows holds ${report.total} rows, ${numbered} of them numbered`);
  }
  for (const row of rows.filter((r) => r.name.includes(OWN_ROWS)))
    fail(`the row ${JSON.stringify(row.name)} holds ${OWN_ROWS}, the filter word of our own rows`);
}

// The smoke test runs every step, in its fixed order, each with its picture
// under the step's number, and takes the pictures inside steps; no other
// picture of its kind is in the folder.
function checkSteps(rows) {
  const names = rows.map((row) => row.name);
  const wrong = STEP_NAMES.findIndex((name, i) => names[i] !== name);
  if (wrong >= 0) fail(`step ${wrong + 1} is ${JSON.stringify(names[wrong] ?? null)}, not ${JSON.stringify(STEP_NAMES[wrong])}`);
  else if (names.length > STEP_NAMES.length) fail(`${names.length} steps, not ${STEP_NAMES.length}`);
  else pass(`the ${STEP_NAMES.length} steps ran in their order`);
  const stepShot = (name) => shotName(STEP_NAMES.indexOf(name) + 1, slug(name));
  const innerShots = INNER_SHOTS.map(([number, label]) => shotName(number, label));
  const wanted = [...STEP_NAMES.map(stepShot), ...innerShots];
  const problems = rows
    .filter((row) => row.shot && STEP_NAMES.includes(row.name) && row.shot !== stepShot(row.name))
    .map((row) => `picture ${row.shot} should be named ${stepShot(row.name)}`);
  problems.push(...innerShots.map(checkPicture).filter(Boolean));
  const others = readdirSync(dirname(file)).filter((name) => /^smoke-\d+-.*\.png$/.test(name) && !wanted.includes(name));
  problems.push(...others.map((name) => `picture ${name} belongs to no step`));
  for (const problem of problems) fail(problem);
  if (!problems.length && wrong < 0) pass(`the ${wanted.length} pictures are there`);
}

// The numbered own tests that ran, in the order they ran, must climb.
function checkOwnOrder(rows) {
  const numbers = rows.map((row) => NUMBERED_OWN_TESTS.indexOf(row.name) + 1).filter((n) => n > 0);
  const back = numbers.findIndex((n, i) => i > 0 && n < numbers[i - 1]);
  if (numbers.length === 0) return;
  if (back < 0) pass(`the ${numbers.length} numbered own tests ran in the order of their numbers`);
  else fail(`own test ${numbers[back]} ran after own test ${numbers[back - 1]}`);
}

main();
process.exit(failed ? 1 : 0);
