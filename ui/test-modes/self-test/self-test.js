// The self-test: drives the real application in its own window, one result row
// per test, then writes selftest-latest.json into the log folder and quits.
import { invoke } from '../../shell/api.js';
import { wait, until, assert, eq, errorText, testRunner, kth, round1, reportText, optional, optionalTests, nextFrame, previewQuiet } from '../test-kit.js';
import { servingTests } from './self-test-serving.js';
import { lookTests } from './self-test-look.js';
import { bootTests, textSizeTests } from './self-test-boot.js';
import { searchFieldTests, helpTests } from './self-test-help.js';
import { editorTests, hintTests, typingHelperTests } from './self-test-editor.js';
import { findTests, hintWordTests, tidyTests } from './self-test-code.js';
import { galleryTests } from './self-test-gallery.js';
import {
  firstTests,
  activeEditorTests,
  liveTests,
  pageLinkTests,
  projectTests,
  scriptTests,
  unclosedTests,
  laterPageTests,
  helpBehindTests,
  widthTests,
} from './self-test-preview.js';
import { saveTests, unreadableTests, openAgainTests, takeOutTests, autosaveTests, reopenTests } from './self-test-flows.js';
import { outsideOpenTests, copiedInTests, openAskTests, linkedCssTests, dropTests } from './self-test-open.js';
import { newDialogTests, newProjectTests, untouchedSaveTests, plusCssTests } from './self-test-new.js';
import { rescueTests, firstSaveTests, sampleCopyTests, copyTests } from './self-test-save.js';
import { focusTests, browserHintTests, mistakeHintTests } from './self-test-side-page.js';
import { engineTests } from './self-test-engine.js';
import { renameMoreTests } from './self-test-rename-more.js';
import { morphTests } from './self-test-morph.js';
import { randomEditTests } from './self-test-random-edits.js';
import { namedFieldTests } from './self-test-named-fields.js';
import { folderTests } from './self-test-folders.js';
import { keptPageTests } from './self-test-kept-pages.js';
import { styleSwapTests } from './self-test-style-swap.js';
import { slowPageTests } from './self-test-slow-page.js';
import { NUMBERED_OWN_TESTS, OWN_ROWS } from './own-test-names.js';
import { KEY_PROBE, keyProbe } from './self-test-keys.js';

export const SEE_TESTS = 49;
export const FILE_TESTS = 10;
export const LANG_TESTS = 7;
export const SIDE_TESTS = 12;
export const NEWFILE_TESTS = 6;
export const RENAME_TESTS = 18;
export const CODE_HINT_TESTS = 8;
export const OWN_TESTS = 92;
export const MIN_TESTS =
  OWN_TESTS + SEE_TESTS + FILE_TESTS + LANG_TESTS + SIDE_TESTS + NEWFILE_TESTS + RENAME_TESTS + CODE_HINT_TESTS;
export const MIN_TEMPLATES = 42;
export const MIN_SAMPLES = 47;
export const MIN_TOPICS = 100;
export const MIN_LESSONS = 53;
export const MIN_ENGINE = { pages: 112, sheets: 11, snippets: 259 };

// Rows of our own are the checks the application needs beyond the numbered
// tests and the suites. A run of all tests leaves them out, so that it holds
// exactly MIN_TESTS rows; the word OWN_ROWS runs them and nothing else.
const NUMBERED = new Set(NUMBERED_OWN_TESTS);

// The suites, run after the own tests in this order (paths from the page's
// root: the kit loads them).
const SUITES = [
  ['/test-modes/self-test/self-test-see.js', 'seeTests'],
  ['/test-modes/self-test/self-test-files.js', 'fileTests'],
  ['/test-modes/self-test/self-test-langs.js', 'langTests'],
  ['/test-modes/self-test/self-test-side.js', 'sideTests'],
  ['/test-modes/self-test/self-test-newfile.js', 'newFileTests'],
  ['/test-modes/self-test/self-test-rename.js', 'renameTests'],
  ['/test-modes/self-test/self-test-hints-code.js', 'codeHintTests'],
];

