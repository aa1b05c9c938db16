// Reads a speed report and prints one PASS or FAIL line per check: every key and
// row in its place and shape, no problem, written by this run, idle 30 s before the quit.
// Usage: node speed_report.mjs LABEL REPORT START_MS QUIT_MS [SPEED_START]
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';

const [label, file, startArg, quitArg, speedStartArg] = process.argv.slice(2);
const start = Number(startArg);
const quit = Number(quitArg);
const timed = speedStartArg !== undefined;
let failed = false;
const check = (ok, text, why) => {
  console.log(ok ? `PASS ${label}: ${text}` : `FAIL ${label}: ${text}: ${why()}`);
  if (!ok) failed = true;
};
const show = (value) => JSON.stringify(value)?.slice(0, 300);

const REPORT_KEYS = ['createdAt', 'speedStart', 'ua', 'features', 'rows', 'errors', 'tabSwitchParts', 'tabSwitchSteps',
  'dragFrames', 'savedTo', 'boot', 'lostLoads', 'lostTraces', 'nativeTrace', 'finishedAt', 'idleStartsAt'];
// Figures of our own, after the report's own keys.
const OWN_KEYS = ['side'];
const FEATURES = ['flexbox', 'grid', 'has', 'dvh', 'nesting', 'colorMix', 'container', 'subgrid', 'textWrapBalance'];
const STATS = ['n', 'median', 'p95', 'max'];
const FRAMES = ['frames', 'percentOver20', ...STATS];
const SWITCH_STEPS = ['editorShow', 'focus', 'stripAndStatus', 'preview', 'menu'];

// Each row in its order with its shape: a count of samples, of frames, or a number.
const ROWS = [
  ['launchToFirstPaint', { number: true, timedOnly: true }],
  ['reopenedTabs', { number: true, timedOnly: true }],
  ['keyHtml', { n: 60 }],
  ['keyLetter', { n: 60 }],
  ['keyBurst', { frames: 80 }],
  ['keyCss', { n: 60 }],
  ['tabSwitch', { n: 40 }],
  ['keyLong', { n: 60 }],
  ['tabSwitchOtherProject', { n: 20 }],
  ['dialogOpen', { n: 30 }],
  ['helpSwitch', { n: 20 }],
  ['helpTopicOpen', { n: 20 }],
  ['helpSearchKey', { n: 30 }],
  ['galleryOpen', { n: 10 }],
  // Two passes over every row of at least six templates.
  ['galleryHover', { n: (n) => n >= 12 && n % 2 === 0 }],
  ['templateOpen', { n: 6 }],
  ['dividerDrag', { frames: 180 }],
  ['dividerDrop', { n: 10 }],
  ['previewScroll', { frames: 120 }],
  ['keyHuge', { n: 40 }],
  ['keyHugeLetter', { n: 40 }],
  ['codeScrollHuge', { frames: 150 }],
  ['save3Files', { n: 10 }],
  ['open3Files', { n: 10 }],
];

const sameKeys = (object, keys) => JSON.stringify(Object.keys(object ?? {})) === JSON.stringify(keys);
const oneDecimal = (x) => typeof x === 'number' && x >= 0 && Math.abs(x * 10 - Math.round(x * 10)) < 1e-6;

// Why a stats record is not {n, median, p95, max} of `n` times, or null when it is.
function statsProblem(s, keys, n) {
  if (!sameKeys(s, keys)) return 'keys ' + show(Object.keys(s ?? {}));
  if (typeof n === 'function' ? !n(s.n) : s.n !== n) return 'n ' + s.n;
  if (!STATS.slice(1).every((key) => oneDecimal(s[key])) || !(s.median <= s.p95 && s.p95 <= s.max))
    return 'values ' + show(s);
  return null;
}

function rowProblem(value, shape) {
  if (shape.number) return Number.isInteger(value) && value >= 0 ? null : 'not a whole number: ' + show(value);
  if (shape.frames) {
    const bad = statsProblem(value, FRAMES, shape.frames);
    if (bad) return bad;
    if (value.frames !== value.n || !(value.percentOver20 >= 0 && value.percentOver20 <= 100)) return 'frames ' + show(value);
    return null;
  }
  return statsProblem(value, STATS, shape.n);
}

