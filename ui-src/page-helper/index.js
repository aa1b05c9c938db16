// The page helper: runs inside every previewed page, takes the learner's typing
// in without a reload, keeps the page inside the preview and draws the overlays.
import { dom } from './dom.js';
import { isElement, node } from './node.js';
import { normaliseSelector } from './selectors.js';
import { TextRows, boxCandidates, pickPlace } from './labels.js';
import { addLookAlikeFonts } from './fonts.js';
import { morphDocument } from './morph.js';
import { parseWhole, updateWindow } from './text-windows.js';
import {
  COLORS,
  clipLimits,
  ensureLayer,
  isOwn,
  labelledOutline,
  layer,
  outlineBox,
  outlineHtml,
  overlayHost,
  removeLayer,
  setLayer,
} from './overlay.js';

const MAX_BOXES = 600;
const MAX_RULE_OUTLINES = 200;
const MAX_RULE_LABELS = 20;
const MAX_TEXT_NODES = 3000;
const STYLE_WAIT_MS = 500;
const SKIPPED_TAGS = new Set(['script', 'style', 'template']);

dom.doc.currentScript?.remove();

const pane = window.parent;
const here = new URL(location.href);
const loadId = Number(here.searchParams.get('v')) || 0;
const pageFolder = here.pathname.slice(0, here.pathname.lastIndexOf('/') + 1);
const isMac = navigator.userAgent.includes('Macintosh');
if (!isMac) addLookAlikeFonts();

const overrides = new Map(); // style file name -> text
let pv = 0;
let elements = null; // {list, index}
let hovered = null;
let overPv = -1;
let marked = null;
let ruleSel = null;
let ruleCount = 0;
let pointing = false;
let boxesOn = false;
let boxCount = 0;
let boxLabels = 0;
let labelsOverText = 0;
const mouse = { inside: false, x: 0, y: 0, target: null, pick: null };

const post = (msg) => pane.postMessage(msg, '*');

// ---- Elements and page information ----

function elementList() {
  if (!elements) {
    const list = [...dom.all('*')].filter((el) => !isOwn(el));
    elements = { list, index: new Map(list.map((el, i) => [el, i])) };
  }
  return elements;
}

function chainOf(el) {
  const { index } = elementList();
  const chain = [];
  for (let at = el; at && isElement(at); at = node.parentElement(at)) {
    const i = index.get(at);
    if (i !== undefined) chain.push(i);
  }
  return chain;
}

const localNames = (list) => list.map((el) => node.localName(el).toLowerCase());

const indexOf = (el) => (el ? (elementList().index.get(el) ?? null) : null);

const relHas = (el, word) => (node.getAttribute(el, 'rel') ?? '').toLowerCase().split(/\s+/).includes(word);

const isStylesheetLink = (el) => node.localName(el) === 'link' && node.hasAttribute(el, 'href') && relHas(el, 'stylesheet');

// The name of a style sheet in the page's own folder, or null.
function sameFolderName(link, base) {
  let url;
  try {
    url = new URL(node.getAttribute(link, 'href'), base);
  } catch {
    return null;
  }
  if (url.protocol !== here.protocol || url.host !== here.host) return null;
  const cut = url.pathname.lastIndexOf('/') + 1;
  if (url.pathname.slice(0, cut) !== pageFolder) return null;
  try {
    return decodeURIComponent(url.pathname.slice(cut));
  } catch {
    return null;
  }
}

function pageInfo() {
  const links = [];
  const base = dom.baseURI();
  for (const link of dom.all('link[href]')) {
    if (!isStylesheetLink(link)) continue;
    const name = sameFolderName(link, base);
    if (name && !links.includes(name)) links.push(name);
  }
  for (const style of dom.all('style[data-tv-file]')) {
    const name = node.getAttribute(style, 'data-tv-file');
    if (!links.includes(name)) links.push(name);
  }
  const hasStyle = dom.all('[style]:not(tv-layer), style:not([data-tv-file]):not([data-tv-fonts])').length > 0;
  const hasScript = dom.all('script').length > 0;
  return { links, hasStyle, hasScript };
}

// ---- Style swaps ----

