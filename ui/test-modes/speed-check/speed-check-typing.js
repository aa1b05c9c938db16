// The speed check's rows for the road of a keystroke: keys into pages of three
// sizes and into a style sheet, tab switches, and scrolling page and code.
// `typingRows` runs before the dialog, Help and gallery rows, `hugeRows` after them.
import { invoke } from '../../shell/api.js';
import { stats, frameStats, frameIntervals, wait } from '../test-kit.js';
import { paintedInParts, partStats, pageAnswers } from './speed-check-frames.js';

// Keys come at most one per 90 ms, in every row that types.
export const KEY_GAP_MS = 90;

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

const ALIGN_RUNS = 20;
const TREE_WAIT_MS = 3000;

// A figure of our own beside the rows: lining the huge page's code elements up with the page's element names.
async function alignPageFigure({ ctx, S, side, problem }, tab) {
  const answer = await ctx.preview.__probe(null, null, { names: true });
  if (!Array.isArray(answer?.names)) {
    problem('the huge page gave no element names');
    return;
  }
  // Each call parses up to 50 ms further: on a busy machine the tree takes a few.
  const state = S.activePath === tab.path ? S.ed.view.state : tab.state;
  const started = performance.now();
  let els = S.E.codeElements(state);
  while (!els && performance.now() - started < TREE_WAIT_MS) {
    await wait(0);
    els = S.E.codeElements(state);
  }
  const codeElementsMs = performance.now() - started;
  if (!els) {
    problem('the huge page has no complete syntax tree after 3 s');
    return;
  }
  const times = [];
  for (let i = 0; i < ALIGN_RUNS; i++) {
    const t0 = performance.now();
    S.E.alignPage(els, answer.names);
    times.push(performance.now() - t0);
  }
  side.alignPageHuge = { ...stats(times), goalMs: 20, codeElementsMs, pageElements: answer.names.length, codeElements: els.length };
}

const tabNamed = (S, project, name) => S.tabs.find((tab) => tab.projectId === project.id && tab.name === name);

// Keys typed `n` times after `text`, each sample taken by `sample(started)`.
async function keys(S, pace, n, text, sample) {
  const times = [];
  for (let i = 0; i < n; i++) times.push(await pace.key(S.ed.view, text, i, sample));
  return stats(times);
}

// What one sample waits for: two frames painted, or the preview done and then two frames.
export const untilPainted = (pace) => async (started) => (await pace.painted()) - started;
export const untilDone = (pace) => async (started) => {
  await pace.done();
  return (await pace.painted()) - started;
};