// The page modules the runner reads. Each is loaded on its own: one that is not
// in the page yet reads as empty, and only the tests that use it fail. Paths
// from the page's root, as for the suites.
const MODULES = {
  state: '/shell/state.js',
  tabs: '/files/tabs.js',
  dialogFrame: '/dialogs/dialog-frame.js',
  help: '/help/help.js',
  engine: '/test-modes/self-test/engine-check.js',
  platform: '/shell/platform.js',
};

async function loadModules() {
  const entries = await Promise.all(Object.entries(MODULES).map(async ([key, path]) => [key, await optional(path)]));
  return Object.fromEntries(entries);
}

const frames = async (n) => {
  for (let i = 0; i < n; i++) await nextFrame();
};

function settleState(P) {
  if (!P) return 'preview to settle (no preview state)';
  const last = P.lastMsg ? P.lastMsg.t + ' ' + (Date.now() - P.lastMsg.at) + 'ms ago' : 'none';
  return (
    'preview to settle (phase ' + P.phase + ', in flight ' + (P.out ?? 'nothing') + ', page v' + P.pv +
    ', page text ' + (P.pendingHtml ? 'waiting' : 'sent') + ', style texts waiting ' + (P.pendingCss ? P.pendingCss.size : 0) +
    ', last message ' + last + ')'
  );
}