function swapStyle(doc, file, css) {
  const all = (selector) => dom.allOf(doc, selector);
  for (const style of all('style[data-tv-file]')) {
    if (node.getAttribute(style, 'data-tv-file') === file && node.textContent(style) !== css) style.textContent = css;
  }
  const base = Object.getOwnPropertyDescriptor(Node.prototype, 'baseURI').get.call(doc);
  for (const link of all('link[href]')) {
    if (!isStylesheetLink(link) || sameFolderName(link, base) !== file) continue;
    const style = Document.prototype.createElement.call(doc, 'style');
    style.setAttribute('data-tv-file', file);
    // What decides whether the sheet applies goes with it: its media and title; a
    // link that is off (switched off, or an alternate sheet) gives one for no media.
    if (node.hasAttribute(link, 'disabled') || relHas(link, 'alternate')) style.setAttribute('media', 'not all');
    else {
      for (const name of ['media', 'title']) {
        const value = node.getAttribute(link, name);
        if (value !== null) style.setAttribute(name, value);
      }
    }
    style.textContent = css;
    node.replaceWith(link, style);
  }
}

// ---- Updates ----

function afterUpdate(kind) {
  if (kind !== 'css') {
    pv++;
    elements = null;
  }
  const host = overlayHost();
  const root = dom.root();
  if (host?.isConnected && node.lastChild(root) !== host) root.appendChild(host);
  if (kind !== 'ready') {
    hovered = null;
    removeLayer('hov');
  }
  askRedraw();
}

let lastInfo = null;

// `same`: the update cannot have changed the page information, so the last is sent again.
// `ms`: the update's own time, when the answer waited for more.
function done(id, started, same = false, ms = performance.now() - started) {
  const info = same && lastInfo ? lastInfo : pageInfo();
  lastInfo = info;
  post({ t: 'done', id, ms, pv, ...info });
}

const sheetsComing = () => [...dom.all('link')].filter((link) => relHas(link, 'stylesheet') && !link.sheet);

// A big page's change inside one window of its text is taken in alone; anything
// else is parsed and morphed whole.
function applyHtml(msg) {
  const started = performance.now();
  // `styled`: the answer waits for the style sheets the text brings in (not for
  // those already on their way, or failed, before it).
  const before = msg.styled === true ? new Set(sheetsComing()) : null;
  const text = String(msg.html);
  const prepare = (doc) => {
    for (const [file, css] of overrides) swapStyle(doc, file, css);
  };
  const windowed = updateWindow(text, prepare);
  if (!windowed) {
    const whole = parseWhole(text);
    if (dom.compatMode(whole.doc) !== dom.compatMode()) {
      post({ t: 'fail', id: msg.id });
      return;
    }
    prepare(whole.doc);
    morphDocument(whole.doc);
    whole.bind();
  }
  if (typeof msg.y === 'number') scrollTo(0, msg.y);
  afterUpdate('html');
  const same = windowed && !windowed.info;
  if (!before) {
    done(msg.id, started, same);
    return;
  }
  const ms = performance.now() - started;
  whenStylesLoaded(() => done(msg.id, started, same, ms), (link) => !before.has(link));
}

function applyCss(msg) {
  const started = performance.now();
  const file = String(msg.file);
  const css = String(msg.css);
  overrides.set(file, css);
  swapStyle(dom.doc, file, css);
  afterUpdate('css');
  done(msg.id, started);
}

function guarded(msg, apply) {
  try {
    apply(msg);
  } catch {
    post({ t: 'fail', id: msg.id });
  }
}

// ---- Ready ----

function whenStylesLoaded(then, wanted = () => true) {
  const waiting = sheetsComing().filter(wanted);
  if (waiting.length === 0) {
    then();
    return;
  }
  let left = waiting.length;
  let fired = false;
  const once = () => {
    if (fired) return;
    fired = true;
    then();
  };
  const one = () => {
    if (--left === 0) once();
  };
  for (const link of waiting) {
    link.addEventListener('load', one, { once: true });
    link.addEventListener('error', one, { once: true });
  }
  setTimeout(once, STYLE_WAIT_MS);
}

