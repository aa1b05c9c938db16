// The page's shell: the boot, the wiring of every control and native event to
// the module that does the work, the layout, the divider, the text size, the
// page's keys and every menu choice.
import { invoke } from './shell/api.js';
import { browserName, browserOnlyKey, commandKey } from './shell/platform.js';
import { focusPast, guardBehind, markBehind } from './shell/side-behind.js';
import { keepTabRound } from './shell/tab-round.js';
import {
  S,
  activeProject,
  activeTab,
  isOther,
  kindOf,
  pageTabOf,
  projectOf,
  tidyAllowed,
} from './shell/state.js';
import * as tabs from './files/tabs.js';
import * as flows from './files/flows.js';
import * as preview from './preview/preview.js';
import * as link from './preview/pointing.js';
import * as help from './help/help.js';
import * as rename from './rename/rename.js';
import { setDialogListener } from './dialogs/dialog-frame.js';
import { initInside, updateInside } from './preview/inside-row.js';
import { restoring } from './shell/first-look.js';

export { errorRecord, installErrorHook } from './shell/error-log.js';
export { restoresWithSideHidden } from './shell/first-look.js';

export const TEXT_MIN = 13;
export const TEXT_MAX = 24;
export const TEXT_NORMAL = 16;
const NARROWEST_SIDE = 320;
const LOOKUP_TOPICS = [
  ['tags', 'html-tags'],
  ['words', 'css-words'],
  ['colors', 'color-names'],
];
const RUN_WHILE_DIALOG = new Set(['undo', 'redo', 'select-all']);

const $ = (id) => document.getElementById(id);

function setHidden(id, hidden) {
  const el = $(id);
  if (el) el.hidden = hidden;
}

function setPressed(id, on) {
  $(id)?.setAttribute('aria-pressed', on ? 'true' : 'false');
}

// ---- Editor ----

let editorPromise = null;
let reportError = () => {};
let helpOpened = false;
let sideButtonRunning = false;

export function whenEditor() {
  editorPromise ??= loadEditor();
  return editorPromise;
}

async function loadEditor() {
  const E = await import('./editor.bundle.js');
  S.E = E;
  S.ed = await E.createEditor($('editor-host'), {
    onUpdate,
    onHintChange: () => preview.updateHeader(),
    onLearn: showFirstTopic,
    lookup,
    onHelpWord: (word) => helpRequest(() => help.showWord(word)),
    pictureFor,
    focusPast,
  });
  if (S.prefs.typingHelpers === false) S.ed.setTypingHelpers(false, []);
  initInside({ S });
  window.__trelvikEditorReady = true;
  return E;
}

function onUpdate(update) {
  const tab = update.view.trelvikTab;
  if (!tab) return;
  tab.state = update.state;
  const renameOnly =
    update.docChanged &&
    update.transactions.filter((tr) => tr.docChanged).every((tr) => tr.annotation(S.E.renameEdit) !== undefined);
  if (update.docChanged && !renameOnly) rename.noteUserEdit(tab);
  if (tab.path !== S.activePath) return;
  if (update.docChanged) {
    if (!renameOnly) tab.typed = true;
    tabs.noteDocChange(tab);
    preview.onKey(tab);
    if (!renameOnly) flows.noteChangeForAutosave();
    link.onDocChange(tab);
  } else if (update.selectionSet) {
    preview.onCursor(tab);
    link.onCursorMove(tab);
  } else {
    return;
  }
  updateInside();
}

// The explanation rows: each look-up topic's rows keyed by their code, first row of a key winning.
export async function lookup() {
  const rows = {};
  for (const [name, topicId] of LOOKUP_TOPICS) {
    const topic = await invoke('help_topic', { id: topicId });
    const map = new Map();
    for (const row of Array.isArray(topic?.rows) ? topic.rows : []) {
      const key = String(row?.code ?? '')
        .replace(/[<>/]/g, '')
        .trim()
        .toLowerCase();
      if (key && !map.has(key)) map.set(key, row);
    }
    rows[name] = map;
  }
  return rows;
}