// The helper bag: every member is looked up when it is used, never when the
// bag is made, so a suite can run while some of the modules it names are absent.
function makeBag(ctx, M, run) {
  const member = (owner, name) => (...args) => {
    const mod = typeof owner === 'function' ? owner() : owner;
    const fn = mod && mod[name];
    if (typeof fn !== 'function') throw new Error(name + ' is not in the page yet');
    return fn.apply(mod, args);
  };
  const state = () => M.state;
  const flows = () => ctx.flows;
  const preview = () => ctx.preview;
  const S = () => M.state.S;
  const $ = (id) => document.getElementById(id);

  const bag = {};
  const view = new Proxy(
    {},
    {
      get(_, key) {
        const current = S()?.ed?.view;
        if (!current) throw new Error('no editor view');
        const value = current[key];
        return typeof value === 'function' ? value.bind(current) : value;
      },
    },
  );
  const doc = () => view.state.doc.toString();
  const typing = (changes, anchor) =>
    view.dispatch({ changes, selection: { anchor }, userEvent: 'input.type', scrollIntoView: true });
  const find = (needle) => {
    const at = doc().indexOf(needle);
    if (at < 0) throw new Error(JSON.stringify(needle) + ' not in the doc');
    return at;
  };
  const settle = () => until(() => previewQuiet(preview()?.state), () => settleState(preview()?.state), 6000);
  const isDialogOpen = () =>
    typeof M.dialogFrame.isDialogOpen === 'function' ? M.dialogFrame.isDialogOpen() : Boolean(S()?.dialogOpen);
  const dialogRoot = () => $('dialog-root');
  const dialogButton = (text) =>
    [...(dialogRoot()?.querySelectorAll('button') ?? [])].find((b) => b.textContent.trim().includes(text));
  const showPage = async () => {
    if (ctx.showRight) ctx.showRight('page');
    await settle();
  };

  Object.assign(bag, {
    t: run.t,
    assert,
    eq,
    until,
    wait,
    settle,
    async probe(selector, property, extra) {
      await settle();
      const answer = await member(preview, '__probe')(selector, property, extra);
      if (answer == null) throw new Error('probe failed for ' + selector);
      return answer;
    },
    async openContent(name, files, kind = 'new') {
      const content = { id: 'test', name, files: files.map(([file, code]) => ({ name: file, code, hidden: false })) };
      await member(flows, '__openContent')(content, kind);
      await showPage();
      return bag.activeProject();
    },
    async sample(id) {
      const content = await invoke('open_sample', { id });
      await member(flows, '__openContent')(content, 'sample');
      await showPage();
      return bag.activeProject();
    },
    doc,
    setDoc: (text) => typing({ from: 0, to: view.state.doc.length, insert: text }, text.length),
    typeAfter(needle, text) {
      const at = find(needle) + needle.length;
      typing({ from: at, insert: text }, at + text.length);
    },
    replace(from, to) {
      const at = find(from);
      typing({ from: at, to: at + from.length, insert: to }, at + to.length);
    },
    view,
    invoke,
    divider: ctx.divider,
    runCommand: (...args) => member(() => ctx, 'runCommand')(...args),
    showRight: (...args) => member(() => ctx, 'showRight')(...args),
    switchTo: member(() => M.tabs, 'switchTo'),
    renderStrip: member(() => M.tabs, 'renderStrip'),
    stripMarkup: member(() => M.tabs, '__stripMarkup'),
    pageTabOf: member(state, 'pageTabOf'),
    activeTab: member(state, 'activeTab'),
    activeProject: member(state, 'activeProject'),
    tabsOf: member(state, 'tabsOf'),
    baseName: member(state, 'baseName'),
    tabNamed: (project, name) => bag.tabsOf(project).find((tab) => bag.baseName(tab.path) === name),
    freshFolder: () => 'P' + ++run.folders,
    async disk(project, files) {
      const list = files.map((f) => (Array.isArray(f) ? { name: f[0], text: f[1] } : f));
      return invoke('save_project', { parent: run.parent, name: bag.freshFolder(), files: list });
    },
    async readDisk(path) {
      const [result] = await invoke('read_files', { paths: [path] });
      return result ? result.text : null;
    },
    async clickLink(selector, index = 0) {
      await settle();
      const answer = await member(preview, '__click')(selector, index);
      if (!answer || answer.found === false) throw new Error('nothing to click: ' + selector);
      await settle();
    },
    waitDialog: (label) =>
      until(
        () => isDialogOpen() && (!label || (dialogRoot()?.textContent ?? '').includes(label)),
        'a dialog' + (label ? ' saying ' + JSON.stringify(label) : ''),
      ),
    click(text) {
      const button = dialogButton(text);
      if (!button) {
        const names = [...(dialogRoot()?.querySelectorAll('button') ?? [])].map((b) => JSON.stringify(b.textContent.trim()));
        throw new Error('no button ' + JSON.stringify(text) + ' in the dialog, only ' + (names.join(', ') || 'none'));
      }
      if (button.disabled) throw new Error('the button ' + JSON.stringify(text) + ' is disabled');
      button.click();
    },
    async clickOn(text) {
      await until(() => dialogButton(text) && !dialogButton(text).disabled, 'an enabled button ' + JSON.stringify(text));
      bag.click(text);
    },
    setField(selector, value) {
      const field = dialogRoot()?.querySelector(selector);
      if (!field) throw new Error('no field ' + selector + ' in the dialog');
      field.value = value;
      field.dispatchEvent(new Event('input', { bubbles: true }));
    },
    dialogGone: () => until(() => !isDialogOpen(), 'the dialog to close'),
    isDialogOpen,
    $,
  });
  Object.defineProperties(bag, {
    S: { get: S, enumerable: true },
    E: { get: () => run.editor, enumerable: true },
    P: { get: () => preview()?.state, enumerable: true },
    preview: { get: preview, enumerable: true },
    flows: { get: flows, enumerable: true },
    parent: { get: () => run.parent, enumerable: true },
    dialogRoot: { get: dialogRoot, enumerable: true },
    modKey: { get: () => (M.platform.isMac ? 'metaKey' : 'ctrlKey'), enumerable: true },
  });
  return bag;
}

// After every test: no dialog, no tab, the automatic side, no autosave, My page shown.
async function cleanAfterTest(ctx, M) {
  const S = M.state.S;
  if (typeof M.dialogFrame.isDialogOpen === 'function' && M.dialogFrame.isDialogOpen()) M.dialogFrame.cancelDialog?.();
  await wait(0);
  await ctx.flows?.__closeAllNow?.();
  if (S) {
    S.sideManual = null;
    if (S.prefs) S.prefs.autosave = false;
  }
  ctx.showRight?.('page');
  if (S && S.rightView !== 'page') throw new Error('the My page side did not come back');
  await wait(0);
}

