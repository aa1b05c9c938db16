// The "You are inside" row under the code: the tags (or rule, or code path) around the cursor as crumbs.
import { kindOf, languageRow } from '../shell/state.js';

export const LEAD = 'You are inside:';
export const NO_TAG = 'You are not inside a tag here.';
export const NO_RULE = 'You are not inside a rule here.';
const SEP = '›';
const MORE = '…';

let S = null;
let row = null;
let shownKey = null;
let shownItems = [];
let frame = 0;
let lastWidth = -1;

// How many crumbs to drop from the left so the row fits; widths: "…", its separator, then crumbs and separators.
export function crumbsToDrop(widths, room) {
  const limit = room + 0.5;
  const sum = (list) => list.reduce((a, b) => a + b, 0);
  const crumbs = widths.slice(2);
  if (sum(crumbs) <= limit) return 0;
  let total = sum(widths);
  let dropped = 0;
  // crumbs holds crumb, sep, crumb, sep, ..., last crumb: dropping one takes the crumb and its separator.
  const count = Math.ceil(crumbs.length / 2);
  while (total > limit && dropped < count - 1) {
    total -= crumbs[dropped * 2] + (crumbs[dropped * 2 + 1] ?? 0);
    dropped++;
  }
  return dropped;
}

export function initInside(options) {
  S = options.S;
  row = document.getElementById('inside-line');
  if (!row) return;
  row.addEventListener('mousedown', (event) => {
    if (event.target.closest?.('.inside-crumb')) event.preventDefault();
  });
  row.addEventListener('click', onClick);
  new ResizeObserver(() => {
    const width = Math.round(row.getBoundingClientRect().width);
    if (width === lastWidth) return;
    lastWidth = width;
    if (shownItems.length) {
      shownKey = null;
      updateInside();
    }
  }).observe(row);
}

// While a long text is being typed into, the row waits for a pause: its path walks the syntax tree.
const LONG_TEXT = 100000;
const TYPING_PAUSE_MS = 300;
let drawnDoc = null;
let drawnView = null;
let pauseTimer = 0;

export function updateInside() {
  if (!row) return;
  const view = S?.ed?.view;
  const doc = view?.state.doc;
  if (doc && drawnDoc && view === drawnView && doc !== drawnDoc && doc.length > LONG_TEXT && S.ed.view.state.selection.main.empty) {
    clearTimeout(pauseTimer);
    pauseTimer = setTimeout(() => {
      pauseTimer = 0;
      updateInside.now();
    }, TYPING_PAUSE_MS);
    drawnDoc = doc;
    return;
  }
  updateInside.now();
}

updateInside.now = () => {
  if (frame) return;
  frame = requestAnimationFrame(() => {
    frame = 0;
    drawnView = S?.ed?.view ?? null;
    drawnDoc = drawnView?.state.doc ?? null;
    redraw();
  });
};

function currentPath() {
  const view = S?.ed?.view;
  const tab = view?.trelvikTab;
  if (!tab || typeof S.E?.insidePath !== 'function') return { none: true };
  const kind = kindOf(tab);
  if (kind.teaching) return { view, path: S.E.insidePath(view.state) };
  return { view, path: S.E.codePath(view.state, languageRow(tab).id) };
}

function clear() {
  row.textContent = '';
  shownKey = null;
  shownItems = [];
}

function span(cls, text) {
  const el = document.createElement('span');
  el.className = cls;
  el.textContent = text;
  return el;
}

function separator() {
  const el = span('inside-sep', SEP);
  el.setAttribute('aria-hidden', 'true');
  return el;
}

function redraw() {
  const { none, path } = currentPath();
  if (none) {
    clear();
    row.hidden = false;
    return;
  }
  if (!path) {
    clear();
    row.hidden = true;
    return;
  }
  row.hidden = false;
  if (path.key === shownKey) return;
  clear();
  shownKey = path.key;
  shownItems = path.items;
  if (!path.items.length) {
    if (path.kind !== 'no-code') row.appendChild(span('inside-none', path.kind === 'no-rule' ? NO_RULE : NO_TAG));
    return;
  }
  row.appendChild(span('inside-lead', LEAD));
  const crumbs = span('inside-crumbs', '');
  crumbs.append(span('inside-more', MORE), separator());
  path.items.forEach((item, i) => {
    if (i) crumbs.appendChild(separator());
    const button = document.createElement('button');
    button.type = 'button';
    button.className = 'inside-crumb';
    button.dataset.index = String(i);
    button.textContent = item.label;
    crumbs.appendChild(button);
  });
  row.appendChild(crumbs);
  fit(crumbs);
}

// One layout read of every child, then the removals.
function fit(crumbs) {
  const children = [...crumbs.children];
  const widths = children.map((el) => el.getBoundingClientRect().width);
  const drop = crumbsToDrop(widths, crumbs.getBoundingClientRect().width);
  if (drop === 0) {
    children[0].remove();
    children[1].remove();
    return;
  }
  for (let i = 0; i < drop * 2; i++) children[2 + i].remove();
}

function onClick(event) {
  const crumb = event.target.closest?.('.inside-crumb');
  if (!crumb) return;
  const item = shownItems[Number(crumb.dataset.index)];
  const { view, path } = currentPath();
  const fresh = path?.items.find((it, i) => i === Number(crumb.dataset.index) && it.label === item?.label);
  if (!view || !fresh || path.key !== shownKey) {
    shownKey = null;
    redraw();
    return;
  }
  S.E.selectRange(view, fresh.from, fresh.to);
}

export const __inside = () => ({ key: shownKey, hidden: row?.hidden ?? true, text: row?.textContent ?? '' });
