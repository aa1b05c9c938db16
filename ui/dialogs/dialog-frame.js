// The frame every dialog of the page opens in: one modal box at a time with its
// own focus cycle and keys, the rest of the window out of reach meanwhile, and
// the building blocks of a dialog's content. Every text goes in as text, never
// as markup.

let current = null;
let listener = () => {};

export function setDialogListener(fn) {
  listener = fn;
}

export function isDialogOpen() {
  return current !== null;
}

export function cancelDialog() {
  if (current) current.finish(current.cancel);
}

// Rich text: a text, or a list of texts and {code} parts.
export function richParts(value) {
  if (value == null || value === '') return [];
  return Array.isArray(value) ? value : [value];
}

export function richPlain(value) {
  return richParts(value)
    .map((part) => (typeof part === 'string' ? part : String(part.code)))
    .join('');
}

// ---- Building blocks ----

const SVG = 'http://www.w3.org/2000/svg';

export function iconEl(id, cls) {
  const svg = document.createElementNS(SVG, 'svg');
  svg.setAttribute('class', cls ? `icon ${cls}` : 'icon');
  svg.setAttribute('aria-hidden', 'true');
  const use = document.createElementNS(SVG, 'use');
  use.setAttribute('href', `#i-${id}`);
  svg.append(use);
  return svg;
}

// el('p.dlg-line', {id: ...}, child, ...): children are nodes or texts.
export function el(tagAndClasses, attrs, ...children) {
  const [tag, ...classes] = tagAndClasses.split('.');
  const node = document.createElement(tag || 'div');
  if (classes.length) node.className = classes.join(' ');
  for (const [key, value] of Object.entries(attrs ?? {})) {
    if (value === null || value === undefined || value === false) continue;
    if (key === 'hidden') node.hidden = true;
    else node.setAttribute(key, value === true ? '' : String(value));
  }
  for (const child of children.flat()) if (child != null) node.append(child);
  return node;
}

export function richNodes(value) {
  return richParts(value).map((part) =>
    typeof part === 'string' ? document.createTextNode(part) : el('code.dlg-code', null, String(part.code)),
  );
}

export function button(label, answer, primary = false, extra = {}) {
  return el(
    `button.btn.${primary ? 'btn-primary' : 'btn-secondary'}`,
    { type: 'button', 'data-answer': answer === undefined ? null : JSON.stringify(answer), 'data-primary': primary, ...extra },
    label,
  );
}

export function questionHead(iconId, amber, title, line) {
  const text = el('div.dlg-head-text', null, el('h2.dlg-title', { id: 'dlg-title' }, richNodes(title)));
  if (richParts(line).length) text.append(el('p.dlg-line', null, richNodes(line)));
  return el('div.dlg-head', null, el(amber ? 'div.dlg-tile.amber' : 'div.dlg-tile', null, iconEl(iconId, 's30')), text);
}

// ---- The frame ----

// The rest of the window is out of reach while a dialog is open: the scrim
// takes every pointer event, the focus is held inside the box (below), and
// assistive tools are told to skip toolbar and main. The engine's `inert`
// would restyle the whole window on every opening and closing.
function setInert(on) {
  // The engine draws the preview frame's own scroll bar above everything, a
  // dialog too: while one is open the frame does not scroll (its place is kept).
  // A kept page out of sight is left as it is: the attribute lays its page out again.
  const frames = on ? '#page-frame-wrap > iframe:not(.frame-kept)' : '#page-frame-wrap > iframe[scrolling]';
  for (const frame of document.querySelectorAll(frames)) {
    if (on) frame.setAttribute('scrolling', 'no');
    else frame.removeAttribute('scrolling');
  }
  for (const id of ['toolbar', 'main']) {
    const node = document.getElementById(id);
    if (!node) continue;
    if (on) node.setAttribute('aria-hidden', 'true');
    else node.removeAttribute('aria-hidden');
    node.classList.toggle('under-dialog', on);
  }
}

function isTextField(node) {
  return node?.tagName === 'INPUT' && (node.type === 'text' || node.type === 'search');
}

// WebKitGTK names Shift+Tab (the ISO_Left_Tab key) "Unidentified"; its key
// code still says Tab. Left alone, it would take the focus out of the page.
const isTabKey = (e) => e.key === 'Tab' || (e.key === 'Unidentified' && e.keyCode === 9);

function focusOn(node) {
  node.focus({ preventScroll: false });
  if (isTextField(node)) node.select();
}

export function stopsOf(box) {
  return [...box.querySelectorAll('button, input, select, textarea, [tabindex="0"]')].filter(
    (node) =>
      !node.disabled &&
      !node.closest('[hidden]') &&
      !(node.type === 'radio' && !node.checked) &&
      node.tabIndex !== -1 &&
      node.getClientRects().length > 0,
  );
}