// The own tests, in their fixed order. Each later piece of the application
// adds its tests here in their place; `run` holds the page modules and `lastCopied`.
async function ownTests(h, run) {
  const { t } = h;
  await bootTests(h);
  await firstTests(h);

  await t('the divider moves a guide line, and the panels take the width on let go', async () => {
    const left = h.$('left');
    const width = () => left.getBoundingClientRect().width;
    try {
      const bar = h.$('divider').getBoundingClientRect();
      const before = width();
      h.divider.start();
      const ghost = h.$('divider-ghost');
      h.assert(ghost && !ghost.hidden && ghost.getBoundingClientRect().height > 0, 'the guide line does not show');
      h.divider.move(bar.left + bar.width / 2 - 80);
      h.assert(ghost.style.transform.includes('-80'), 'the guide did not move 80 px left: ' + ghost.style.transform);
      h.eq(Math.round(width()), Math.round(before), 'the left panel before let go');
      h.divider.end();
      await nextFrame();
      h.eq(Math.round(width()), Math.round(before - 80), 'the left panel after let go');
      h.assert(ghost.hidden, 'the guide line stays after let go');
      h.divider.start();
      h.divider.move(-5000);
      h.divider.end();
      await nextFrame();
      h.eq(Math.round(width()), 320, 'the narrowest left panel');
    } finally {
      left.style.flex = '';
    }
  });

  await activeEditorTests(h);

  // Our own rows of the layout and the sides, beside the divider.
  await lookTests(h);

  // 4 to 6 and our own editor rows; then 8 to 18 and our own rows of the
  // live page and of the preview scheme.
  await editorTests(h);
  await findTests(h);
  await liveTests(h);
  await morphTests(h);
  await randomEditTests(h);
  await namedFieldTests(h);
  await folderTests(h);
  await keptPageTests(h);
  await styleSwapTests(h);
  await slowPageTests(h);
  await focusTests(h);
  await servingTests(h);
  await pageLinkTests(h);
  await saveTests(h);
  await projectTests(h);
  await unreadableTests(h);
  await outsideOpenTests(h);

  await t('a test that times out names the state at the end of the wait', async () => {
    // Changed 20 ms in by the polls, not by a timer: after a stall a timer
    // could still wait behind the last poll.
    let phase = 'start';
    const started = Date.now();
    let message = null;
    try {
      await h.until(() => {
        if (Date.now() - started >= 20) phase = 'end';
        return false;
      }, () => 'phase ' + phase, 120);
    } catch (e) {
      message = errorText(e);
    }
    h.eq(message, 'timed out: phase end', 'the time-out message');
  });

  await t('smart text is off in the editor', async () => {
    const content = h.view.contentDOM;
    h.eq(content.getAttribute('spellcheck'), 'false', 'spellcheck');
    h.eq(content.getAttribute('autocorrect'), 'off', 'autocorrect');
    h.eq(content.getAttribute('autocapitalize'), 'off', 'autocapitalize');
  });

  await scriptTests(h);
  await browserHintTests(h);
  await unclosedTests(h);
  await rescueTests(h);
  await copiedInTests(h);
  await searchFieldTests(h);
  await newDialogTests(h);
  await galleryTests(h, { MIN_TEMPLATES });
  // Our own row of the engine check, then 51.
  await engineTests(h, run.helpIndex, { MIN_SAMPLES, MIN_TOPICS, MIN_ENGINE });
  await newProjectTests(h);
  await firstSaveTests(h);
  await openAskTests(h);
  await openAgainTests(h);
  await linkedCssTests(h);
  await laterPageTests(h);
  await sampleCopyTests(h);
  await untouchedSaveTests(h);
  await takeOutTests(h);
  await plusCssTests(h);
  await helpBehindTests(h);
  await helpTests(h, run);

  await t('E2: the word under the cursor', async () => {
    const wordIn = (text, language, needle, into) => {
      const state = h.S.ed.newState(text, language, null, { teaching: true });
      return h.E.wordAtCursor(state.update({ selection: { anchor: text.indexOf(needle) + into } }).state);
    };
    h.eq(wordIn('<table>\n  <tr><td>1</td></tr>\n</table>\n', 'html', 'table', 3), 'table', 'in a tag name');
    h.eq(wordIn('h1 {\n  Margin-Top: 8px;\n}\n', 'css', 'Margin-Top', 7), 'margin-top', 'in a property');
  });

  // 81, our own rows of the mistake hints (E1), 84, our own rows of the typing helpers (E8).
  await mistakeHintTests(h);
  await hintTests(h);
  await hintWordTests(h);
  await widthTests(h);
  await tidyTests(h);
  await typingHelperTests(h);
  await dropTests(h);
  await autosaveTests(h);
  await copyTests(h);

  await textSizeTests(h);

  await t('app config comes from the kinds table', async () => {
    const config = await h.invoke('get_app_config');
    h.eq(config.scriptPolicy, 'blocked', 'scriptPolicy');
    h.eq(config.kinds.length, 2, 'teaching kinds');
    for (const kind of config.kinds) {
      for (const key of ['previewMode', 'label', 'openFirst']) h.assert(key in kind, kind.id + ' has no ' + key);
      h.eq(kind.teaching, true, kind.id + ' teaching');
    }
    const code = config.codeKind;
    h.eq(code.id, 'code', 'code kind id');
    h.eq(code.teaching, false, 'code kind teaching');
    h.eq(code.isPage, false, 'code kind isPage');
    h.eq(code.previewMode, 'none', 'code kind previewMode');
    h.eq(code.language, 'text', 'code kind language');
    h.eq(config.languages.length, 26, 'language rows');
    const text = config.languages.find((row) => row.id === 'text');
    h.assert(text, 'no text row');
    h.assert(text.extensions.includes('txt'), 'the text row lacks txt');
    h.eq(text.tidy, 'off-no-rules', 'text tidy');
    h.eq(text.letters, 'TXT', 'text letters');
  });

  await reopenTests(h);
  await renameMoreTests(h);
}

