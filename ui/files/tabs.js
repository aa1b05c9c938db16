// The tab strip, the status line, the footer, the menu report and the order of a tab switch.
import { invoke } from '../shell/api.js';
import {
  S,
  activeTab,
  isChanged,
  kindOf,
  languageRow,
  projectOf,
  tabByPath,
  tabsOf,
  tidyAllowed,
  tidyOffText,
} from '../shell/state.js';
import { menuStateOf, sendMenuState } from '../shell/menu-state.js';
import { TAB_DOT_HTML, tabHtml } from './tab-markup.js';
import { updateInside } from '../preview/inside-row.js';
import * as preview from '../preview/preview.js';
import { newPath, refreshLone, relayout, releaseRoot, writeSession } from './project-records.js';
import * as help from '../help/help.js';
import * as link from '../preview/pointing.js';

export const STATUS_TEXT = {
  fresh: { text: 'Not saved yet', mark: 'amber' },
  changed: { text: 'Changes not saved', mark: 'amber' },
  sample: { text: 'Sample copy. Press Save to keep it.', mark: 'bulb' },
  practice: { text: 'Practice copy. Press Save to keep it.', mark: 'bulb' },
  saved: { text: 'Saved', mark: 'check' },
};

const TIDY_ON_TITLE = 'Fix the indents in this file';

let lastStrip = '';
let lastActive = null;
let activeSince = 0;
let stripHooks = { before() {}, after() {} };
let lastStatus = null;
let lastFooter = '';
export let menuState = null;
let side = { wanted: () => S.sideShown, hiding() {}, draw() {} };

const $ = (id) => document.getElementById(id);

export function dotOn(tab) {
  return projectOf(tab)?.kind === 'new' || isChanged(tab);
}

export function activeFor() {
  if (S.activePath !== lastActive) return 0;
  return performance.now() - activeSince;
}

export function setStripHooks(hooks) {
  stripHooks = hooks;
}

export function setSideHooks(hooks) {
  side = hooks;
}

// The name a tab shows; `tabs` is the whole strip, for names that two tabs share.
export function tabLabel(tab, project, tabs = S.tabs, renaming = S.renaming) {
  if (renaming?.pending && renaming.path === tab.path) return renaming.pending;
  if (project?.kind === 'practice' && tabs.filter((t) => t.projectId === project.id).length === 1) return 'Practice';
  if (tabs.some((t) => t !== tab && t.name === tab.name)) return `${tab.name} (${project?.name ?? ''})`;
  return tab.name;
}

export function tabTooltip(tab, project) {
  return project?.folder ? tab.path : `${tab.name}, not saved yet`;
}

function stripRow(tab) {
  const project = projectOf(tab);
  const kind = kindOf(tab);
  tab.dotShown = dotOn(tab);
  return {
    path: tab.path,
    name: tab.name,
    label: tabLabel(tab, project),
    kind: kind.id,
    kindIcon: kind.icon,
    kindColor: kind.colorToken,
    letters: kind.teaching ? '' : languageRow(tab).letters,
    dirty: tab.dotShown,
    tooltip: tabTooltip(tab, project),
  };
}

// Scrolls the strip sideways by the least that shows the active tab whole.
function revealActive(list) {
  const el = list.querySelector('.tab.active');
  if (!el) return;
  requestAnimationFrame(() => {
    if (!el.isConnected) return;
    const box = el.getBoundingClientRect();
    const strip = list.getBoundingClientRect();
    if (box.left < strip.left) list.scrollLeft -= strip.left - box.left;
    else if (box.right > strip.right) list.scrollLeft += box.right - strip.right;
  });
}

// A strip that gets narrower (the side comes back, the divider moves) keeps the active tab in sight.
let watchedStrip = null;
let stripWidth = -1;
function watchStripWidth(list) {
  if (watchedStrip === list || typeof ResizeObserver === 'undefined') return;
  watchedStrip = list;
  new ResizeObserver(() => {
    const width = Math.round(list.clientWidth);
    if (width === stripWidth) return;
    stripWidth = width;
    revealActive(list);
  }).observe(list);
}

// A mouse wheel turns up and down; the strip runs sideways, so it turns the strip.
let wheeledStrip = null;
function wheelTurnsStrip(list) {
  if (wheeledStrip === list) return;
  wheeledStrip = list;
  list.addEventListener(
    'wheel',
    (e) => {
      if (e.ctrlKey || Math.abs(e.deltaY) <= Math.abs(e.deltaX) || list.scrollWidth <= list.clientWidth) return;
      const unit = e.deltaMode === 1 ? 16 : e.deltaMode === 2 ? list.clientWidth : 1;
      list.scrollLeft += e.deltaY * unit;
      e.preventDefault();
    },
    { passive: false },
  );
}