// The page is laid out before it says it is ready, so the end of its load has no
// first layout left to do: the preview takes the page live as the load ends, and
// the answer comes right after it instead of behind that layout.
dom.on('DOMContentLoaded', () =>
  whenStylesLoaded(() => {
    afterUpdate('ready');
    node.getBoundingClientRect(dom.root());
    post({ t: 'ready', v: loadId, pv, ...pageInfo() });
  }),
);

// ---- Drawing ----

let redrawPending = false;

function askRedraw() {
  if (redrawPending) return;
  if (!boxesOn && !layer('mark') && !layer('rule') && !layer('hov')) return;
  redrawPending = true;
  requestAnimationFrame(() => {
    redrawPending = false;
    redrawAll();
  });
}

function redrawAll() {
  const limits = clipLimits();
  if (boxesOn) drawBoxes(limits);
  if (layer('rule') && ruleSel !== null) drawRule(limits);
  if (layer('mark') && marked) setLayer('mark', node.isConnected(marked) ? markHtml(marked, limits) : '');
  drawHover(limits);
}

function drawHover(limits = clipLimits()) {
  if (!hovered || !node.isConnected(hovered)) {
    removeLayer('hov');
    return;
  }
  if (pointing) setLayer('hov', labelledOutline(hovered, 'h p', COLORS.hover, limits, scrollY));
  else {
    const box = outlineBox(hovered, limits);
    setLayer('hov', box ? outlineHtml(box, 'h', COLORS.hover, '', null) : '');
  }
}

const markHtml = (el, limits) => labelledOutline(el, 'o m', COLORS.hover, limits, scrollY);

const notOwn = (list) => [...list].filter((el) => !isOwn(el));

function ruleMatches(selector) {
  try {
    return { ok: true, list: notOwn(dom.all(selector)) };
  } catch {
    return { ok: false, list: [] };
  }
}

function drawRule(limits) {
  const { list } = ruleMatches(ruleSel);
  let html = '';
  let outlined = 0;
  for (const el of list) {
    if (outlined >= MAX_RULE_OUTLINES) break;
    const box = outlineBox(el, limits);
    if (!box) continue;
    html += outlined < MAX_RULE_LABELS
      ? labelledOutline(el, 'o r', COLORS.rule, limits, scrollY)
      : outlineHtml(box, 'o r', COLORS.rule, '', null);
    outlined++;
  }
  setLayer('rule', html);
}

function textRows() {
  const rows = new TextRows();
  const body = dom.body();
  if (!body) return rows;
  const walk = dom.texts(body);
  const range = dom.range();
  for (let n = 0, text = walk.nextNode(); text && n < MAX_TEXT_NODES; text = walk.nextNode()) {
    if (!/\S/.test(text.data)) continue;
    const parent = node.parentElement(text);
    if (parent && SKIPPED_TAGS.has(node.localName(parent))) continue;
    n++;
    range.selectNodeContents(text);
    for (const r of range.getClientRects()) {
      rows.add({ left: r.left + scrollX, right: r.right + scrollX, top: r.top + scrollY, bottom: r.bottom + scrollY });
    }
  }
  return rows;
}

function drawBoxes(limits) {
  const body = dom.body();
  const found = [];
  let count = 0;
  const walk = (parent, depth) => {
    for (const el of node.children(parent)) {
      if (count > MAX_BOXES) return;
      if (SKIPPED_TAGS.has(node.localName(el)) || isOwn(el)) continue;
      const r = node.getBoundingClientRect(el);
      if (r.width > 0 && r.height > 0) {
        count++;
        if (count <= MAX_BOXES) found.push([el, depth]);
      }
      walk(el, depth + 1);
    }
  };
  if (body) walk(body, 1);
  const text = textRows();
  const placed = [];
  let html = '';
  boxLabels = 0;
  labelsOverText = 0;
  for (const [el, depth] of found) {
    const box = outlineBox(el, limits);
    if (!box) continue;
    const color = COLORS.boxes[(depth - 1) % 4];
    const name = node.localName(el).toLowerCase();
    if (box.width < 40 || box.height < 16) {
      html += outlineHtml(box, 'o', color, name, null);
      continue;
    }
    const place = pickPlace(boxCandidates(box, name, limits.width), text, placed);
    placed.push(place.rect);
    boxLabels++;
    if (place.overText) labelsOverText++;
    html += outlineHtml(box, 'o', color, name, { top: place.top, right: place.right });
  }
  boxCount = count;
  setLayer('box', html);
  post({ t: 'boxed', count, pv });
}