// Timing blocks, started only by their filter word.
const TIMING = {
  async lost(h, run) {
    await h.sample('space-club');
    const project = h.activeProject();
    await h.flows.__firstSaveTo(project, run.parent, 'Lost club');
    const paths = h.tabsOf(h.activeProject()).map((tab) => tab.path);
    const lostBefore = h.P.lostLoads;
    const times = [];
    let notClosed = 0;
    for (let pass = 0; pass < 40; pass++) {
      const started = performance.now();
      for (const tab of [...h.tabsOf(h.activeProject() ?? project)]) await h.flows.closeTabFlow(tab.path);
      if (h.S.tabs.length) notClosed++;
      await h.flows.__openList(paths);
      await h.settle();
      times.push(performance.now() - started);
    }
    const lost = h.P.lostLoads - lostBefore;
    run.rows.push({
      name: '40 opens of a saved 3-file project: ' + lost + ' lost, ' + notClosed + ' not closed first, median ' +
        Math.round(kth(times, 21)) + ' ms, slowest ' + Math.round(kth(times, 40)) + ' ms',
      ok: lost === 0 && notClosed === 0,
      error: 'times ' + times.map((x) => Math.round(x)).join(' '),
    });
  },

  async perf(h, run, ctx) {
    await h.sample('space-club');
    const project = h.activeProject();
    const page = h.tabNamed(project, 'my-page.html'), other = h.tabNamed(project, 'planets.html');
    await h.switchTo(page.path);
    const timings = [
      ['switchTo whole', (i) => h.switchTo((i % 2 ? page : other).path)],
      ['renderStrip', () => ctx.helpers.renderStrip()],
      ['updateHeader', () => h.preview.updateHeader()],
      ['doc toString', () => h.view.state.doc.toString()],
    ];
    for (const [label, job] of timings) {
      const times = [];
      for (let i = 0; i < 30; i++) {
        const started = performance.now();
        await job(i);
        times.push(performance.now() - started);
        await frames(2);
        await h.settle();
      }
      run.rows.push({ name: 'perf ' + label, ok: true, ms: round1(kth(times, 16)), p95: round1(kth(times, 29)) });
    }
  },

  async huge(h, run) {
    const lines = Array.from(
      { length: 4990 },
      (_, i) => '<p>Line ' + i + ': a long page to read, with <b>some</b> words in it</p>',
    );
    await h.openContent('Huge page', [['huge.html', '<!doctype html>\n<h1>Huge page</h1>\n' + lines.join('\n') + '\n']]);
    await wait(1000);
    const place = () => h.doc().indexOf('Huge page</h1>') + 'Huge page</h1>'.length;
    const digit = (i) => ({ changes: { from: place(), insert: String(i % 10) }, userEvent: 'input.type' });
    const timings = [
      ['huge dispatch, all listeners', (i) => h.view.dispatch(digit(i)), true],
      ['huge state.update only', (i) => h.view.state.update(digit(i)), true],
      ['huge preview.onKey', () => h.preview.onKey(h.activeTab()), true],
      ['huge updateHeader', () => h.preview.updateHeader(), true],
      ['huge unfinishedTagAt', () => h.E.unfinishedTagAt(h.view.state, place()), false],
      ['huge doc toString', () => h.view.state.doc.toString(), false],
      ['huge view.measure', () => h.view.measure(), false],
    ];
    for (const [label, job, settleAfter] of timings) {
      const times = [];
      for (let i = 0; i < 24; i++) {
        const started = performance.now();
        await job(i);
        times.push(performance.now() - started);
        if (settleAfter) await h.settle();
      }
      run.rows.push({ name: 'perf ' + label, ok: true, ms: round1(kth(times, 13)), p95: round1(kth(times, 23)) });
    }
    run.rows.push({ name: 'perf huge helper apply (lastMs)', ok: true, ms: h.P.lastMs, p95: null });
  },

  async drag(h, run) {
    const long = Array.from({ length: 400 }, (_, i) => '<p>Line ' + i + '</p>').join('\n');
    await h.openContent('Long one', [['long.html', '<!doctype html>\n<h1>Long one</h1>\n' + long + '\n']]);
    await h.sample('space-club');
    for (const tab of [...h.S.tabs]) await h.switchTo(tab.path);
    await h.switchTo(h.tabNamed(h.activeProject(), 'my-page.html').path);
    const left = h.$('left');
    const main = h.$('main');
    const loop = async (label) => {
      const room = main.getBoundingClientRect().width - 700;
      const intervals = [], layouts = [];
      let last = null;
      for (let i = 0; i < 180; i++) {
        await nextFrame();
        const now = performance.now();
        if (last !== null) intervals.push(now - last);
        last = now;
        left.style.flex = '0 0 ' + (320 + Math.abs(((4 * i) % (2 * room)) - room)) + 'px';
        const started = performance.now();
        void left.offsetWidth;
        layouts.push(performance.now() - started);
      }
      const sorted = [...intervals].sort((a, b) => a - b);
      const ls = [...layouts].sort((a, b) => a - b);
      run.rows.push({
        name: 'drag ' + label,
        ok: true,
        ms: round1(sorted[90] ?? 0),
        p95: round1(sorted[171] ?? sorted[sorted.length - 1] ?? 0),
        over: Math.round((intervals.filter((x) => x > 20).length / Math.max(1, intervals.length)) * 1000) / 10,
        max: round1(sorted[sorted.length - 1] ?? 0),
        layout: Math.round((ls[90] ?? 0) * 100) / 100,
        layout95: Math.round((ls[171] ?? 0) * 100) / 100,
      });
      left.style.flex = '';
    };
    await loop('base');
    const index = await run.helpIndex();
    for (const topic of (index?.topics ?? []).slice(0, 24)) await run.M.help.showTopic?.(topic.id);
    h.showRight('page');
    await loop('after 24 help topics');
    for (let i = 0; i < 160; i++) h.typeAfter('Space is very big', String(i % 10));
    await loop('after 160 digits');
    const host = h.$('editor-host');
    const hidden = [...host.children].filter((el) => el.offsetParent === null);
    for (const el of hidden) el.remove();
    try {
      await loop('after 160 digits, no hidden views');
    } finally {
      for (const el of hidden) host.appendChild(el);
    }
  },
};