// The rows the strip was drawn from (a tab's markup is its row's), so that a change
// of saved marks alone (a save, the first key after one) touches only those marks.
let drawnRows = [];

const sameButMark = (a, b) => {
  for (const key in a) if (key !== 'dirty' && a[key] !== b[key]) return false;
  return true;
};

function onlyMarksDiffer(rows, list) {
  if (S.renaming || rows.length !== drawnRows.length || list.children.length !== rows.length) return false;
  return rows.every((row, i) => sameButMark(row, drawnRows[i]));
}

function drawMarks(rows, list) {
  rows.forEach((row, i) => {
    if (row.dirty === drawnRows[i].dirty) return;
    const el = list.children[i];
    el.classList.toggle('dirty', row.dirty);
    if (row.dirty) el.querySelector('.tab-close')?.insertAdjacentHTML('beforebegin', TAB_DOT_HTML);
    else el.querySelector('.tab-dot')?.remove();
  });
}

const rowHtml = (row) => tabHtml({ ...row, active: row.path === S.activePath });

// A strip whose tabs came or went, or moved, keeps the tabs drawn from the same
// rows: each new one is drawn alone, and the rest only move, so a change of
// a few tabs styles and lays out only those (each tab holds a few icons).
function drawChanged(rows, list) {
  const unused = new Map();
  drawnRows.forEach((row, i) => unused.set(JSON.stringify(row), list.children[i]));
  const wanted = rows.map((row) => {
    const key = JSON.stringify(row);
    const el = unused.get(key);
    if (el) {
      unused.delete(key);
      return el;
    }
    const box = document.createElement('template');
    box.innerHTML = rowHtml(row);
    return box.content.firstElementChild;
  });
  for (const el of unused.values()) el.remove();
  wanted.forEach((el, i) => {
    if (list.children[i] !== el) list.insertBefore(el, list.children[i] ?? null);
  });
}

const stripMarkup = (rows) => rows.map(rowHtml).join('');

// The strip as a whole redraw would draw it now, for the checks.
export const __stripMarkup = () => stripMarkup(S.tabs.map(stripRow));

const drawnInStep = (list) => !S.renaming && list.children.length === drawnRows.length;

export function renderStrip() {
  if (S.activePath !== lastActive) {
    lastActive = S.activePath;
    activeSince = performance.now();
  }
  const rows = S.tabs.map(stripRow);
  const list = $('tab-list');
  if (!list) return;
  const json = JSON.stringify(rows);
  if (json !== lastStrip && onlyMarksDiffer(rows, list)) {
    drawMarks(rows, list);
  } else if (json !== lastStrip || list.children.length !== rows.length) {
    stripHooks.before();
    if (drawnInStep(list)) drawChanged(rows, list);
    else list.innerHTML = stripMarkup(rows);
    stripHooks.after();
  }
  lastStrip = json;
  drawnRows = rows;
  for (const el of list.children) el.classList.toggle('active', el.dataset.path === S.activePath);
  revealActive(list);
  watchStripWidth(list);
  wheelTurnsStrip(list);
}

export function statusRow(tab, project) {
  const kind = project?.kind;
  if (kind === 'new') return STATUS_TEXT.fresh;
  if (kind === 'sample') return STATUS_TEXT.sample;
  if (kind === 'practice') return STATUS_TEXT.practice;
  if (!isChanged(tab)) return STATUS_TEXT.saved;
  // Saved before and changed since is not the same as never saved.
  return tab.savedDoc == null ? STATUS_TEXT.fresh : STATUS_TEXT.changed;
}

export function updateStatus() {
  const tab = activeTab();
  if (!tab) return;
  const row = statusRow(tab, projectOf(tab));
  if (row === lastStatus) return;
  lastStatus = row;
  const text = $('status-text');
  if (text) {
    text.textContent = row.text;
    text.title = row.text;
  }
  $('status-mark')?.setAttribute('data-state', row.mark);
}

