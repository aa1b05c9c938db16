// The document's methods, taken before the learner's markup exists: a named
// element (<img name="querySelectorAll">) shadows a document member of that name.
const doc = globalThis.document;
const D = Document.prototype;
const E = Element.prototype;
const N = Node.prototype;
const T = EventTarget.prototype;
const getter = (proto, name) => Object.getOwnPropertyDescriptor(proto, name).get;

const docElement = getter(D, 'documentElement');
const body = getter(D, 'body');
const head = getter(D, 'head');
const scrolling = getter(D, 'scrollingElement');
const compat = getter(D, 'compatMode');
const baseUri = getter(N, 'baseURI');
const docQsa = D.querySelectorAll;
const docQs = D.querySelector;
const byId = D.getElementById;
const byName = D.getElementsByName;
const atPoint = D.elementsFromPoint;
const walker = D.createTreeWalker;
const make = D.createElement;
const makeNs = D.createElementNS;
const range = D.createRange;
const listen = T.addEventListener;
const unlisten = T.removeEventListener;
const elQsa = E.querySelectorAll;
const escape = CSS.escape;
const elMatches = E.matches;

export const dom = {
  doc,
  root: () => docElement.call(doc),
  rootOf: (d) => docElement.call(d),
  bodyOf: (d) => body.call(d),
  body: () => body.call(doc),
  head: () => head.call(doc),
  scroller: () => scrolling.call(doc) ?? docElement.call(doc),
  compatMode: (d = doc) => compat.call(d),
  baseURI: () => baseUri.call(doc),
  all: (selector, root = doc) => (root === doc ? docQsa.call(doc, selector) : elQsa.call(root, selector)),
  allOf: (d, selector) => docQsa.call(d, selector),
  first: (selector) => docQs.call(doc, selector),
  byId: (id) => byId.call(doc, id),
  byName: (name) => byName.call(doc, name),
  allAtPoint: (x, y) => atPoint.call(doc, x, y),
  texts: (root) => walker.call(doc, root, NodeFilter.SHOW_TEXT),
  range: () => range.call(doc),
  create: (tag) => make.call(doc, tag),
  matches: (el, selector) => elMatches.call(el, selector),
  cssEscape: (text) => escape(text),
  on: (type, fn, options) => listen.call(doc, type, fn, options),
  off: (type, fn, options) => unlisten.call(doc, type, fn, options),
};

// What morphdom sees as `document` (the bundler hands it this in place of the global).
export const safeDocument = {
  createElement: (tag) => make.call(doc, tag),
  createElementNS: (ns, tag) => makeNs.call(doc, ns, tag),
  createRange: () => range.call(doc),
  get body() {
    return body.call(doc);
  },
};