export function pictureFor(view, src) {
  const tab = view?.trelvikTab;
  if (!tab) return null;
  const value = String(src ?? '').trim();
  if (!value) return null;
  if (/^(https?:|\/\/)/i.test(value)) return { internet: true };
  if (/^data:image\//i.test(value)) return { url: value };
  if (/^[a-z][a-z0-9+.-]*:/i.test(value)) return null;
  let url;
  try {
    url = new URL(value, preview.urlFor(tab.path, 0));
  } catch {
    return null;
  }
  url.search = '';
  url.hash = '';
  return projectOf(tab)?.folder ? { url: url.href } : { unsaved: true, url: url.href };
}

// ---- Layout and the right side ----

export function layout() {
  setHidden('blank-panels', true);
  setHidden('main', false);
  const hasTabs = S.tabs.length > 0;
  const onHelp = S.rightView === 'help';
  setHidden('welcome-start', hasTabs);
  setHidden('code-panel', !hasTabs);
  setHidden('page-panel', !hasTabs);
  setHidden('welcome-how', hasTabs || onHelp);
  // The panel behind stays laid out, only clipped away (see the style sheet): the focus does not stay in it.
  const behind = sidePanelBehind();
  if (behind?.contains(document.activeElement)) document.activeElement.blur();
  setHidden('help-panel', !onHelp);
  // Behind, not hidden: the previewed page stays loaded and laid out under Help.
  $('page-panel')?.classList.toggle('behind', onHelp);
  // A frame's own document takes the focus without a focusin out here (Shift+Tab
  // coming round into the window lands in it), so the guard cannot see it: out of reach.
  const frames = $('page-frame-wrap');
  if (frames) frames.inert = behind === $('page-panel');
  markBehind([$('page-panel'), $('help-panel')], behind);
  setPressed('seg-page', !onHelp);
  setPressed('seg-help', onHelp);
  if (S.ed && hasTabs) S.ed.view.requestMeasure();
  tabs.withSide(() => {});
}

function sidePanelBehind() {
  if (S.rightView !== 'help') return $('help-panel');
  return S.tabs.length > 0 ? $('page-panel') : null;
}

function autoSide() {
  const tab = activeTab();
  return !tab || !isOther(tab);
}

function sideWanted() {
  if (S.tabs.length === 0) return true;
  return S.sideManual ? S.sideManual === 'shown' : autoSide();
}

export function toggleSide() {
  if (S.tabs.length === 0) return;
  const next = !S.sideShown;
  S.sideManual = next === autoSide() ? null : next ? 'shown' : 'hidden';
  tabs.withSide(() => {});
  flows.writeSession();
}

function sideButton() {
  sideButtonRunning = true;
  try {
    toggleSide();
  } finally {
    sideButtonRunning = false;
  }
}

function bringSideBack() {
  if (S.tabs.length > 0 && !S.sideShown) toggleSide();
}

function setIfDiffers(el, name, value) {
  if (el.getAttribute(name) !== value) el.setAttribute(name, value);
}

function drawSide(before) {
  const shown = S.sideShown;
  const hasTabs = S.tabs.length > 0;
  const button = $('btn-side');
  if (button) {
    const text = shown ? 'Hide the My page side' : 'Show the My page side';
    setIfDiffers(button, 'title', text);
    setIfDiffers(button, 'aria-label', text);
    setIfDiffers(button, 'aria-pressed', shown ? 'true' : 'false');
    if (button.disabled !== !hasTabs) button.disabled = !hasTabs;
  }
  if (before === shown) return;
  const focused = document.activeElement;
  const focusHiding =
    !shown && focused != null && (Boolean($('right')?.contains(focused)) || Boolean(focused.closest?.('.segs')));
  $('main')?.classList.toggle('side-hidden', !shown);
  $('toolbar')?.classList.toggle('side-hidden', !shown);
  // The focus never stays on an element that just went out of sight.
  if (focusHiding) {
    if (sideButtonRunning) button?.focus();
    else if (S.ed && hasTabs) S.ed.view.focus();
  }
  if (shown) preview.onSideShown();
  else preview.onSideHidden();
  tabs.syncMenu();
  if (S.ed && hasTabs) S.ed.view.requestMeasure();
}

// Handed to the tab strip, which decides the side around every change.
export const sideHooks = { wanted: sideWanted, hiding: () => link.onHelpShown(), draw: drawSide };

export function showRight(view) {
  const old = S.rightView;
  S.rightView = view;
  if (view === 'help' && old !== 'help') link.onHelpShown();
  layout();
  if (view === 'help' && !helpOpened) {
    helpOpened = true;
    help.showHome();
  }
  if (view === 'page' && old === 'help') preview.onHelpHidden();
}

// Help asked to show something: the side comes back and Help takes it.
function helpRequest(show) {
  bringSideBack();
  helpOpened = true;
  if (S.rightView !== 'help') {
    S.rightView = 'help';
    link.onHelpShown();
  }
  layout();
  return show();
}

function helpOnWord() {
  const tab = activeTab();
  if (!tab || !kindOf(tab).teaching || !S.ed || !S.ed.view.hasFocus) return;
  const word = S.E.wordAtCursor(S.ed.view.state);
  if (word) {
    helpRequest(() => help.showWord(word));
    return;
  }
  const never = !helpOpened;
  helpRequest(() => (never ? help.showHome() : undefined));
}

async function showFirstTopic() {
  const index = await invoke('help_index');
  const first = index.topics.find((topic) => topic.group === 'start');
  return helpRequest(() => (first ? help.showTopic(first.id) : help.showHome()));
}

// ---- Text size and preference toggles ----

export function lineHeightFor(size) {
  return Math.round(size * 1.75);
}

function applyTextSize(size) {
  const root = document.documentElement.style;
  root.setProperty('--code-size', `${size}px`);
  root.setProperty('--code-lh', `${lineHeightFor(size)}px`);
  const minus = $('size-minus');
  const plus = $('size-plus');
  if (minus) minus.disabled = size <= TEXT_MIN;
  if (plus) plus.disabled = size >= TEXT_MAX;
  S.ed?.remeasure(S.tabs);
}

export function setTextSize(size) {
  const clamped = Math.min(TEXT_MAX, Math.max(TEXT_MIN, size));
  if (clamped === S.prefs.textSize) return;
  S.prefs.textSize = clamped;
  applyTextSize(clamped);
  invoke('set_prefs', { patch: { textSize: clamped } });
}

function toggleTypingHelpers() {
  S.prefs.typingHelpers = !S.prefs.typingHelpers;
  invoke('set_prefs', { patch: { typingHelpers: S.prefs.typingHelpers } });
  S.ed?.setTypingHelpers(S.prefs.typingHelpers, S.tabs);
  tabs.syncMenu();
}

function toggleAutosave() {
  S.prefs.autosave = !S.prefs.autosave;
  invoke('set_prefs', { patch: { autosave: S.prefs.autosave } });
  tabs.syncMenu();
  if (S.prefs.autosave) flows.noteChangeForAutosave();
}

// ---- Editor commands ----

async function tidyActive() {
  const tab = activeTab();
  if (!tab || !tidyAllowed(tab)) return;
  const E = await whenEditor();
  if (activeTab() === tab) E.tidy(S.ed.view);
}

async function editorCommand(run) {
  if (!activeTab()) return;
  const E = await whenEditor();
  run(E, S.ed.view);
}

function editCommand(what) {
  if (S.E && S.ed) S.E.runEdit(S.ed.view, what);
}

function onThePage(toggle) {
  if (!activeTab() || !S.sideShown) return;
  if (S.rightView === 'help') showRight('page');
  toggle();
}

function stepTab(step) {
  const path = tabs.nextTabPath(step);
  if (path) tabs.switchTo(path);
}

const ACTIONS = new Map([
  ['new', () => flows.newFlow()],
  ['open', () => flows.openFlow()],
  ['add-file', () => flows.addFileFlow()],
  ['save', () => flows.saveFlow()],
  ['save-copy', () => flows.saveCopyFlow()],
  ['autosave', toggleAutosave],
  ['close-tab', () => flows.closeTabFlow()],
  ['show-folder', () => flows.showProjectFolder()],
  ['rename', () => rename.renameFlow()],
  ['undo-rename', () => rename.undoRename()],
  ['undo', () => editCommand('undo')],
  ['redo', () => editCommand('redo')],
  ['select-all', () => editCommand('select-all')],
  ['find', () => editorCommand((E, view) => E.runFind(view, 'find'))],
  ['find-next', () => editorCommand((E, view) => E.runFind(view, 'find-next'))],
  ['find-prev', () => editorCommand((E, view) => E.runFind(view, 'find-prev'))],
  ['replace', () => editorCommand((E, view) => E.runFind(view, 'replace'))],
  ['comment', () => editorCommand((E, view) => E.commentLine(view))],
  ['tidy', tidyActive],
  ['fold', () => editorCommand((E, view) => E.foldHere(view))],
  ['unfold', () => editorCommand((E, view) => E.unfoldHere(view))],
  ['unfold-all', () => editorCommand((E, view) => E.unfoldEverything(view))],
  ['point', () => onThePage(() => link.togglePoint())],
  ['boxes', () => onThePage(() => link.toggleBoxes())],
  [
    'my-page',
    () => {
      bringSideBack();
      showRight('page');
    },
  ],
  [
    'help',
    () => {
      bringSideBack();
      showRight('help');
    },
  ],
  ['toggle-side', toggleSide],
  ['bigger', () => setTextSize(S.prefs.textSize + 1)],
  ['smaller', () => setTextSize(S.prefs.textSize - 1)],
  ['normal-size', () => setTextSize(TEXT_NORMAL)],
  ['typing-helpers', toggleTypingHelpers],
  ['width-phone', () => preview.setWidth('phone')],
  ['width-tablet', () => preview.setWidth('tablet')],
  ['width-full', () => preview.setWidth('full')],
  ['safari', () => flows.openInSafari()],
  ['next-tab', () => stepTab(1)],
  ['prev-tab', () => stepTab(-1)],
  ['help-home', () => helpRequest(() => help.showHome())],
  ['help-word', helpOnWord],
  ...['start', 'recipes', 'html', 'ways', 'css', 'lookup'].map((group) => [
    `help-${group}`,
    () => helpRequest(() => help.showGroup(group)),
  ]),
]);

// The menu action of an id; the page's own buttons and keys reach the same actions.
export function runCommand(id) {
  const editing = RUN_WHILE_DIALOG.has(id);
  if (S.dialogOpen && !editing) return undefined;
  if (!editing) rename.cancelRename();
  const place = /^tab-(\d)$/.exec(id);
  if (place) {
    const tab = S.tabs[Number(place[1]) - 1];
    if (tab) tabs.switchTo(tab.path);
    return undefined;
  }
  return ACTIONS.get(id)?.();
}

// ---- Keys and pointer rules ----

// Also for keys pressed inside the previewed page. True when handled.
export function commandKeyRule(key) {
  if (S.dialogOpen) return false;
  if (key !== '+' && key !== '=' && key !== '?') return false;
  rename.cancelRename();
  if (key === '?') {
    bringSideBack();
    showRight('help');
  } else {
    setTextSize(S.prefs.textSize + 1);
  }
  return true;
}

function onKeyDown(event) {
  if (event.key === 'Escape' && !S.dialogOpen && link.pointOn()) link.togglePoint();
  if (browserOnlyKey(event)) event.preventDefault();
  if (commandKey(event) && commandKeyRule(event.key)) event.preventDefault();
}

const TEXT_INPUT_TYPES = new Set(['text', 'search', 'email', 'url', 'tel', 'password', 'number']);

function takesTextMenu(target) {
  if (target.closest?.('.cm-content')) return true;
  if (target.tagName === 'TEXTAREA') return true;
  return target.tagName === 'INPUT' && TEXT_INPUT_TYPES.has(target.type);
}

// ---- The divider ----

let drag = null;

// The left width for a pointer at x, keeping both sides at least 320 px wide
// (the right-hand limit wins when the window is too narrow for both).
export function dragWidth(record, x) {
  const width = x - record.main.left - record.inset - record.half;
  return Math.min(Math.max(width, NARROWEST_SIDE), record.room - NARROWEST_SIDE);
}

function startDrag() {
  if (!S.sideShown) return;
  const main = $('main').getBoundingClientRect();
  const bar = $('divider').getBoundingClientRect();
  const left = $('left').getBoundingClientRect();
  const inset = left.left - main.left;
  const half = bar.width / 2;
  drag = { main, inset, half, room: main.width - 2 * inset - bar.width, startWidth: left.width, width: null };
  const ghost = $('divider-ghost');
  ghost.style.left = `${bar.left - main.left + half}px`;
  ghost.style.transform = 'translateX(0px)';
  ghost.hidden = false;
  // Over the frame the drag would stall: no frame takes the pointer meanwhile.
  $('page-frame-wrap').style.pointerEvents = 'none';
}

function moveDrag(x) {
  if (!drag) return;
  drag.width = dragWidth(drag, x);
  $('divider-ghost').style.transform = `translateX(${drag.width - drag.startWidth}px)`;
}

function endDrag() {
  if (!drag) return;
  if (drag.width !== null) $('left').style.flex = `0 0 ${drag.width}px`;
  drag = null;
  $('divider-ghost').hidden = true;
  $('page-frame-wrap').style.pointerEvents = '';
  S.ed?.view.requestMeasure();
}

export const divider = { start: startDrag, move: moveDrag, end: endDrag };

function wireDivider() {
  const bar = $('divider');
  const main = $('main');
  if (!bar || !main) return;
  const ghost = document.createElement('div');
  ghost.id = 'divider-ghost';
  ghost.hidden = true;
  main.append(ghost);
  bar.addEventListener('pointerdown', (e) => {
    bar.setPointerCapture(e.pointerId);
    startDrag();
    e.preventDefault();
  });
  bar.addEventListener('pointermove', (e) => moveDrag(e.clientX));
  bar.addEventListener('pointerup', endDrag);
  bar.addEventListener('pointercancel', endDrag);
  bar.addEventListener('dblclick', () => {
    $('left').style.flex = '';
    S.ed?.view.requestMeasure();
  });
}

// ---- Wiring ----

function onClick(ids, action) {
  for (const id of ids) $(id)?.addEventListener('click', () => action());
}

function wireControls() {
  onClick(['btn-new', 'w-new'], () => flows.newFlow());
  onClick(['btn-open', 'w-open'], () => flows.openFlow());
  onClick(['w-sample'], () => flows.newFlow({ focusSamples: true }));
  onClick(['btn-save'], () => flows.saveFlow());
  onClick(['btn-side', 'btn-hide-side'], sideButton);
  onClick(['seg-page'], () => showRight('page'));
  onClick(['seg-help', 'w-open-help', 'btn-back-help'], () => showRight('help'));
  onClick(['tab-add'], () => flows.addFileFlow());
  onClick(['btn-tidy'], tidyActive);
  onClick(['size-minus'], () => setTextSize(S.prefs.textSize - 1));
  onClick(['size-plus'], () => setTextSize(S.prefs.textSize + 1));
  onClick(['btn-point'], () => link.togglePoint());
  onClick(['btn-boxes'], () => link.toggleBoxes());
  onClick(['w-phone'], () => preview.setWidth('phone'));
  onClick(['w-tablet'], () => preview.setWidth('tablet'));
  onClick(['w-full'], () => preview.setWidth('full'));
  onClick(['btn-safari'], () => flows.openInSafari());
  onClick(['page-empty-link'], () => helpRequest(() => help.showGroup('start')));
  onClick(['page-none-help'], () => helpRequest(() => help.showHome()));
  $('page-hint')?.addEventListener('click', (e) => {
    if (e.target.closest?.('#hint-browser')) flows.openInSafari();
  });
  const safari = $('btn-safari');
  if (safari) {
    const text = `Open this page in ${browserName}`;
    safari.setAttribute('aria-label', text);
    safari.title = text;
  }
}

function wireTabList() {
  const list = $('tab-list');
  if (!list) return;
  let pressedPath = null;
  list.addEventListener('pointerdown', (e) => {
    const path = e.target.closest?.('.tab')?.dataset.path;
    pressedPath = path !== undefined && !rename.closedByPointer(e) && rename.clickOpens(path) ? path : null;
  });
  list.addEventListener('click', (e) => {
    const tab = e.target.closest?.('.tab');
    if (!tab || e.target.closest('.tab-rename')) return;
    const path = tab.dataset.path;
    const pressed = pressedPath;
    pressedPath = null;
    if (e.target.closest('.tab-close')) {
      flows.closeTabFlow(path);
      return;
    }
    const onName = e.detail <= 1 && e.target.closest('.tab-name');
    if (pressed === path && onName && rename.renameFlow(path)) return;
    tabs.switchTo(path);
  });
  list.addEventListener('keydown', (e) => {
    if (e.key !== 'Enter' || e.isComposing) return;
    const path = e.target.closest?.('.tab-main')?.closest('.tab')?.dataset.path;
    if (path === undefined || path !== S.activePath) return;
    e.preventDefault();
    rename.renameFlow(path);
  });
}

function wireDocument() {
  guardBehind($('right'), sidePanelBehind);
  keepTabRound();
  document.addEventListener('contextmenu', (e) => {
    if (!takesTextMenu(e.target)) e.preventDefault();
  });
  document.addEventListener('keydown', onKeyDown);
  // Dropped files arrive as the native "files-dropped" event; the web view must never open them itself.
  document.addEventListener('dragover', (e) => e.preventDefault());
  document.addEventListener('drop', (e) => e.preventDefault());
}

// What each native event does, by its name: the names shell/early-input.js
// listens for from the first frame on (NATIVE_EVENTS), held to them by a node test.
export function nativeHandlers() {
  return {
    menu: (id) => runCommand(id),
    'close-requested': () => flows.onCloseRequested(),
    'window-focused': () => preview.onWindowFocused(),
    'window-blurred': () => flows.onWindowBlurred(),
    'drag-state': (state) => setHidden('drop-overlay', !(state === 'enter' && !S.dialogOpen && !S.panelOpen)),
    'files-dropped': (paths) => flows.droppedFiles(paths),
    'open-requested': () => flows.externalOpens(),
  };
}

function onDialogChange(open) {
  S.dialogOpen = open;
  tabs.syncMenu();
  if (open) return;
  if (S.ed && activeTab()) S.ed.view.focus();
  flows.onDialogClosed();
}

function initModules() {
  preview.initPreview({
    switchTo: (path) => tabs.switchTo(path),
    openPageTab: (projectId, path) => flows.openPageTab(projectId, path),
    onPreviewKey: commandKeyRule,
  });
  link.initLink({
    S,
    post: (msg) => preview.postToPage(msg),
    inSync: () => preview.inSync(),
    pv: () => preview.pageVersion(),
    pageTab: () => pageTabOf(S.projects.get(preview.state.projectId)),
    showingPage: () => preview.showingPageTab(),
    linkedCss: (tab) => S.sideShown && preview.linkedCss(tab),
    switchTo: (path) => tabs.switchTo(path),
    updateHeader: () => preview.updateHeader(),
    setPressed,
    syncMenu: () => tabs.syncMenu(),
  });
  flows.initFlows({ whenEditor, layout, showRight, onTriedChanged: () => help.refreshTried() });
  rename.initRename();
  help.initHelp($('help-panel'), {
    helpIndex: () => invoke('help_index'),
    helpTopic: (id) => invoke('help_topic', { id }),
    highlight: async (code, lang) => (await whenEditor()).highlightRuns(code, lang),
    onTryIt: (topicId) => flows.tryIt(topicId),
    onAddToCode: (lang, text, pictures) => flows.addToCode({ lang, text, pictures }),
    canAdd: (lang) => flows.canAdd(lang),
    isTried: (id) => S.prefs.tried.includes(id),
    openExternal: (url) => invoke('open_external', { url }),
    copyText: (text) => invoke('copy_text', { text }),
  });
  setDialogListener(onDialogChange);
}

// ---- The boot ----

// A test mode is loaded only when its launch flag asks for it.
async function runTestPage(load, args) {
  const page = await load();
  page.run(args);
}

function startTestPage() {
  const flags = S.flags;
  if (flags.speedCheck) {
    runTestPage(() => import('./test-modes/speed-check/speed-check.js'), { whenEditor, showRight, setTextSize, flows, preview, divider });
  } else if (flags.selfTest != null) {
    runTestPage(() => import('./test-modes/self-test/self-test.js'), {
      whenEditor,
      showRight,
      setTextSize,
      flows,
      preview,
      runCommand,
      divider,
      selfTest: flags.selfTest,
      helpers: { renderStrip: tabs.renderStrip, pageTabOf, activeProject },
    });
  } else if (flags.smokeTest) {
    runTestPage(() => import('./test-modes/smoke-test/smoke-test.js'), { preview });
  }
}

// The rest of the boot, once the Welcome screen's first frame is shown (see
// shell/first-frame.js); release hands on what came in meanwhile.
export async function bootRest({ release, reportError: report }) {
  reportError = report;
  const prefs = S.prefs;
  applyTextSize(prefs.textSize);
  tabs.setSideHooks(sideHooks);
  wireControls();
  wireTabList();
  wireDivider();
  wireDocument();
  initModules();
  tabs.syncMenu();
  release(nativeHandlers());

  // The open requests are taken and planned while the editor loads.
  const editor = whenEditor();
  if (restoring(prefs)) {
    const restored = await flows.restoreSession(prefs.session).catch((error) => {
      reportError('promise', error);
      return false;
    });
    if (!restored) layout();
  }
  flows.externalOpens();
  await editor;
  startTestPage();
}
