// The speed check's rows for the road of a keystroke: keys into pages of three
// sizes and into a style sheet, tab switches, and scrolling page and code.
import { invoke } from './api.js';
import { nextFrame, stats, frameStats, wait } from './test-kit.js';
import * as tabs from './tabs.js';
import { KEY_GAP_MS } from './speed-check.js';

const KEYS = 60;
const SWITCHES = 40;
const OTHER_SWITCHES = 20;
const HUGE_KEYS = 40;
const BURST_FRAMES = 80;
const SCROLL_FRAMES = 120;
const CODE_SCROLL_FRAMES = 150;
const STEP_NAMES = ['editorShow', 'focus', 'stripAndStatus', 'preview', 'menu'];

const longPage = () =>
  '<!doctype html>\n<h1>Long page</h1>\n' +
  Array.from({ length: 380 }, (_, i) => `<p>Paragraph number ${i} about planets and stars.</p>`).join('\n') + '\n';

const hugePage = () =>
  '<!doctype html>\n<h1>Huge page</h1>\n' +
  Array.from({ length: 4990 }, (_, i) => `<p>Line ${i}: a long page to read, with <b>some</b> words in it</p>`).join('\n') + '\n';

const content = (id, name, file, code) => ({ id, name, files: [{ name: file, code, hidden: false, picture: false }] });

// Frame intervals over `count` frames, running `each(i)` at the start of every frame.
async function frameIntervals(count, each) {
  const intervals = [];
  let last = null;
  for (let i = 0; i < count; i++) {
    await nextFrame();
    const now = performance.now();
    if (last !== null) intervals.push(now - last);
    last = now;
    each(i);
  }
  return intervals;
}

const ALIGN_RUNS = 20;

// A side figure, not a row: lining the huge page's code elements up with the page's element names.
async function alignPageFigure({ ctx, S, report, problem }, tab) {
  const answer = await ctx.preview.__probe(null, null, { names: true });
  if (!Array.isArray(answer?.names)) {
    problem('the huge page gave no element names');
    return;
  }
  const started = performance.now();
  const els = S.E.codeElements(tab.state);
  const codeElementsMs = performance.now() - started;
  if (!els) {
    problem('the huge page has no complete syntax tree');
    return;
  }
  const times = [];
  for (let i = 0; i < ALIGN_RUNS; i++) {
    const t0 = performance.now();
    S.E.alignPage(els, answer.names);
    times.push(performance.now() - t0);
  }
  report.side = {
    ...(report.side ?? {}),
    alignPageHuge: { ...stats(times), goalMs: 20, codeElementsMs, pageElements: answer.names.length, codeElements: els.length },
  };
}

