// A big page's text cut into windows at places where the parser is shown to stand
// straight in the body: nothing open but html and body, no formatting to carry
// on, no form pending, no raw text or comment going on. A change inside one
// window is then parsed and morphed alone: the text before the window parses as
// before, and a window that ends in that same state leaves the text after it so.
import { dom } from './dom.js';
import { node } from './node.js';
import { morphRun } from './morph.js';

// Smaller pages take a whole update in a few milliseconds.
export const MIN_TEXT = 20000;
const STEP = 2000;
// A marker: an element, which lands straight in the body only when nothing else is
// open and no formatting waits to be carried on; then a form, which lands only when
// no form is pending. Both leave the parser as they found it.
const marker = (i) => `<tv-cut data-i="${i}"></tv-cut><form data-tv-cut></form>`;
// Start tags that may make no node of their own in the body.
const NO_NODE = new Set(['html', 'head', 'body', 'frameset', 'frame', 'caption', 'col', 'colgroup', 'tbody', 'td', 'tfoot', 'th', 'thead', 'tr']);
const HEAD_TAGS = new Set(['html', 'head', 'body', 'title', 'meta', 'link', 'style', 'script', 'base', 'noscript', 'template']);
const RAW_TEXT = new Set(['script', 'style', 'textarea', 'title', 'xmp', 'iframe', 'noembed', 'noframes', 'noscript', 'plaintext']);
// What a marker cannot vouch for: a frameset may still replace the body, a base
// changes every address, and the markers' own names.
const UNSURE = /<frameset|<base[\t\n\f\r />]|tv-cut/i;
// In a window: tags that reach outside the body.
const OUTSIDE = /<\/?(?:body|html)[\t\n\f\r />]/i;
const BODY_END = /<\/(?:body|html)[\t\n\f\r />]/gi;
const TAG = /<([A-Za-z][^\t\n\f\r />]*)/y;

// {text, cuts: [{at, head, node}]}: the last text and its places, each with the
// live node its window begins with; `head` is the length of the opening "<name"
// and the character after it, which must stay as it was.
let windows = null;
// {text, at}: the first place whose marker did not land. It fails again while the
// text before it stays as it was, so no marker goes there or after it then.
let stuck = null;

export const forgetWindows = () => {
  windows = null;
};

// The places that may begin a window, about STEP apart: before start tags and
// comments at the start of a line (where a page's top-level elements begin), from
// the first tag that begins the body up to the body's end tag.
export function candidatePlaces(text) {
  BODY_END.lastIndex = 0;
  const end = BODY_END.exec(text)?.index ?? text.length;
  const places = [];
  let inBody = false;
  let last = -STEP;
  for (let i = 0; ;) {
    const lt = text.indexOf('<', i);
    if (lt < 0 || lt >= end) break;
    const lineStart = lt > 0 && text.charCodeAt(lt - 1) === 10;
    if (text.startsWith('<!--', lt)) {
      if (inBody && lineStart && lt - last >= STEP) places.push({ at: (last = lt), head: 4 });
      const close = text.indexOf('-->', lt + 2);
      if (close < 0) break;
      i = close + 3;
      continue;
    }
    TAG.lastIndex = lt;
    const tag = TAG.exec(text);
    if (!tag) {
      i = lt + 1;
      continue;
    }
    const name = tag[1].toLowerCase();
    const first = !inBody && !HEAD_TAGS.has(name);
    if (first) inBody = true;
    if (inBody && (first || lineStart) && !NO_NODE.has(name) && lt - last >= STEP) {
      places.push({ at: (last = lt), head: tag[0].length + 1 });
    }
    const gt = text.indexOf('>', lt);
    if (gt < 0) break;
    i = gt + 1;
    if (RAW_TEXT.has(name)) {
      const close = new RegExp(`</${name}[\\t\\n\\f\\r />]`, 'gi');
      close.lastIndex = i;
      const found = close.exec(text);
      if (!found) break;
      i = found.index;
    }
  }
  return places;
}

// The form of marker i when both its elements landed straight in the body, empty; else null.
function landed(cuts, i, body) {
  const cut = cuts[i];
  if (!cut || node.getAttribute(cut, 'data-i') !== String(i) || node.parentNode(cut) !== body || node.firstChild(cut)) return null;
  const form = node.nextSibling(cut);
  if (!form || node.localName(form) !== 'form' || !node.hasAttribute(form, 'data-tv-cut') || node.firstChild(form)) return null;
  return form;
}

// The node after each marker that landed, in order, up to the first that did not,
// or that a text node follows (it would have joined the text before the marker).
function goodMarkers(doc, count) {
  const body = dom.bodyOf(doc);
  const cuts = dom.allOf(doc, 'tv-cut');
  const starts = [];
  for (let i = 0; i < count; i++) {
    const form = landed(cuts, i, body);
    const next = form && node.nextSibling(form);
    if (!next || node.nodeType(next) === 3) break;
    starts.push(next);
  }
  return starts;
}

const CHUNK = 512;

// How many characters two texts share at their start; whole chunks are compared first.
function sharedStart(a, b) {
  const min = Math.min(a.length, b.length);
  let p = 0;
  while (p + CHUNK <= min && a.substr(p, CHUNK) === b.substr(p, CHUNK)) p += CHUNK;
  while (p < min && a.charCodeAt(p) === b.charCodeAt(p)) p++;
  return p;
}