function visibleEditor() {
  for (const editor of document.querySelectorAll('#editor-host .cm-editor')) {
    if (editor.offsetParent !== null) return editor.querySelector('.cm-content');
  }
  return null;
}

// The smallest box the shadow picture's border fits round (see the style sheet).
const SHADOW_PICTURE_MIN = 186;

// A box big enough takes its shadow from the picture, through every change of its size.
function drawShadowFromPicture(box) {
  if (box.classList.contains('dlg-templates')) return null;
  const sizes = new ResizeObserver(([entry]) => {
    const size = entry.borderBoxSize[0];
    box.classList.toggle('shadow-drawn', size.inlineSize >= SHADOW_PICTURE_MIN && size.blockSize >= SHADOW_PICTURE_MIN);
  });
  sizes.observe(box);
  return sizes;
}

// Opens the frame; gives {dlg, answer}: the shown dialog and the promise of its answer.
export function openDialog({ cls, content, cancel, enterPrimary = true, onEnter = null, setup = null, focus = null }) {
  if (current) current.finish(current.cancel);
  const before = document.activeElement;
  const root = document.getElementById('dialog-root');
  const box = el(`div.dlg.${cls.split(' ').join('.')}`, {
    tabindex: -1,
    role: 'dialog',
    'aria-modal': 'true',
    'aria-labelledby': 'dlg-title',
  });
  box.append(...content);
  let resolve;
  const answer = new Promise((r) => (resolve = r));
  const dlg = { box, cancel, busy: false, closed: false, finish: null };

  const onKey = (e) => {
    if (isTabKey(e)) {
      e.preventDefault();
      e.stopPropagation();
      const stops = stopsOf(box);
      if (!stops.length) return;
      const at = stops.indexOf(document.activeElement);
      const next =
        at < 0 ? (e.shiftKey ? stops.length - 1 : 0) : (at + (e.shiftKey ? -1 : 1) + stops.length) % stops.length;
      focusOn(stops[next]);
    } else if (e.key === 'Escape') {
      e.preventDefault();
      e.stopPropagation();
      if (!dlg.busy) dlg.finish(dlg.cancel);
    } else if (e.key === 'Enter' && !e.isComposing && e.keyCode !== 229) {
      const focused = document.activeElement;
      const inside = focused !== box && box.contains(focused);
      // A button with the focus answers Enter itself, as a click would; only
      // a text field or the box itself hands Enter to the dialog.
      if (inside && focused.tagName === 'BUTTON') {
        e.preventDefault();
        e.stopPropagation();
        if (!dlg.busy && !focused.disabled) focused.click();
        return;
      }
      if (inside && !isTextField(focused)) return;
      if (onEnter) {
        e.preventDefault();
        e.stopPropagation();
        if (!dlg.busy) onEnter();
        return;
      }
      if (!enterPrimary) return;
      const primary = box.querySelector('[data-primary]');
      if (!primary || primary.disabled) return;
      e.preventDefault();
      e.stopPropagation();
      if (!dlg.busy) primary.click();
    }
  };
  // A press on the scrim keeps the focus where it is; a focus that lands
  // outside the box anyway comes back to it.
  const onScrimDown = (e) => {
    if (!box.contains(e.target)) e.preventDefault();
  };
  const onFocusIn = (e) => {
    if (!box.contains(e.target)) focusOn(stopsOf(box)[0] ?? box);
  };
  const onClick = (e) => {
    const target = e.target.closest?.('[data-answer]');
    if (!target || !box.contains(target) || target.disabled || dlg.busy) return;
    dlg.finish(JSON.parse(target.dataset.answer));
  };

  dlg.finish = (value) => {
    if (dlg.closed) return;
    dlg.closed = true;
    if (current === dlg) current = null;
    document.removeEventListener('keydown', onKey, true);
    document.removeEventListener('focusin', onFocusIn, true);
    root.removeEventListener('mousedown', onScrimDown);
    sizes?.disconnect();
    root.hidden = true;
    root.replaceChildren();
    setInert(false);
    const editor = visibleEditor();
    if (editor) editor.focus({ preventScroll: true });
    else if (before && before.isConnected && before !== document.body) before.focus({ preventScroll: true });
    listener(false);
    resolve(value);
  };

  current = dlg;
  setInert(true);
  box.addEventListener('click', onClick);
  root.replaceChildren(box);
  const sizes = drawShadowFromPicture(box);
  root.hidden = false;
  document.addEventListener('keydown', onKey, true);
  document.addEventListener('focusin', onFocusIn, true);
  root.addEventListener('mousedown', onScrimDown);
  listener(true);
  setup?.(dlg);
  if (!dlg.closed) {
    const first = (typeof focus === 'function' ? focus() : focus) ?? box.querySelector('[data-primary]') ?? box;
    focusOn(first);
  }
  return { dlg, answer };
}
