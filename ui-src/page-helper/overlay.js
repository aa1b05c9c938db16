// The teaching overlay: one <tv-layer> with a closed shadow root of outline layers.
import { dom } from './dom.js';
import { isElement, node } from './node.js';
import { alignsRight, labelTop } from './labels.js';

const RULES = [
  [':host', 'all:initial!important;display:block!important;position:absolute!important;left:0!important;top:0!important;width:0!important;height:0!important;overflow:visible!important;z-index:2147483647!important;pointer-events:none!important'],
  ['div', 'position:absolute;pointer-events:none'],
  ['.o', 'outline:2px solid var(--c)'],
  ['.m', 'background:rgba(11,110,105,.08)'],
  ['.r', 'outline-style:dashed'],
  ['.h', 'box-shadow:0 0 0 1px var(--c),0 0 0 3px #fff'],
  ['.p', 'box-shadow:0 0 0 2px var(--c),0 0 0 4px #fff'],
  ['b', 'position:absolute;left:-2px;top:-18px;padding:0 4px;border-radius:3px;font:600 11px/16px -apple-system,system-ui,sans-serif;color:#fff;background:var(--c);white-space:nowrap'],
  ['.box', 'z-index:1'],
  ['.rule', 'z-index:2'],
  ['.mark', 'z-index:3'],
  ['.hov', 'z-index:4'],
  ['.mark,.rule', 'animation:tv-gone 1ms linear 2s forwards'],
  ['@keyframes tv-gone', 'to{visibility:hidden}'],
  ['.cat', 'position:fixed;inset:0;z-index:5;pointer-events:auto;cursor:crosshair'],
  ['.eat', 'cursor:auto'],
];
export const SHADOW_CSS = RULES.map(([sel, body]) => `${sel}{${body}}`).join('');

export const COLORS = { hover: '#0B6E69', rule: '#1D56C9', boxes: ['#C2410C', '#1D56C9', '#15803D', '#7E22CE'] };
export const LAYER_ORDER = ['box', 'rule', 'mark', 'hov', 'cat'];

let host = null;
let shadow = null;
const layers = new Map(); // class name -> div

export const isOwn = (n) =>
  n === host || (n != null && isElement(n) && node.localName(n) === 'style' && node.hasAttribute(n, 'data-tv-fonts'));

export const overlayHost = () => host;

function ensureHost() {
  if (host) {
    if (!host.isConnected) dom.root().appendChild(host);
    return;
  }
  host = dom.create('tv-layer');
  shadow = host.attachShadow({ mode: 'closed' });
  const style = dom.create('style');
  style.textContent = SHADOW_CSS;
  shadow.appendChild(style);
  // A hidden mark or rule layer goes for good once its animation ends.
  shadow.addEventListener('animationend', (e) => {
    const div = e.target;
    if (div.parentNode === shadow) removeLayer(div.className);
  });
  dom.root().appendChild(host);
}

export function layer(name) {
  return layers.get(name) ?? null;
}

// The layer's div, made (in its place among the others) when missing.
export function ensureLayer(name) {
  ensureHost();
  let div = layers.get(name);
  if (div) return div;
  div = dom.create('div');
  div.className = name;
  const after = LAYER_ORDER.slice(LAYER_ORDER.indexOf(name) + 1).map((n) => layers.get(n)).find(Boolean);
  shadow.insertBefore(div, after ?? null);
  layers.set(name, div);
  return div;
}

export function removeLayer(name) {
  const div = layers.get(name);
  if (div) {
    div.remove();
    layers.delete(name);
  }
  if (layers.size === 0 && host) {
    host.remove();
  }
}

// A layer whose markup is empty goes; one whose markup is unchanged is left alone.
export function setLayer(name, markup) {
  if (!markup) {
    removeLayer(name);
    return;
  }
  const div = ensureLayer(name);
  if (div.trelvikMarkup === markup) return;
  div.trelvikMarkup = markup;
  div.innerHTML = markup;
}

// The page-coordinate box of an element clipped to the document, or null when empty.
export function outlineBox(el, limits) {
  const r = node.getBoundingClientRect(el);
  const left = Math.max(r.left + scrollX, 0);
  const top = Math.max(r.top + scrollY, 0);
  const width = Math.min(r.right + scrollX, limits.width) - left;
  const height = Math.min(r.bottom + scrollY, limits.height) - top;
  if (width <= 0 || height <= 0) return null;
  return { left, top, width, height };
}

export const clipLimits = () => {
  const s = dom.scroller();
  return { width: s.scrollWidth, height: s.scrollHeight };
};

const escapeName = (name) => name.replace(/</g, '&lt;');

// One outline div; `label` is null or {top, right}.
export function outlineHtml(box, classes, color, name, label) {
  const style = `left:${box.left}px;top:${box.top}px;width:${box.width}px;height:${box.height}px;--c:${color}`;
  if (!label) return `<div class="${classes}" style="${style}"></div>`;
  const side = label.right ? ';left:auto;right:0' : '';
  return `<div class="${classes}" style="${style}"><b style="top:${label.top}px${side}">${escapeName(name)}</b></div>`;
}

// An outline whose label stays under `limit` (the scroll position for hover, mark and rule).
export function labelledOutline(el, classes, color, limits, limit) {
  const box = outlineBox(el, limits);
  if (!box) return '';
  const label = { top: labelTop(box.top, box.height, limit), right: alignsRight(box.left, limits.width) };
  return outlineHtml(box, classes, color, node.localName(el).toLowerCase(), label);
}