// ---- Hover and pointing ----

function topmostAt(x, y) {
  return dom.allAtPoint(x, y).find((el) => !isOwn(el)) ?? null;
}

function hover(el) {
  if (el !== hovered || pv !== overPv) {
    hovered = el;
    overPv = pv;
    post({ t: 'over', chain: chainOf(el), pv });
  }
  drawHover();
}

let hoverPending = false;

function hoverUpdate() {
  if (!mouse.inside) return;
  const target = mouse.target;
  const el = pointing || !target || isOwn(target) ? topmostAt(mouse.x, mouse.y) : target;
  if (el && node.isConnected(el)) hover(el);
}

function askHover() {
  if (hoverPending) return;
  hoverPending = true;
  requestAnimationFrame(() => {
    hoverPending = false;
    hoverUpdate();
  });
}

dom.on(
  'mousemove',
  (e) => {
    mouse.x = e.clientX;
    mouse.y = e.clientY;
    mouse.target = e.target;
    mouse.inside = true;
    const cat = layer('cat');
    if (!pointing && cat && mouse.pick && (Math.abs(e.clientX - mouse.pick.x) > 3 || Math.abs(e.clientY - mouse.pick.y) > 3)) {
      removeLayer('cat');
    }
    askHover();
  },
  { passive: true },
);

dom.on('mouseout', (e) => {
  if (e.relatedTarget) return;
  mouse.inside = false;
  hovered = null;
  if (!pointing) removeLayer('cat');
  removeLayer('hov');
  post({ t: 'out' });
});

function pick(x, y, keepCatcher) {
  const el = topmostAt(x, y);
  post({ t: 'pick', chain: el ? chainOf(el) : [], pv });
  setPointing(false, keepCatcher);
}

function onCatcherClick(e) {
  if (!pointing) {
    removeLayer('cat');
    return;
  }
  mouse.pick = { x: e.clientX, y: e.clientY };
  pick(e.clientX, e.clientY, true);
}

function setPointing(on, afterPick = false) {
  pointing = on;
  if (on) {
    const cat = layer('cat') ?? ensureLayer('cat');
    if (!cat.trelvikWired) {
      cat.trelvikWired = true;
      cat.addEventListener('click', onCatcherClick);
    }
    cat.className = 'cat';
  } else if (afterPick) {
    const cat = layer('cat');
    if (cat) cat.className = 'cat eat';
  } else {
    removeLayer('cat');
  }
  if (mouse.inside) hoverUpdate();
  else drawHover();
}

// ---- Mark, rule, boxes ----

function markElement(msg) {
  if (msg.pv !== pv) return;
  removeLayer('mark');
  const { list } = elementList();
  const el = typeof msg.i === 'number' ? list[msg.i] : undefined;
  marked = el ?? null;
  if (!el) return;
  if (msg.scroll === true) {
    const r = node.getBoundingClientRect(el);
    const outside = r.bottom <= 0 || r.top >= innerHeight || r.right <= 0 || r.left >= innerWidth;
    if (r.width > 0 && r.height > 0 && outside) node.scrollIntoView(el, { block: 'center' });
  }
  setLayer('mark', markHtml(el, clipLimits()));
}

function showRule(msg) {
  if (msg.sel == null) {
    removeLayer('rule');
    ruleSel = null;
    ruleCount = 0;
    return;
  }
  const selector = normaliseSelector(String(msg.sel));
  const { ok, list } = ruleMatches(selector);
  ruleCount = list.length;
  if (msg.show === true) {
    removeLayer('rule');
    ruleSel = selector;
    drawRule(clipLimits());
  } else if (selector !== ruleSel) {
    removeLayer('rule');
  }
  post({ t: 'ruled', id: msg.id, count: ruleCount, ok, pv });
}

function setBoxes(on) {
  boxesOn = on;
  if (on) {
    dom.on('load', askRedraw, true);
    dom.on('error', askRedraw, true);
    drawBoxes(clipLimits());
  } else {
    dom.off('load', askRedraw, true);
    dom.off('error', askRedraw, true);
    removeLayer('box');
    boxCount = 0;
    boxLabels = 0;
    labelsOverText = 0;
  }
}