export async function run(ctx) {
  const filter = ctx.selfTest === 'all' || ctx.selfTest == null ? null : ctx.selfTest;
  const errors = () => window.__trelvikErrors ?? [];
  const M = await loadModules();
  const run = { M, t: null, rows: null, parent: null, folders: 0, editor: null, lastCopied: null, inSuites: false };
  const ours = (name) => !run.inSuites && !NUMBERED.has(name);
  const runner = testRunner({
    filter: filter === OWN_ROWS ? null : filter,
    errors,
    cleanup: () => cleanAfterTest(ctx, M),
    skip: filter === OWN_ROWS ? (name) => !ours(name) : filter === null ? ours : () => false,
  });
  run.t = runner.t;
  run.rows = runner.rows;
  let indexOnce = null;
  run.helpIndex = () => (indexOnce ??= invoke('help_index').catch(() => null));
  const h = makeBag(ctx, M, run);

  try {
    run.editor = (await ctx.whenEditor?.()) ?? null;
  } catch (e) {
    run.rows.push({ name: 'the editor loads', ok: false, error: errorText(e) });
  }
  try {
    await ctx.flows?.__closeAllNow?.();
    run.parent = await invoke('test_temp_folder', { name: 'selftest' });
    if (M.state.S?.prefs) M.state.S.prefs.savePlace = run.parent;
  } catch (e) {
    run.rows.push({ name: 'the scratch folder', ok: false, error: errorText(e) });
  }

  await ownTests(h, run);
  run.inSuites = true;
  for (const [path, entry] of filter === OWN_ROWS ? [] : SUITES) {
    try {
      const suite = await optionalTests(path);
      if (typeof suite[entry] !== 'function') continue;
      await suite[entry](h);
    } catch (e) {
      run.rows.push({ name: entry + ' (the suite stopped)', ok: false, error: errorText(e) });
    }
  }
  if (filter === KEY_PROBE) {
    try {
      await keyProbe(h, run);
    } catch (e) {
      run.rows.push({ name: 'the key probe', ok: false, error: errorText(e) });
    }
  }
  if (Object.hasOwn(TIMING, filter ?? '')) {
    try {
      await TIMING[filter](h, run, ctx);
    } catch (e) {
      run.rows.push({ name: 'timing ' + filter, ok: false, error: errorText(e) });
    }
  }

  await finish(ctx, run, filter, errors());
}

