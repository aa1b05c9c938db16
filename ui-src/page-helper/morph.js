// Takes a newly parsed version of the page into the live document in place:
// morphdom walks both trees, and this file says which elements are the same
// one and how an element takes its new attributes.
import { morphdomFactory } from 'morphdom';
import { dom } from './dom.js';
import { isElement, node } from './node.js';
import { isOwn } from './overlay.js';

function idCounts(elements) {
  const counts = new Map();
  for (const el of elements) {
    const id = node.getAttribute(el, 'id');
    counts.set(id, (counts.get(id) ?? 0) + 1);
  }
  return counts;
}

// An id keys its element only when it is the one element of that id on both
// sides: a repeated id (a copied block) would pair the wrong elements.
function uniqueIds(live, parsed) {
  const before = idCounts(live);
  const after = idCounts(parsed);
  const once = new Set();
  for (const [id, n] of after) if (n === 1 && before.get(id) === 1) once.add(id);
  return once;
}

// Gives the live element the attributes of its new version. Each is copied as the
// parsed attribute itself: the parser takes names that setAttribute refuses (a
// lost ">" makes "<p" an attribute of the element before it).
function copyAttributes(from, to) {
  if (!isElement(from) || !isElement(to)) return;
  const wanted = node.attributes(to);
  for (let i = 0; i < wanted.length; i++) {
    const attr = wanted[i];
    const ns = node.namespaceURI(attr);
    const now = ns ? node.getAttributeNS(from, ns, node.localName(attr)) : node.getAttribute(from, attr.name);
    if (now !== attr.value) node.setAttributeNodeNS(from, node.cloneNode(attr));
  }
  const present = node.attributes(from);
  for (let i = present.length - 1; i >= 0; i--) {
    const attr = present[i];
    const ns = node.namespaceURI(attr);
    if (ns ? !node.hasAttributeNS(to, ns, node.localName(attr)) : !node.hasAttribute(to, attr.name)) {
      node.removeAttributeNode(from, attr);
    }
  }
}

const morphdom = morphdomFactory(copyAttributes);

function morphOptions(once) {
  return {
    getNodeKey(n) {
      if (isOwn(n)) return `\0tv-${node.nodeName(n)}`;
      if (!isElement(n)) return undefined;
      const id = node.getAttribute(n, 'id');
      return id && once.has(id) ? id : undefined;
    },
    onBeforeElUpdated(from, to) {
      return !isOwn(from) && !node.isEqualNode(from, to);
    },
    onBeforeNodeDiscarded(n) {
      return !isOwn(n);
    },
  };
}

// Morphs the live document into `parsed`, a document of the new page text.
export function morphDocument(parsed) {
  const once = uniqueIds(dom.all('[id]'), dom.allOf(parsed, '[id]'));
  morphdom(dom.root(), dom.rootOf(parsed), morphOptions(once));
}