// ---- Links, keys, scroll ----

function goToAnchor(hash, toTopWhenMissing) {
  let name;
  try {
    name = decodeURIComponent(hash);
  } catch {
    name = hash;
  }
  const el = dom.byId(name) ?? dom.byName(name)[0];
  if (el) return el;
  if (toTopWhenMissing) scrollTo(0, 0);
  return null;
}

dom.on(
  'click',
  (e) => {
    const target = e.target;
    const link = target && isElement(target) ? node.closest(target, 'a[href], area[href]') : null;
    if (!link) return;
    if (pointing) {
      e.preventDefault();
      return;
    }
    if (node.getAttribute(link, 'href').startsWith('#')) return;
    let url;
    try {
      url = new URL(link.href);
    } catch {
      e.preventDefault();
      return;
    }
    e.preventDefault();
    if (url.protocol === here.protocol && url.host === here.host) {
      if (url.pathname === here.pathname && url.hash) {
        const hash = url.hash.slice(1);
        const el = goToAnchor(hash, false);
        if (el) node.scrollIntoView(el);
        else if (hash === 'top') scrollTo(0, 0);
        return;
      }
      post({ t: 'nav', href: url.href });
    } else if (url.protocol === 'http:' || url.protocol === 'https:') {
      post({ t: 'ext', url: url.href });
    }
  },
  true,
);

dom.on('contextmenu', (e) => e.preventDefault(), true);

dom.on(
  'keydown',
  (e) => {
    if (pointing && e.key === 'Escape') {
      e.preventDefault();
      setPointing(false);
      post({ t: 'pointOff' });
      return;
    }
    if (!isMac && (e.key === 'F3' || e.key === 'F5' || e.key === 'F7' || (e.ctrlKey && /^[rpu]$/i.test(e.key)))) {
      e.preventDefault();
      return;
    }
    const command = isMac ? e.metaKey : e.ctrlKey;
    if (command && (e.key === '+' || e.key === '=' || e.key === '?')) {
      e.preventDefault();
      post({ t: 'key', key: e.key });
    }
  },
  true,
);

let scrollPending = false;
addEventListener('scroll', () => {
  if (scrollPending) return;
  scrollPending = true;
  requestAnimationFrame(() => {
    scrollPending = false;
    post({ t: 'scroll', y: scrollY });
  });
});
addEventListener('resize', askRedraw);

// ---- Probes (tests only) ----

function probeTarget(sel, index = 0) {
  if (sel == null) return null;
  try {
    return notOwn(dom.all(String(sel)))[index] ?? null;
  } catch {
    return null;
  }
}

const layerShown = (name) => {
  const div = layer(name);
  return Boolean(div) && getComputedStyle(div).visibility !== 'hidden';
};

function probe(msg) {
  const el = probeTarget(msg.sel);
  const host = overlayHost();
  const inDoc = Boolean(host?.isConnected);
  let html = node.outerHTML(dom.root());
  if (inDoc) {
    const at = html.lastIndexOf('<tv-layer></tv-layer>');
    if (at >= 0) html = html.slice(0, at) + html.slice(at + '<tv-layer></tv-layer>'.length);
  }
  const reply = {
    t: 'probed',
    id: msg.id,
    inspect: {
      pv,
      point: pointing,
      boxes: boxesOn,
      boxCount: boxesOn ? boxCount : 0,
      boxLabels: boxesOn ? boxLabels : 0,
      labelsOverText: boxesOn ? labelsOverText : 0,
      hover: indexOf(hovered),
      mark: indexOf(marked),
      markShown: layerShown('mark'),
      ruleShown: layerShown('rule'),
      ruleCount,
      layer: inDoc,
    },
  };
  if (msg.state === true) reply.state = pageState();
  if (msg.looks === true) reply.looks = pageLooks();
  if (msg.names === true) {
    const { list } = elementList();
    reply.names = localNames(list);
    reply.ids = list.map((e) => node.getAttribute(e, 'id') ?? '');
    reply.pv = pv;
  }
  Object.assign(reply, {
    html,
    url: location.href,
    y: scrollY,
    w: innerWidth,
    found: Boolean(el),
    text: el ? node.textContent(el) : null,
    value: el && msg.prop ? getComputedStyle(el).getPropertyValue(String(msg.prop)) : null,
    natural: el && typeof el.naturalWidth === 'number' ? el.naturalWidth : null,
  });
  post(reply);
}

