// Pointing between page and code: lit code lines for the element under the mouse, picking an element
// to select its code, the page marking the element at the code cursor, rule counts and Show the Boxes.
import { activeTab, isPage, kindOf } from '../shell/state.js';

export const WAIT_MS = 150;
export const MAX_BOXES = 600;
const MAX_ASKS = 64;
const TYPES = new Set(['over', 'out', 'pick', 'names', 'ruled', 'boxed', 'pointOff']);
// The page never draws these, so the cursor in them marks nothing.
const NEVER_MARKED = new Set(['head', 'title', 'meta', 'link', 'style', 'script', 'base', 'template', 'noscript']);

let H = null;
let L = fresh();

function fresh() {
  return {
    point: false, boxes: false, boxCount: 0,
    names: null, namesPv: -1, askedPv: -1,
    align: null, alignNames: null, alignEls: null,
    waitOver: null, waitPick: null, litView: null,
    at: null, markFor: null, rule: null, ruleFor: null, hint: null,
    asks: new Map(), askSeq: 0, askedSel: null, sent: false, timer: 0,
  };
}

const E = () => H.S.E;
const isStyle = (tab) => kindOf(tab).previewMode === 'swap';
const samePath = (a, b) => a != null && b != null && a.toLowerCase() === b.toLowerCase();
const head = (state) => state.selection.main.head;

export function initLink(hooks) {
  H = hooks;
  clearTimeout(L.timer);
  L = fresh();
}

// ---- Names and the line-up ----

function havePageNames() {
  return L.names !== null && L.namesPv === H.pv();
}

function askNames() {
  const pv = H.pv();
  if (pv < 0 || L.askedPv === pv) return;
  if (H.post({ t: 'names' })) L.askedPv = pv;
}

function lineUp(tab) {
  const els = tab?.state ? E().codeElements(tab.state) : null;
  if (!els || !havePageNames()) return null;
  if (L.alignNames !== L.names || L.alignEls !== els) {
    L.align = E().alignPage(els, L.names);
    L.alignNames = L.names;
    L.alignEls = els;
  }
  return { els, align: L.align };
}

function codeOfChain(up, chain) {
  for (const i of chain ?? []) {
    const code = up.align.pageToCode[i];
    if (code !== undefined && code >= 0) return up.els[code];
  }
  return null;
}

function pageOfCode(up, idx) {
  for (let i = idx; i >= 0; i = up.els[i].parent) {
    if (up.align.codeToPage[i] >= 0) return up.align.codeToPage[i];
  }
  return -1;
}

function forgetPage() {
  Object.assign(L, {
    names: null, namesPv: -1, askedPv: -1, align: null, alignNames: null, alignEls: null,
    asks: new Map(), boxCount: 0, sent: false, askedSel: null,
  });
}

// ---- Lit lines ----

function unlight() {
  const view = L.litView;
  L.litView = null;
  if (view && !view.isDestroyed) E().setLit(view, null);
}

function light(chain) {
  const tab = H.pageTab();
  const up = lineUp(tab);
  const el = up && codeOfChain(up, chain);
  if (!el || !tab.view) {
    unlight();
    return;
  }
  if (L.litView && L.litView !== tab.view) unlight();
  E().setLit(tab.view, el);
  L.litView = tab.view;
}

function onOver(msg) {
  const tab = H.pageTab();
  if (!tab || !samePath(tab.path, H.S.activePath) || msg.pv !== H.pv() || !H.inSync()) return;
  if (!havePageNames()) {
    unlight();
    L.waitOver = msg;
    askNames();
    return;
  }
  L.waitOver = null;
  light(msg.chain);
}

// ---- Picking ----

function onPick(msg) {
  setPoint(false, false);
  const tab = H.pageTab();
  if (!tab || msg.pv !== H.pv() || !H.inSync()) return;
  const pick = { chain: msg.chain, pv: msg.pv, doc: tab.state.doc };
  // Switching forgets waiting picks, so this one waits only from after the switch.
  const switched = samePath(tab.path, H.S.activePath) ? null : H.switchTo(tab.path);
  L.waitPick = pick;
  askNames();
  applyPick();
  Promise.resolve(switched).then(() => {
    if (L.waitPick === pick) applyPick();
  });
}