// How many characters they share at their end, within the `room` after the shared start.
function sharedEnd(a, b, room) {
  let s = 0;
  while (s + CHUNK <= room && a.substr(a.length - s - CHUNK, CHUNK) === b.substr(b.length - s - CHUNK, CHUNK)) s += CHUNK;
  while (s < room && a.charCodeAt(a.length - 1 - s) === b.charCodeAt(b.length - 1 - s)) s++;
  return s;
}

const parse = (text) => new DOMParser().parseFromString(text, 'text/html');

// The parse of a whole page text, with `bind()` to call once the live document
// has taken it in: that notes the windows a big text has for the next update.
export function parseWhole(text) {
  windows = null;
  let places = text.length >= MIN_TEXT && !UNSURE.test(text) ? candidatePlaces(text) : [];
  if (stuck && sharedStart(stuck.text, text) >= stuck.at) places = places.filter((place) => place.at < stuck.at);
  if (places.length < 2) return { doc: parse(text), bind() {} };
  let marked = text.slice(0, places[0].at);
  places.forEach((place, i) => {
    marked += marker(i) + text.slice(place.at, i + 1 < places.length ? places[i + 1].at : text.length);
  });
  const withMarkers = parse(marked);
  const starts = goodMarkers(withMarkers, places.length);
  // Where each window's first node stands among the body's nodes of the text's own parse.
  const index = new Map();
  let at = 0;
  for (let n = node.firstChild(dom.bodyOf(withMarkers)); n && index.size < starts.length; n = node.nextSibling(n), at++) {
    if (n === starts[index.size]) index.set(n, at - 2 * (index.size + 1));
  }
  stuck = starts.length < places.length ? { text, at: places[starts.length].at } : null;
  let doc = withMarkers;
  if (starts.length === places.length) {
    for (const el of [...dom.allOf(doc, 'tv-cut'), ...dom.allOf(doc, 'form[data-tv-cut]')]) node.remove(el);
  } else {
    doc = parse(text);
  }
  const kept = places.slice(0, starts.length);
  const positions = starts.map((n) => index.get(n));
  return {
    doc,
    bind() {
      if (kept.length < 2) return;
      const nodes = node.childNodes(dom.body());
      const cuts = kept.map((place, i) => ({ ...place, node: nodes[positions[i]] }));
      if (cuts.every((cut) => cut.node)) windows = { text, cuts };
    },
  };
}

// What the page information is made from: style sheets, style and scripts.
const INFO = /<link|<style|<script|[\t\n\f\r "'/]style[\t\n\f\r ]*=/i;

// Takes a new text in by its changed window alone. Answers false, having changed
// nothing, when that cannot be shown to give what a whole update gives; else
// whether the page information may have changed. `prepare(doc)` readies the
// window's parse as a whole parse would be readied.
export function updateWindow(text, prepare) {
  const w = windows;
  if (!w || text.length < MIN_TEXT) return false;
  const old = w.text;
  const p = sharedStart(old, text);
  if (p === old.length && p === text.length) return { info: false };
  const s = sharedEnd(old, text, Math.min(old.length, text.length) - p);
  const changedEnd = old.length - s;
  const delta = text.length - old.length;
  const { cuts } = w;
  let k = -1;
  while (k + 1 < cuts.length && cuts[k + 1].at + cuts[k + 1].head <= p) k++;
  let m = k + 1;
  while (m < cuts.length && cuts[m].at < changedEnd) m++;
  if (k < 0 || m >= cuts.length) return false;

  const part = text.slice(cuts[k].at, cuts[m].at + delta);
  if (UNSURE.test(part) || OUTSIDE.test(part)) return false;
  const lead = dom.compatMode() === 'BackCompat' ? '<html><head></head><body>' : '<!DOCTYPE html><html><head></head><body>';
  const doc = parse(lead + part + marker(0));
  const body = dom.bodyOf(doc);
  const cuts0 = dom.allOf(doc, 'tv-cut');
  const form = landed(cuts0, 0, body);
  if (!form || cuts0.length !== 1 || node.nextSibling(form) !== null) return false;
  const fresh = [];
  for (let n = node.firstChild(body); n !== cuts0[0]; n = node.nextSibling(n)) fresh.push(n);
  if (!fresh.length || node.nodeType(fresh[0]) === 3) return false;

  const live = dom.body();
  const first = cuts[k].node;
  const stop = cuts[m].node;
  if (!live || node.parentNode(first) !== live || node.parentNode(stop) !== live) {
    windows = null;
    return false;
  }
  const before = [];
  for (let n = first; n !== stop; n = node.nextSibling(n)) {
    if (!n) {
      windows = null;
      return false;
    }
    before.push(n);
  }
  prepare(doc);
  const start = morphRun(live, before, fresh, stop);
  if (!start) return false;
  const info = INFO.test(part) || INFO.test(old.slice(cuts[k].at, cuts[m].at));
  cuts[k].node = start;
  cuts.splice(k + 1, m - k - 1);
  for (let i = k + 1; i < cuts.length; i++) cuts[i].at += delta;
  w.text = text;
  return { info };
}