export async function typingRows({ ctx, S, pace, rows, report, step, problem, between }) {
  const { flows } = ctx;
  const view = () => S.ed.view;
  const tabNamed = (project, name) => S.tabs.find((tab) => tab.projectId === project.id && tab.name === name);
  const untilDone = async (started) => {
    await pace.done();
    return (await pace.painted()) - started;
  };
  const untilPainted = async (started) => (await pace.painted()) - started;
  const keys = async (n, text, sample) => {
    const times = [];
    for (let i = 0; i < n; i++) times.push(await pace.key(view(), text, i, sample));
    return stats(times);
  };

  step('clean start');
  for (const tab of S.tabs) tab.savedDoc = tab.state.doc;
  for (const tab of [...S.tabs]) await flows.closeTabFlow(tab.path);

  step('open Space club');
  const club = await flows.__openContent(await invoke('open_sample', { id: 'space-club' }).catch(async () => { const x = (await import('./zz-samples.js')).default.find((s) => s.id === 'space-club'); return { id: x.id, name: x.name, files: x.files }; }), 'sample');
  const page = tabNamed(club, 'my-page.html');
  const planets = tabNamed(club, 'planets.html');
  const css = tabNamed(club, 'style.css');
  tabs.switchTo(page.path);
  await pace.rest();

  // The two frames alone, paced like the keys so each starts anywhere in a frame.
  step('paintFloor');
  const floor = [];
  for (let i = 0; i < KEYS; i++) {
    const started = performance.now();
    floor.push(await untilPainted(started));
    await wait(KEY_GAP_MS - (performance.now() - started));
  }
  rows.paintFloor = stats(floor);

  step('keyHtml');
  rows.keyHtml = await keys(KEYS, 'Space is very big', untilDone);
  await pace.rest();
  step('keyLetter');
  rows.keyLetter = await keys(KEYS, 'Space is very big', async (started) => {
    const ms = await untilPainted(started);
    await pace.done();
    return ms;
  });
  await pace.rest();
  step('keyBurst');
  let burst = 0;
  rows.keyBurst = frameStats(
    await frameIntervals(BURST_FRAMES, (i) => {
      if (i % 2) return;
      const at = view().state.doc.toString().indexOf('Space is very big') + 'Space is very big'.length;
      view().dispatch({ changes: { from: at, insert: String(burst++ % 10) }, userEvent: 'input.type' });
    }),
  );
  await pace.rest();

  step('keyCss');
  tabs.switchTo(css.path);
  await pace.rest();
  rows.keyCss = await keys(KEYS, 'padding: 1', untilDone);
  await pace.rest();

  step('tabSwitch');
  S.steps = [];
  const sync = [];
  const done = [];
  const painted = [];
  for (let i = 0; i < SWITCHES; i++) {
    const started = performance.now();
    tabs.switchTo((i % 2 ? page : planets).path);
    sync.push(performance.now() - started);
    await pace.done();
    done.push(performance.now() - started);
    painted.push((await pace.painted()) - started);
  }
  rows.tabSwitch = stats(painted);
  report.tabSwitchParts = { sync: stats(sync), done: stats(done) };
  report.tabSwitchSteps = Object.fromEntries(STEP_NAMES.map((name, k) => [name, stats(S.steps.map((parts) => parts[k]))]));
  S.steps = null;

  step('keyLong');
  const long = await flows.__openContent(content('long', 'Long page', 'long.html', longPage()), 'sample');
  const longTab = tabNamed(long, 'long.html');
  await pace.rest();
  rows.keyLong = await keys(KEYS, 'Long page</h1>', untilDone);
  await pace.rest();

  step('tabSwitchOtherProject');
  const other = [];
  for (let i = 0; i < OTHER_SWITCHES; i++) {
    const started = performance.now();
    tabs.switchTo((i % 2 ? longTab : page).path);
    await pace.live();
    other.push((await pace.painted()) - started);
  }
  rows.tabSwitchOtherProject = stats(other);
  tabs.switchTo(page.path);
  await pace.rest();
  // The rows measured between the tab switches and the scrolling (Help).
  await between?.();

  step('previewScroll');
  tabs.switchTo(longTab.path);
  await pace.rest();
  rows.previewScroll = frameStats(
    await frameIntervals(SCROLL_FRAMES, (i) => ctx.preview.postToPage({ t: 'scroll', y: 12 * (i + 1) })),
  );
  await pace.rest();

  step('keyHuge');
  const huge = await flows.__openContent(content('huge', 'Huge page', 'huge.html', hugePage()), 'sample');
  const hugeTab = tabNamed(huge, 'huge.html');
  await pace.rest();
  rows.keyHuge = await keys(HUGE_KEYS, 'Huge page</h1>', untilDone);
  await pace.rest();
  step('keyHugeLetter');
  rows.keyHugeLetter = await keys(HUGE_KEYS, 'Huge page</h1>', untilPainted);
  await pace.done();
  await pace.rest();
  step('alignPageHuge');
  await alignPageFigure({ ctx, S, report, problem }, hugeTab);
  step('codeScrollHuge');
  rows.codeScrollHuge = frameStats(
    await frameIntervals(CODE_SCROLL_FRAMES, () => {
      view().scrollDOM.scrollTop += 60;
    }),
  );
  hugeTab.savedDoc = hugeTab.state.doc;
  await flows.closeTabFlow(hugeTab.path);
  if (S.tabs.includes(hugeTab)) problem('the huge page did not close');
}