export function updateFooter() {
  const tab = activeTab();
  if (!tab) return;
  const label = kindOf(tab).teaching ? '' : languageRow(tab).label;
  const allowed = tidyAllowed(tab);
  const off = allowed ? '' : tidyOffText(tab);
  const key = `${label}|${off}`;
  if (key === lastFooter) return;
  lastFooter = key;
  const lang = $('lang-label');
  if (lang) {
    lang.textContent = label;
    lang.hidden = label === '';
  }
  const offEl = $('tidy-off');
  if (offEl) offEl.textContent = off;
  const tidy = $('btn-tidy');
  if (!tidy) return;
  tidy.title = allowed ? TIDY_ON_TITLE : off;
  // Off but still focusable, so its reason can be read.
  if (allowed) {
    tidy.removeAttribute('aria-disabled');
    tidy.removeAttribute('aria-describedby');
  } else {
    tidy.setAttribute('aria-disabled', 'true');
    tidy.setAttribute('aria-describedby', 'tidy-off');
  }
}

export function computeMenuState() {
  return menuStateOf({ boxes: link.boxesOn(), pointable: preview.showingPageTab() });
}

export function syncMenu() {
  menuState = computeMenuState();
  if (!sendMenuState(menuState)) return;
  const save = $('btn-save');
  if (save) save.disabled = !menuState.hasTabs;
}

export function noteDocChange(tab) {
  if (dotOn(tab) !== tab.dotShown) renderStrip();
  updateStatus();
  syncMenu();
}

function focusEditor() {
  if (!S.dialogOpen) S.ed?.view.focus();
}

// The shown editor takes the focus, and the views in `left` that had it take in that they lost it.
export function focusShown(left = []) {
  focusEditor();
  S.ed?.settleFocus([...left, S.ed.view]);
}

// The side is decided before fn runs and drawn after it, so a side that hides
// pauses the preview at once and a side that comes back loads only once.
export function withSide(fn) {
  const was = S.sideShown;
  const next = side.wanted();
  if (was && !next) side.hiding();
  S.sideShown = next;
  fn();
  side.draw(was);
}

export function switchTo(path, { focus = true, pageFirst = false } = {}) {
  const tab = tabByPath(path);
  if (!tab) return;
  if (tab.path === S.activePath) {
    if (focus) focusEditor();
    return;
  }
  const timing = Array.isArray(S.steps);
  const times = [];
  const note = () => timing && times.push(performance.now());
  const before = activeTab();
  note();
  S.activePath = tab.path;
  if (pageFirst) withSide(() => preview.onTabSwitch(before, tab));
  S.ed.show(tab);
  updateInside();
  note();
  if (focus) focusShown([before?.view]);
  note();
  lastStatus = null;
  renderStrip();
  updateStatus();
  updateFooter();
  note();
  if (!pageFirst) withSide(() => preview.onTabSwitch(before, tab));
  note();
  if (S.rightView === 'help') help.refreshCanAdd();
  syncMenu();
  note();
  if (timing) S.steps.push(times.slice(1).map((t, i) => t - times[i]));
}

export function forgetActive() {
  S.activePath = null;
}

export function nextTabPath(step) {
  const at = S.tabs.findIndex((tab) => tab.path === S.activePath);
  if (at < 0 || S.tabs.length < 2) return null;
  return S.tabs[(at + step + S.tabs.length) % S.tabs.length].path;
}

export function firstPageOf(project) {
  return tabsOf(project).find((tab) => kindOf(tab).isPage) ?? null;
}

// Takes a tab out without questions; the close flow and the test hooks use it.
export function removeTab(tab) {
  const at = S.tabs.indexOf(tab);
  if (at < 0) return;
  const wasActive = tab.path === S.activePath;
  const project = projectOf(tab);
  invoke('drop_buffers', { paths: [tab.path] });
  S.tabs.splice(at, 1);
  S.ed?.drop(tab);
  if (project) {
    refreshLone(project);
    const left = tabsOf(project);
    if (left.length === 0) {
      if (project.folder) releaseRoot(project.folder, project);
      if (project.hiddenFiles.length)
        invoke('drop_buffers', { paths: project.hiddenFiles.map((file) => newPath(project, file.name)) });
    }
    if (kindOf(tab).previewMode === 'swap') preview.cssTabClosed(tab, project);
    if (project.pageTab === tab.path) {
      project.pageTab = firstPageOf(project)?.path ?? null;
      preview.pageTabMoved(project);
    }
    if (left.length === 0) S.projects.delete(project.id);
  }
  if (S.tabs.length === 0) S.sideManual = null;
  if (wasActive) {
    S.activePath = null;
    const next = S.tabs[at] ?? S.tabs[at - 1] ?? null;
    if (next) {
      S.activePath = next.path;
      S.ed.show(next);
      updateInside();
      focusEditor();
      withSide(() => preview.onTabSwitch(tab, next));
    } else {
      preview.reset();
      updateInside();
    }
  }
  renderStrip();
  updateStatus();
  updateFooter();
  syncMenu();
  relayout();
  writeSession();
}