function applyPick() {
  const pick = L.waitPick;
  const tab = H.pageTab();
  if (!pick || !tab || !samePath(tab.path, H.S.activePath) || !tab.view || tab.state.doc !== pick.doc) return;
  // The page may have taken the same text again on the switch (a newer pv): its names still fit.
  if (!havePageNames()) {
    askNames();
    return;
  }
  L.waitPick = null;
  const el = codeOfChain(lineUp(tab) ?? { align: { pageToCode: [] }, els: [] }, pick.chain);
  if (el) E().selectTagName(tab.view, el);
}

// ---- The code marks the page ----

// The element holding the selection: for a range, the one at its start widened until it reaches the end.
function elementOfSelection(state, sel) {
  const els = E().codeElements(state);
  if (!els) return -1;
  if (sel.from === sel.to) return E().elementAt(state, sel.head);
  let idx = E().elementAt(state, sel.from + 1);
  while (idx >= 0 && els[idx].to < sel.to) idx = els[idx].parent;
  return idx;
}

function cursorPlace(tab) {
  const { state } = tab;
  const idx = elementOfSelection(state, state.selection.main);
  const els = idx >= 0 ? E().codeElements(state) : null;
  return { path: tab.path, doc: state.doc, idx, from: els ? els[idx].from : -1, to: els ? els[idx].to : -1 };
}

// A place noted while typing is measured only when the cursor next moves, off the keystroke path.
function notedPlace(at) {
  if (!at?.pendingSel) return at;
  const tab = H.S.tabs.find((t) => samePath(t.path, at.path));
  if (!tab || tab.state.doc !== at.doc) return null;
  const idx = elementOfSelection(tab.state, at.pendingSel);
  const els = idx >= 0 ? E().codeElements(tab.state) : null;
  return { path: at.path, doc: at.doc, idx, from: els ? els[idx].from : -1, to: els ? els[idx].to : -1 };
}

function markMove(tab) {
  if (!H.showingPage()) L.markFor = null;
  const before = notedPlace(L.at);
  const place = cursorPlace(tab);
  L.at = place;
  if (before && samePath(before.path, place.path) && before.doc === place.doc
    && before.from === place.from && before.to === place.to) return;
  L.markFor = null;
  if (place.idx < 0) return;
  const el = E().codeElements(tab.state)[place.idx];
  if (NEVER_MARKED.has(el.name)) return;
  L.markFor = { doc: tab.state.doc, idx: place.idx };
}

function restartTimer() {
  clearTimeout(L.timer);
  L.timer = 0;
  if (!L.markFor && !L.ruleFor) return;
  L.timer = setTimeout(() => {
    L.timer = 0;
    if (L.markFor) L.markFor.due = true;
    tryMark();
    showWaitingRule();
  }, WAIT_MS);
}

// A mark is tried once its 150 ms are over; a page update before that does not hurry it.
function tryMark() {
  const mark = L.markFor;
  if (!mark || !mark.due) return;
  const tab = H.pageTab();
  if (!tab || !samePath(tab.path, H.S.activePath) || tab.state.doc !== mark.doc
    || elementOfSelection(tab.state, tab.state.selection.main) !== mark.idx) {
    L.markFor = null;
    return;
  }
  if (!H.inSync()) return;
  if (!havePageNames()) {
    askNames();
    return;
  }
  const up = lineUp(tab);
  if (!up) return;
  L.markFor = null;
  const i = pageOfCode(up, mark.idx);
  if (i >= 0) H.post({ t: 'mark', i, pv: H.pv(), scroll: true });
}

// ---- Rule counts ----

function inContext(tab) {
  if (!tab) return false;
  if (isPage(tab)) return samePath(tab.path, H.pageTab()?.path) && H.showingPage();
  return isStyle(tab) && H.linkedCss(tab);
}

function ruleOf(tab, r) {
  return r && { path: tab.path, doc: tab.state.doc, from: r.from, to: r.to, sel: r.sel, ok: r.ok };
}

function setHint(hint) {
  const old = L.hint;
  if (old === hint || (old && hint && old.path === hint.path && old.kind === hint.kind && old.n === hint.n)) return;
  L.hint = hint;
  H.updateHeader();
}