// How every element of the page shows: its name, its box, and each computed style
// value that differs from its parent's (the parent's line holds the rest), one line each.
function pageLooks() {
  const styles = new Map();
  return notOwn(dom.all('*')).map((el) => {
    const style = getComputedStyle(el);
    const parent = styles.get(node.parentElement(el));
    styles.set(el, style);
    const values = [];
    for (let i = 0; i < style.length; i++) {
      const name = style[i];
      const value = style.getPropertyValue(name);
      if (!parent || parent.getPropertyValue(name) !== value) values.push(name + ': ' + value);
    }
    const r = node.getBoundingClientRect(el);
    const box = [r.x, r.y, r.width, r.height].map((n) => Math.round(n * 100) / 100).join(' ');
    return node.localName(el) + ' [' + box + '] ' + values.join('; ');
  });
}

// The document as a fresh load of its text would make it: its markup without the
// overlay, and the state of every form field. Whitespace right inside the head is
// left out: the helper's own script sits at the top of a served page, so a fresh
// load keeps whitespace there that the text's own parse drops.
function pageState() {
  const copy = node.cloneNode(dom.root(), true);
  for (const child of [...node.children(copy)]) if (child.localName === 'tv-layer') child.remove();
  const head = [...node.children(copy)].find((child) => child.localName === 'head');
  for (const child of [...(head ? node.childNodes(head) : [])]) {
    if (node.nodeType(child) === 3 && !/\S/.test(child.data)) child.remove();
  }
  const fields = [...dom.all('input, select, textarea, option')].map((el, i) => {
    const name = node.localName(el);
    if (name === 'option') return i + ' option ' + el.selected;
    if (name === 'select') return i + ' select ' + el.selectedIndex;
    if (name === 'textarea') return i + ' textarea ' + JSON.stringify(el.value);
    return i + ' input ' + el.type + ' ' + JSON.stringify(el.value) + ' ' + el.checked;
  });
  return { html: node.outerHTML(copy), fields };
}

function testHover(msg) {
  const el = probeTarget(msg.sel, msg.index ?? 0);
  if (el) hover(el);
  post({ t: 'probed', id: msg.id, found: Boolean(el), picked: false });
}

function testPick(msg) {
  const el = probeTarget(msg.sel, msg.index ?? 0);
  const picked = Boolean(el) && pointing;
  if (picked) {
    post({ t: 'pick', chain: chainOf(el), pv });
    setPointing(false);
  }
  post({ t: 'probed', id: msg.id, found: Boolean(el), picked });
}

function testClick(msg) {
  let el = null;
  try {
    el = dom.all(String(msg.sel))[msg.index ?? 0] ?? null;
  } catch {
    el = null;
  }
  if (el) node.click(el);
  post({ t: 'probed', id: msg.id, found: Boolean(el), url: location.href });
}

// ---- Messages from the pane ----

const HANDLERS = {
  html: (msg) => guarded(msg, applyHtml),
  css: (msg) => guarded(msg, applyCss),
  scroll: (msg) => scrollTo(0, Number(msg.y) || 0),
  place: (msg) => {
    const hash = String(msg.hash ?? '');
    if (goToAnchor(hash.slice(1), true)) location.hash = hash;
  },
  names: () => post({ t: 'names', list: localNames(elementList().list), pv }),
  mark: markElement,
  rule: showRule,
  point: (msg) => setPointing(msg.on === true),
  boxes: (msg) => setBoxes(msg.on === true),
  probe,
  hover: testHover,
  pickAt: testPick,
  click: testClick,
};

addEventListener('message', (e) => {
  if (e.source !== pane) return;
  const msg = e.data;
  if (!msg || typeof msg !== 'object') return;
  const handler = Object.hasOwn(HANDLERS, msg.t) ? HANDLERS[msg.t] : null;
  handler?.(msg);
});
