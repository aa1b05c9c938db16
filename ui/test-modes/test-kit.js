// What the test pages share and what needs no page: waits, checks, result rows
// and the statistics of timings.

export const wait = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Looks at `test` now and then every `ms` until it holds or `limit` ms have passed;
// answers whether it held, and hands each time between two looks to `onLook`. The timers
// are set a batch at a time from a task of their own (a message the page posts to itself),
// each for its place on the grid: a timer set inside a timer's callback is nested, and
// the engine stretches one nested five deep to 4 ms.
const BATCH = 50;
let polls = 0;
export const pollEvery = (ms, test, limit, onLook = () => {}) =>
  new Promise((resolve) => {
    const end = performance.now() + limit;
    const hop = 'trelvik: poll ' + ++polls;
    let timers = [];
    let looked = performance.now();
    const finish = (held) => {
      timers.forEach(clearTimeout);
      timers = null;
      globalThis.removeEventListener('message', onHop);
      resolve(held);
    };
    const look = () => {
      if (!timers) return;
      const now = performance.now();
      onLook(now - looked);
      looked = now;
      if (test()) finish(true);
      else if (now >= end) finish(false);
    };
    const last = () => {
      look();
      if (timers) globalThis.postMessage(hop, '*');
    };
    function onHop(event) {
      if (event.source !== globalThis || event.data !== hop || !timers) return;
      timers = Array.from({ length: BATCH }, (_, k) => setTimeout(k === BATCH - 1 ? last : look, (k + 1) * ms));
    }
    if (test()) return resolve(true);
    globalThis.addEventListener('message', onHop);
    globalThis.postMessage(hop, '*');
  });

export const nextFrame = () => new Promise((resolve) => requestAnimationFrame(() => resolve()));

// A page module that may not be in the page yet reads as empty.
export async function optional(path) {
  try {
    return await import(path);
  } catch {
    return {};
  }
}

// A module of tests reads as empty only when it is not in the page at all: one
// that is there but fails to load throws, so its tests cannot vanish unseen.
// (An unknown address is answered with the page itself, so only a script counts.)
const inPage = (path) =>
  fetch(path).then((answer) => answer.ok && /javascript/.test(answer.headers.get('content-type') ?? ''), () => false);

export async function optionalTests(path, there = inPage) {
  try {
    return await import(path);
  } catch (e) {
    if (await there(path)) throw e;
    return {};
  }
}

// The preview pane is quiet: live, nothing in flight, nothing waiting.
export const previewQuiet = (P) =>
  Boolean(P) && P.phase === 'live' && !P.out && !P.pendingHtml && !(P.pendingCss && P.pendingCss.size);

export const errorText = (e) => (e && typeof e === 'object' && 'message' in e ? String(e.message) : String(e));

export function assert(condition, message) {
  if (!condition) throw new Error(message || 'assertion failed');
}

export function eq(a, b, message) {
  if (a !== b)
    throw new Error((message || 'expected equal') + ': got ' + JSON.stringify(a) + ', wanted ' + JSON.stringify(b));
}

// Polls fn every 5 ms until it gives a truthy value. The message may be a
// function, read when the wait ends, so the error names the state at the end.
export async function until(fn, message, ms = 4000) {
  const end = Date.now() + ms;
  for (;;) {
    const value = await fn();
    if (value) return value;
    if (Date.now() >= end) throw new Error('timed out: ' + (typeof message === 'function' ? message() : message));
    await wait(5);
  }
}

// A row that passed, then a page error showed up during it: the row fails.
export function withScriptError(row, before, errors) {
  if (errors.length <= before) return row;
  const note = 'script error: ' + String(errors[before]).slice(0, 300);
  row.ok = false;
  row.error = row.error ? row.error + '; ' + note : note;
  return row;
}

// The self-test's `t`: one row per test, keys name, ok, ms, detail, error.
// `errors` gives the page's error list; `cleanup` runs after every test.
export function testRunner({
  filter = null,
  errors = () => [],
  cleanup = async () => {},
  now = () => performance.now(),
  skip = () => false,
}) {
  const rows = [];
  async function t(name, body) {
    if (filter !== null && !name.includes(filter)) return;
    if (skip(name)) return;
    const started = now();
    const before = errors().length;
    let row;
    try {
      const result = await body();
      row = { name, ok: true, ms: Math.round(now() - started) };
      if (typeof result === 'string') row.detail = result;
    } catch (e) {
      row = { name, ok: false, error: errorText(e) };
    }
    rows.push(withScriptError(row, before, errors()));
    try {
      await cleanup();
    } catch (e) {
      rows.push({ name: name + ' (cleanup)', ok: false, error: errorText(e) });
    }
  }
  return { t, rows };
}

export const round1 = (x) => Math.round(x * 10) / 10;

// The value at fraction q of a sorted list: index floor(q × n), held below n.
export const at = (sorted, q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];

// The k-th fastest (1-based) of a list of times.
export const kth = (times, k) => [...times].sort((a, b) => a - b)[Math.min(times.length, k) - 1];

export function stats(times) {
  if (!times.length) return null;
  const sorted = [...times].sort((a, b) => a - b);
  return { n: sorted.length, median: round1(at(sorted, 0.5)), p95: round1(at(sorted, 0.95)), max: round1(sorted[sorted.length - 1]) };
}

// The intervals of `count` frames, each the frame after `each(i)` ran: one frame
// first, so that the first interval starts at a frame too.
export async function frameIntervals(count, each) {
  const intervals = [];
  await nextFrame();
  let last = performance.now();
  for (let i = 0; i < count; i++) {
    each(i);
    await nextFrame();
    const now = performance.now();
    intervals.push(now - last);
    last = now;
  }
  return intervals;
}

export function frameStats(intervals) {
  const over = intervals.filter((x) => x > 20).length;
  const percentOver20 = intervals.length ? Math.round((over / intervals.length) * 10000) / 100 : 0;
  return { frames: intervals.length, percentOver20, ...stats(intervals) };
}

// "Welcome screen" -> "welcome-screen".
export const slug = (name) => name.toLowerCase().replace(/[^a-z0-9]+/g, '-').replace(/^-+|-+$/g, '');

export const shotName = (number, label) => 'smoke-' + String(number).padStart(2, '0') + '-' + label + '.png';

export const speedFileName = (iso) => 'speed-' + iso.replace(/[:.]/g, '-') + '.json';

export const reportText = (report) => JSON.stringify(report, null, 2);

// Types the text at the end of a view's document one key at a time, through
// the editor's input handlers as a real key would go (so typing helpers act);
// answers the whole text.
export function typeAtEnd(E, view, text) {
  for (const ch of text) {
    const at = view.state.doc.length;
    view.dispatch({ selection: { anchor: at } });
    const insert = () => view.state.update({ changes: { from: at, insert: ch }, selection: { anchor: at + 1 }, userEvent: 'input.type' });
    const handlers = view.state.facet(E.EditorView.inputHandler);
    if (!handlers.some((handler) => handler(view, at, at, ch, insert))) view.dispatch(insert());
  }
  return view.state.doc.toString();
}

// The words of the "You are inside" row as a learner reads them: the lead and
// the names joined by " › ", or the row's own sentence when nothing holds the
// cursor; empty when the row shows neither.
export function insideRowText(row) {
  const none = row.querySelector('.inside-none');
  if (none) return none.textContent;
  const lead = row.querySelector('.inside-lead');
  if (!lead) return '';
  return lead.textContent + ' ' + [...row.querySelectorAll('.inside-crumb')].map((b) => b.textContent).join(' › ');
}