// Each ask carries its own id, and its reply brings it back: an ask that got no
// reply cannot hand its count to a later one.
function askRule(sel, show) {
  const id = ++L.askSeq;
  if (!H.post({ t: 'rule', id, sel, show })) return;
  L.asks.set(id, sel);
  if (L.asks.size > MAX_ASKS) L.asks.delete(L.asks.keys().next().value);
  L.askedSel = sel;
  L.sent = true;
}

function clearOutlines() {
  if (!L.sent) return;
  L.asks.clear();
  L.askedSel = null;
  L.sent = false;
  H.post({ t: 'rule', sel: null });
}

function ruleMove(tab) {
  if (!isPage(tab) && !isStyle(tab)) return;
  const r = E().cssRuleAt(tab.state, head(tab.state));
  const old = L.rule;
  if (r && old && samePath(old.path, tab.path) && old.sel === r.sel && old.ok === r.ok
    && (old.doc !== tab.state.doc || (old.from === r.from && old.to === r.to))) {
    L.rule = ruleOf(tab, r);
    return;
  }
  L.rule = ruleOf(tab, r);
  if (!r) {
    L.ruleFor = null;
    clearOutlines();
    setHint(null);
  } else if (!inContext(tab)) {
    L.ruleFor = null;
    setHint(null);
  } else {
    L.ruleFor = L.rule;
  }
}

function showWaitingRule() {
  const waiting = L.ruleFor;
  L.ruleFor = null;
  const tab = activeTab();
  if (!waiting || !tab || !samePath(tab.path, waiting.path) || !inContext(tab)) return;
  const now = E().cssRuleAt(tab.state, head(tab.state));
  if (!now || now.sel !== waiting.sel || now.ok !== waiting.ok) return;
  if (!now.ok) {
    clearOutlines();
    setHint({ path: tab.path, kind: 'finish' });
    return;
  }
  askRule(now.sel, true);
}

function askAgain(always) {
  const tab = activeTab();
  const r = L.rule;
  if (!tab || !r || !r.ok || !samePath(r.path, tab.path) || !inContext(tab) || L.ruleFor || L.timer) return;
  if (!always && L.askedSel === r.sel && L.hint?.kind === 'count') return;
  askRule(r.sel, false);
}

function onRuled(msg) {
  if (!L.asks.has(msg.id)) return;
  const sel = L.asks.get(msg.id);
  L.asks.delete(msg.id);
  if (msg.pv !== H.pv()) return;
  const tab = activeTab();
  if (!tab || !inContext(tab)) return;
  const now = E().cssRuleAt(tab.state, head(tab.state));
  if (!now || !now.ok || now.sel !== sel) return;
  setHint(msg.ok ? { path: tab.path, kind: 'count', n: typeof msg.count === 'number' ? msg.count : 0 } : null);
}

// ---- Point and boxes ----

function setPoint(on, tell) {
  L.point = on;
  if (tell) H.post({ t: 'point', on });
  H.setPressed('btn-point', on);
  H.syncMenu();
}

function onBoxed(msg) {
  if (!L.boxes) return;
  const before = L.boxCount > MAX_BOXES;
  L.boxCount = typeof msg.count === 'number' ? msg.count : 0;
  if (before !== L.boxCount > MAX_BOXES) H.updateHeader();
}

// ---- What the pane, the shell and the tabs call ----

export function onHelperMessage(msg) {
  if (!H || !TYPES.has(msg?.t)) return false;
  switch (msg.t) {
    case 'over':
      onOver(msg);
      break;
    case 'out':
      L.waitOver = null;
      break;
    case 'pick':
      onPick(msg);
      break;
    case 'names':
      if (msg.pv !== H.pv() || !Array.isArray(msg.list)) break;
      L.names = msg.list;
      L.namesPv = msg.pv;
      if (L.waitOver) onOver(L.waitOver);
      applyPick();
      tryMark();
      break;
    case 'ruled':
      onRuled(msg);
      break;
    case 'boxed':
      onBoxed(msg);
      break;
    case 'pointOff':
      setPoint(false, false);
      break;
    default:
  }
  return true;
}

export function onPageReady() {
  if (!H) return;
  const boxHint = L.boxes && L.boxCount > MAX_BOXES;
  setPoint(false, false);
  unlight();
  forgetPage();
  if (L.boxes) H.post({ t: 'boxes', on: true });
  H.syncMenu();
  askAgain(true);
  tryMark();
  if (boxHint) H.updateHeader();
}