async function finish(ctx, run, filter, errors) {
  const P = ctx.preview?.state;
  const lostLoads = P?.lostLoads ?? 0;
  let nativeTrace = [];
  if (lostLoads > 0) nativeTrace = await invoke('test_preview_trace').catch(() => []);
  const passed = run.rows.filter((r) => r.ok).length;
  const report = {
    createdAt: new Date().toISOString(),
    ua: navigator.userAgent,
    lastCopied: run.lastCopied,
    total: run.rows.length,
    passed,
    failed: run.rows.length - passed,
    lostLoads,
    lostTraces: P?.lostTraces ?? [],
    nativeTrace,
    filter: filter ?? 'all',
    minTests: MIN_TESTS,
    errors: [...errors],
    results: run.rows,
  };
  // Each step may fail on its own; the report is written and the run ends regardless.
  const S = run.M.state.S;
  if (S?.prefs) S.prefs.tried = [];
  await invoke('set_prefs', { patch: { tried: [], session: null } }).catch(() => {});
  if (run.parent) await invoke('test_delete_tree', { path: run.parent }).catch(() => {});
  await invoke('write_log_file', { name: 'selftest-latest.json', text: reportText(report) }).catch(() => {});
  await wait(200);
  invoke('test_quit').catch(() => {});
}