// From a clean start to the tab switches between two projects; answers the tabs
// the later rows come back to.
export async function typingRows({ ctx, S, pace, rows, report, side, step, switchTo }) {
  const { flows } = ctx;
  const view = () => S.ed.view;

  step('clean start');
  for (const tab of S.tabs) tab.savedDoc = tab.state.doc;
  for (const tab of [...S.tabs]) await flows.closeTabFlow(tab.path);

  step('open Space club');
  const club = await flows.__openContent(await invoke('open_sample', { id: 'space-club' }), 'sample');
  const page = tabNamed(S, club, 'my-page.html');
  const planets = tabNamed(S, club, 'planets.html');
  const css = tabNamed(S, club, 'style.css');
  switchTo(page.path);
  await pace.rest();

  // The two frames alone, paced like the keys so each starts anywhere in a frame:
  // the floor under every row that ends "until painted".
  step('paintFloor');
  const floor = [];
  const floorParts = [];
  for (let i = 0; i < KEYS; i++) {
    const started = performance.now();
    floor.push((await paintedInParts(started, floorParts)) - started);
    await wait(KEY_GAP_MS - (performance.now() - started));
  }
  side.paintFloor = stats(floor);
  side.paintFloorParts = partStats(floorParts);

  step('keyHtml');
  const keyParts = [];
  const answers = pageAnswers();
  rows.keyHtml = await keys(S, pace, KEYS, 'Space is very big', async (started) => {
    answers.start(started);
    await pace.done();
    return (await paintedInParts(started, keyParts)) - started;
  });
  side.keyHtmlParts = { ...partStats(keyParts), ...answers.stats() };
  await pace.rest();
  step('keyLetter');
  rows.keyLetter = await keys(S, pace, KEYS, 'Space is very big', async (started) => {
    const ms = await untilPainted(pace)(started);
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
  switchTo(css.path);
  await pace.rest();
  rows.keyCss = await keys(S, pace, KEYS, 'padding: 1', untilDone(pace));
  await pace.rest();

  step('tabSwitch');
  S.steps = [];
  const sync = [];
  const finished = [];
  const shown = [];
  const switchParts = [];
  const switchAnswers = pageAnswers();
  for (let i = 0; i < SWITCHES; i++) {
    const started = performance.now();
    switchAnswers.start(started);
    switchTo((i % 2 ? page : planets).path);
    sync.push(performance.now() - started);
    await pace.done();
    finished.push(performance.now() - started);
    shown.push((await paintedInParts(started, switchParts)) - started);
  }
  rows.tabSwitch = stats(shown);
  side.tabSwitchParts = { ...partStats(switchParts), ...switchAnswers.stats() };
  report.tabSwitchParts = { sync: stats(sync), done: stats(finished) };
  report.tabSwitchSteps = Object.fromEntries(STEP_NAMES.map((name, k) => [name, stats(S.steps.map((parts) => parts[k]))]));
  S.steps = null;

  step('keyLong');
  const long = await flows.__openContent(content('long', 'Long page', 'long.html', longPage()), 'sample');
  const longTab = tabNamed(S, long, 'long.html');
  await pace.rest();
  rows.keyLong = await keys(S, pace, KEYS, 'Long page</h1>', untilDone(pace));
  await pace.rest();

  step('tabSwitchOtherProject');
  const other = [];
  for (let i = 0; i < OTHER_SWITCHES; i++) {
    const started = performance.now();
    switchTo((i % 2 ? longTab : page).path);
    await pace.live();
    other.push((await pace.painted()) - started);
  }
  rows.tabSwitchOtherProject = stats(other);
  switchTo(page.path);
  await pace.rest();
  return { club, page, longTab };
}

// Scrolling the long page, then keys into and scrolling of the huge page, which is closed after.
export async function hugeRows({ ctx, S, pace, rows, side, step, problem, switchTo }, { longTab }) {
  const { flows } = ctx;
  const view = () => S.ed.view;

  step('previewScroll');
  switchTo(longTab.path);
  await pace.rest();
  rows.previewScroll = frameStats(
    await frameIntervals(SCROLL_FRAMES, (i) => ctx.preview.postToPage({ t: 'scroll', y: 12 * (i + 1) })),
  );
  await pace.rest();

  step('keyHuge');
  const huge = await flows.__openContent(content('huge', 'Huge page', 'huge.html', hugePage()), 'sample');
  const hugeTab = tabNamed(S, huge, 'huge.html');
  await pace.rest();
  // Figures of our own beside the row: the helper's own time for each update of the page, and where each sample went.
  const updateMs = [];
  const hugeParts = [];
  const hugeAnswers = pageAnswers();
  rows.keyHuge = await keys(S, pace, HUGE_KEYS, 'Huge page</h1>', async (started) => {
    hugeAnswers.start(started);
    await pace.done();
    const ms = (await paintedInParts(started, hugeParts)) - started;
    const own = ctx.preview?.state?.lastMs;
    if (typeof own === 'number') updateMs.push(own);
    return ms;
  });
  side.hugeUpdateMs = stats(updateMs);
  side.keyHugeParts = { ...partStats(hugeParts), ...hugeAnswers.stats() };
  await pace.rest();
  step('keyHugeLetter');
  rows.keyHugeLetter = await keys(S, pace, HUGE_KEYS, 'Huge page</h1>', untilPainted(pace));
  await pace.done();
  await pace.rest();
  step('alignPageHuge');
  await alignPageFigure({ ctx, S, side, problem }, hugeTab);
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
