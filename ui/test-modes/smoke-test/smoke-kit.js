// The smoke test's hands and eyes, shared by its steps: whether an element can
// be seen, clicks, hovers and keys as a person gives them, the web view's own
// typing, waits, and questions to the page panel.
import { wait, nextFrame, previewQuiet } from '../test-kit.js';

const $ = (id) => document.getElementById(id);

// What an element is, for error messages: tag#id.classes "first text".
export function describe(el) {
  if (!el) return 'nothing';
  let text = el.tagName.toLowerCase();
  if (el.id) text += '#' + el.id;
  for (const c of el.classList ?? []) text += '.' + c;
  const words = (el.textContent ?? '').replace(/\s+/g, ' ').trim().slice(0, 40);
  return words ? text + ' "' + words + '"' : text;
}

// Why an element could not be seen, or null when it can.
function hiddenReason(el) {
  if (!el.isConnected) return 'not in the document';
  const box = el.getBoundingClientRect();
  if (box.width < 2 || box.height < 2) return 'size ' + Math.round(box.width) + ' x ' + Math.round(box.height);
  if (box.right <= 0 || box.bottom <= 0 || box.left >= innerWidth || box.top >= innerHeight) return 'outside the window';
  for (let e = el; e; e = e.parentElement) {
    const style = getComputedStyle(e);
    if (e.hidden || style.display === 'none') return 'hidden by ' + describe(e);
    if (style.visibility === 'hidden') return 'invisible';
    if (Number(style.opacity) <= 0.05) return 'transparent through ' + describe(e);
  }
  return null;
}

export const shown = (el) => Boolean(el) && hiddenReason(el) === null;

export function must(el, label) {
  if (!el) throw new Error(label + ': not on the page');
  const why = hiddenReason(el);
  if (why) throw new Error(label + ': not visible (' + why + ', ' + describe(el) + ')');
  return el;
}

// The first shown button, link or role=button whose text holds `text`.
export function byText(text, scope = document) {
  for (const el of scope.querySelectorAll('button, a, [role="button"]'))
    if (el.textContent.replace(/\s+/g, ' ').includes(text) && shown(el)) return el;
  return null;
}

const FOCUSABLE = 'button, input, textarea, select, a[href], [tabindex], [contenteditable=""], [contenteditable="true"]';

function target(el, label, point) {
  el.scrollIntoView({ block: 'nearest', inline: 'nearest' });
  return nextFrame().then(() => {
    must(el, label);
    const box = el.getBoundingClientRect();
    const x = point ? point.x : box.left + box.width / 2;
    const y = point ? point.y : box.top + box.height / 2;
    const there = document.elementFromPoint(x, y);
    if (!there || !(there === el || el.contains(there)))
      throw new Error(label + ': a click there lands on ' + describe(there) + ', not on ' + describe(el));
    return { x, y, there };
  });
}

export async function clickOn(el, label, point) {
  const { x, y, there } = await target(el, label, point);
  const at = { bubbles: true, cancelable: true, composed: true, clientX: x, clientY: y, view: window };
  const pointer = { ...at, pointerId: 1, pointerType: 'mouse', isPrimary: true };
  there.dispatchEvent(new PointerEvent('pointerdown', { ...pointer, button: 0, buttons: 1 }));
  const down = there.dispatchEvent(new MouseEvent('mousedown', { ...at, button: 0, buttons: 1, detail: 1 }));
  if (down) there.closest(FOCUSABLE)?.focus();
  there.dispatchEvent(new PointerEvent('pointerup', { ...pointer, button: 0, buttons: 0 }));
  there.dispatchEvent(new MouseEvent('mouseup', { ...at, button: 0, buttons: 0, detail: 1 }));
  there.dispatchEvent(new MouseEvent('click', { ...at, button: 0, buttons: 0, detail: 1 }));
  await nextFrame();
  await nextFrame();
}

export async function hoverOn(el, label) {
  const { x, y, there } = await target(el, label);
  const at = { bubbles: true, cancelable: true, composed: true, clientX: x, clientY: y, view: window };
  there.dispatchEvent(new PointerEvent('pointerover', { ...at, pointerId: 1, pointerType: 'mouse', isPrimary: true }));
  there.dispatchEvent(new MouseEvent('mouseover', at));
  there.dispatchEvent(new MouseEvent('mousemove', at));
  // The pointer enters the element under it and each of its parents, outermost first.
  const entered = [];
  for (let node = there; node && node !== document; node = node.parentNode) entered.unshift(node);
  for (const node of entered) node.dispatchEvent(new MouseEvent('mouseenter', { ...at, bubbles: false }));
  await nextFrame();
}

// The web view's own text insertion, as typing from the keyboard gives.
export function typeText(text) {
  if (!document.execCommand('insertText', false, text))
    throw new Error('typing "' + text + '" was refused by ' + describe(document.activeElement));
}

const KEY_CODES = { Enter: 13, Escape: 27, Tab: 9, Backspace: 8 };

export function key(name, extras = {}) {
  const el = document.activeElement ?? document.body;
  const init = { key: name, keyCode: KEY_CODES[name] ?? 0, which: KEY_CODES[name] ?? 0, bubbles: true, cancelable: true, ...extras };
  el.dispatchEvent(new KeyboardEvent('keydown', init));
  el.dispatchEvent(new KeyboardEvent('keyup', init));
}

// Polls every 40 ms; a test that throws counts as not yet.
export async function until(test, label, ms = 6000) {
  const end = Date.now() + ms;
  for (;;) {
    try {
      const value = await test();
      if (value) return value;
    } catch {}
    if (Date.now() >= end) throw new Error('waited ' + ms + ' ms for ' + label);
    await wait(40);
  }
}

export function lineWith(text) {
  const host = $('editor-host');
  for (const line of host?.querySelectorAll('.cm-line') ?? [])
    if (shown(line) && line.textContent.includes(text)) return line;
  return null;
}

// Clicks just after the last character of `text` on its line and checks where the caret went.
export async function clickAfter(text, label, S) {
  const line = lineWith(text);
  if (!line) throw new Error(label + ': no line with ' + JSON.stringify(text));
  const range = document.createRange();
  const walker = document.createTreeWalker(line, NodeFilter.SHOW_TEXT);
  let node, last = null, lastAt = -1;
  const full = line.textContent;
  const endAt = full.lastIndexOf(text) + text.length;
  let seen = 0;
  while ((node = walker.nextNode())) {
    if (seen + node.length >= endAt) {
      last = node;
      lastAt = endAt - seen;
      break;
    }
    seen += node.length;
  }
  if (!last) throw new Error(label + ': ' + JSON.stringify(text) + ' is not laid out');
  range.setStart(last, lastAt - 1);
  range.setEnd(last, lastAt);
  const box = range.getBoundingClientRect();
  await clickOn(line, label, { x: box.right - 0.5, y: box.top + box.height / 2 });
  const view = S?.ed?.view;
  await until(() => view?.hasFocus, 'the editor to take the focus', 2000);
  const want = view.state.doc.toString().indexOf(text) + text.length;
  const head = view.state.selection.main.head;
  if (Math.abs(head - want) > 1) throw new Error('the caret went to ' + head + ', not ' + want);
  view.dispatch({ selection: { anchor: want } });
}

export const settled = (preview) =>
  until(() => previewQuiet(preview.state), 'the page panel to finish (phase ' + preview.state?.phase + ')');

export async function probe(preview, selector, property) {
  await settled(preview);
  const answer = await preview.__probe(selector, property);
  if (answer == null) throw new Error('the page panel did not answer about ' + selector);
  return answer;
}