function main() {
  if (!existsSync(file)) return check(false, 'the report was written', () => 'no ' + file);
  const r = JSON.parse(readFileSync(file, 'utf8'));

  const want = REPORT_KEYS.filter((key) => key !== 'nativeTrace' || r.lostLoads > 0);
  const keys = Object.keys(r);
  check(sameKeys(Object.fromEntries(keys.slice(0, want.length).map((key) => [key, 0])), want) &&
    keys.slice(want.length).every((key, i) => key === OWN_KEYS[i]), 'every key of the report in its order', () => show(keys));
  check(Array.isArray(r.errors) && r.errors.length === 0, 'no problem in errors', () => show(r.errors));

  const created = Date.parse(r.createdAt);
  const finished = Date.parse(r.finishedAt);
  check(created >= start && finished >= created && r.idleStartsAt >= finished - 1,
    'written by this run, createdAt before finishedAt before idleStartsAt',
    () => `start ${start}, ${r.createdAt}, ${r.finishedAt}, ${r.idleStartsAt}`);
  check(Number.isInteger(r.idleStartsAt) && quit - r.idleStartsAt >= 29990,
    'idle for 30 s before the quit', () => `quit ${quit - r.idleStartsAt} ms after idleStartsAt`);
  check(timed ? r.speedStart === Number(speedStartArg) : r.speedStart === null, 'speedStart is the launcher\'s time or null',
    () => show(r.speedStart));
  check(typeof r.ua === 'string' && r.ua.length > 0, 'ua', () => show(r.ua));
  check(sameKeys(r.features, FEATURES) && Object.values(r.features).every((v) => typeof v === 'boolean') &&
    r.features.flexbox && r.features.grid, 'features answered by the engine', () => show(r.features));

  const names = ROWS.filter(([, shape]) => timed || !shape.timedOnly).map(([name]) => name);
  check(sameKeys(r.rows, names), 'every row in its order', () => show(Object.keys(r.rows ?? {})));
  for (const [name, shape] of ROWS) {
    if (!timed && shape.timedOnly) continue;
    const bad = rowProblem(r.rows?.[name], shape);
    check(!bad, `row ${name}`, () => bad);
  }
  if (timed) {
    check(r.rows?.launchToFirstPaint > 0 && r.rows.launchToFirstPaint < 60000 && r.rows.reopenedTabs === 0,
      'launchToFirstPaint after the launch, no tab reopened', () => show([r.rows?.launchToFirstPaint, r.rows?.reopenedTabs]));
  }

  const parts = r.tabSwitchParts;
  const partsBad = sameKeys(parts, ['sync', 'done'])
    ? (statsProblem(parts.sync, STATS, 40) ?? statsProblem(parts.done, STATS, 40))
    : show(parts);
  check(!partsBad, 'tabSwitchParts {sync, done} of 40 switches', () => partsBad);
  const steps = r.tabSwitchSteps;
  const stepsBad = sameKeys(steps, SWITCH_STEPS)
    ? SWITCH_STEPS.map((key) => statsProblem(steps[key], STATS, 40)).find(Boolean)
    : show(Object.keys(steps ?? {}));
  check(!stepsBad, 'tabSwitchSteps, five parts of 40 switches', () => stepsBad);

  const drag = r.dragFrames;
  check(Array.isArray(drag) && drag.length === 180 && drag.every((x) => Number.isInteger(x) && x >= 0) &&
    Math.abs(Math.max(...drag) - r.rows?.dividerDrag?.max) <= 0.5,
    '180 whole-millisecond drag frames, as in dividerDrag', () => show(drag));

  // Ten passes each put a comment line at the top of every file; the last one is on disk.
  const files = ['my-page.html', 'planets.html', 'style.css'];
  const lastSave = (name) => {
    const path = join(r.savedTo, name);
    return existsSync(path) && readFileSync(path, 'utf8').startsWith('<!-- pass 10 -->\n');
  };
  const saved = typeof r.savedTo === 'string' && r.savedTo.startsWith('/') ? files.filter((name) => !lastSave(name)) : null;
  check(saved?.length === 0, 'savedTo holds the three files of the tenth Save', () => show(r.savedTo) + ' ' + show(saved));

  const b = r.boot;
  const marks = ['boot', 'invokes', 'wired', 'fonts', 'firstPaint'];
  check(sameKeys(b, [...marks, 'nav', 'resources']) && marks.every((k, i) => i === 0 || b[k] >= b[marks[i - 1]]) &&
    (b.nav === null || (sameKeys(b.nav, ['responseEnd', 'domInteractive', 'domContentLoaded']) &&
      Object.values(b.nav).every(Number.isInteger))) &&
    // This web view keeps no resource timings for the interface's own address scheme: the list may be empty.
    Array.isArray(b.resources) && b.resources.every((line) => /^\S* \d+\+\d+$/.test(line)),
    'boot marks in order, nav and resources', () => show(b));
  check(Number.isInteger(r.lostLoads) && Array.isArray(r.lostTraces) && r.lostTraces.length === r.lostLoads &&
    (r.lostLoads === 0 || Array.isArray(r.nativeTrace)), 'lostLoads with its traces', () => show([r.lostLoads, r.lostTraces]));
}

try {
  main();
} catch (e) {
  check(false, 'the report reads', () => String(e?.stack ?? e));
}
process.exit(failed ? 1 : 0);