export function onPageDone(kind) {
  if (!H) return;
  askAgain(kind === 'html');
  tryMark();
}

export function onPageGone() {
  if (!H) return;
  const boxHint = L.boxes && L.boxCount > MAX_BOXES;
  setPoint(false, false);
  unlight();
  forgetPage();
  H.syncMenu();
  if (boxHint) H.updateHeader();
}

export function onShowingChanged() {
  if (!H) return;
  if (L.point) setPoint(false, true);
  unlight();
  H.syncMenu();
}

export function onPathsMoved(pathMap) {
  const moved = (path) => {
    for (const [from, to] of pathMap ?? []) if (samePath(from, path)) return to;
    return path;
  };
  for (const key of ['at', 'rule', 'hint']) if (L[key]) L[key] = { ...L[key], path: moved(L[key].path) };
}

export function onCursorMove(tab) {
  if (!H || !tab) return;
  unlight();
  if (samePath(tab.path, H.pageTab()?.path)) markMove(tab);
  ruleMove(tab);
  restartTimer();
}

// Typing: nothing here may walk the syntax tree of a long page.
export function onDocChange(tab) {
  if (!H || !tab) return;
  unlight();
  L.markFor = null;
  L.at = { path: tab.path, doc: tab.state.doc, pendingSel: tab.state.selection.main };
  if (isStyle(tab) || (isPage(tab) && L.rule && samePath(L.rule.path, tab.path))) {
    const r = E().cssRuleAt(tab.state, head(tab.state));
    L.rule = ruleOf(tab, r);
    L.ruleFor = null;
    if (!r) {
      clearOutlines();
      setHint(null);
    } else if (!r.ok) {
      clearOutlines();
      setHint(inContext(tab) ? { path: tab.path, kind: 'finish' } : null);
    }
  }
  restartTimer();
}

export function onTabSwitch(prev, next) {
  if (!H) return;
  unlight();
  L.waitPick = null;
  L.waitOver = null;
  L.markFor = null;
  L.ruleFor = null;
  clearTimeout(L.timer);
  L.timer = 0;
  if (!next) return;
  if (prev && prev.projectId !== next.projectId && L.point) setPoint(false, true);
  L.at = { path: next.path, doc: next.state.doc, pendingSel: next.state.selection.main };
  clearOutlines();
  const r = isPage(next) || isStyle(next) ? E().cssRuleAt(next.state, head(next.state)) : null;
  L.rule = ruleOf(next, r);
  if (!r || !inContext(next)) {
    setHint(null);
  } else if (!r.ok) {
    setHint({ path: next.path, kind: 'finish' });
  } else {
    setHint(null);
    askRule(r.sel, false);
  }
}

export function onHelpShown() {
  if (!H) return;
  if (L.point) setPoint(false, true);
  unlight();
}

export function togglePoint() {
  if (!H) return;
  if (L.point) setPoint(false, true);
  else if (H.showingPage()) setPoint(true, true);
}

export function toggleBoxes() {
  if (!H) return;
  L.boxes = !L.boxes;
  L.boxCount = 0;
  H.post({ t: 'boxes', on: L.boxes });
  H.setPressed('btn-boxes', L.boxes);
  H.syncMenu();
  H.updateHeader();
}

export function onAllClosed() {
  if (!H) return;
  L.boxes = false;
  L.boxCount = 0;
  H.setPressed('btn-boxes', false);
  H.syncMenu();
  H.updateHeader();
}

export const pointOn = () => L.point;
export const boxesOn = () => L.boxes;

export function headerHint(tab) {
  if (L.boxes && L.boxCount > MAX_BOXES) return `Showing the first ${MAX_BOXES} boxes`;
  const hint = L.hint;
  if (!hint || !tab || !samePath(hint.path, tab.path) || !samePath(tab.path, H?.S.activePath) || !inContext(tab)) return null;
  if (hint.kind === 'finish') return 'Finish this rule to see what it styles.';
  if (hint.n === 0) return 'This rule does not style anything on this page yet';
  if (hint.n === 1) return 'This rule styles 1 thing on this page';
  return `This rule styles ${hint.n} things on this page`;
}

export const __link = () => ({
  point: L.point, boxes: L.boxes, boxCount: L.boxCount, hint: L.hint, names: L.names, namesPv: L.namesPv,
  lit: L.litView !== null,
});
