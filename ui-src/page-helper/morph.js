// Takes a newly parsed version of the page into the live document in place:
// morphdom walks both trees, and this file says which elements are the same
// one and how an element takes its new attributes.
import { morphdomFactory, specialElHandlers } from 'morphdom';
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
  // An attribute set anew goes last; from the first one out of place on, each is
  // taken out and set again in the text's order, as a fresh parse orders them.
  let at = 0;
  while (at < wanted.length && present[at]?.name === wanted[at].name) at++;
  for (let i = at; i < wanted.length; i++) {
    const attr = wanted[i];
    const ns = node.namespaceURI(attr);
    const old = ns ? node.getAttributeNodeNS(from, ns, node.localName(attr)) : node.getAttributeNode(from, attr.name);
    if (old) node.removeAttributeNode(from, old);
    node.setAttributeNodeNS(from, node.cloneNode(attr));
  }
}

const morphdom = morphdomFactory(copyAttributes);

// The state of a select as a fresh load of its markup sets it: which options are chosen.
function freshChoice(select) {
  const parsed = new DOMParser().parseFromString('<!doctype html><body>' + node.outerHTML(select), 'text/html');
  return dom.allOf(parsed, 'select')[0];
}

// The names of radio groups an update touched: a radio that is checked or
// unchecked, added or removed, changes which one of its group a fresh load
// checks, and other radios of the group may not have been updated at all.
const radioGroups = new Set();

const isRadio = (n) => isElement(n) && node.localName(n) === 'input' && n.type === 'radio';

function noteRadio(n) {
  if (isRadio(n) && n.name) radioGroups.add(n.name);
}

function noteRadiosIn(n) {
  if (!isElement(n)) return;
  noteRadio(n);
  for (const el of node.querySelectorAll(n, 'input')) noteRadio(el);
}

// Each touched group as a fresh load checks it: the last of its radios (in the
// same form) with a checked attribute, and none when no radio has one.
function settleRadios() {
  for (const name of radioGroups) {
    const byForm = new Map();
    for (const el of dom.all('input[name="' + dom.cssEscape(name) + '"]')) {
      if (!isRadio(el)) continue;
      if (!byForm.has(el.form)) byForm.set(el.form, []);
      byForm.get(el.form).push(el);
    }
    for (const group of byForm.values()) {
      const chosen = group.findLast((el) => node.hasAttribute(el, 'checked'));
      for (const el of group) if (el !== chosen && el.checked) el.checked = false;
      if (chosen && !chosen.checked) chosen.checked = true;
    }
  }
  radioGroups.clear();
}

// Form fields take the state a fresh load of their new markup gives them, and
// nothing else: morphdom's own handlers also write attributes from that state (an
// option chosen by default gets a selected attribute), so the markup would no
// longer be the text. Their new versions may have lost children to the live page
// by now, so a select is read from its own markup.
Object.assign(specialElHandlers, {
  OPTION() {},
  INPUT(from, to) {
    noteRadio(from);
    if (from.checked !== to.checked) from.checked = to.checked;
    if (from.type !== 'file' && from.value !== to.value) from.value = to.value;
  },
  TEXTAREA(from, to) {
    if (node.textContent(from) !== node.textContent(to)) from.textContent = node.textContent(to);
    if (from.value !== to.value) from.value = to.value;
  },
  SELECT(from) {
    const fresh = freshChoice(from);
    if (!fresh) return;
    if (from.multiple || from.size > 1) {
      for (let i = 0; i < from.options.length; i++) from.options[i].selected = Boolean(fresh.options[i]?.selected);
    } else if (from.selectedIndex !== fresh.selectedIndex) {
      from.selectedIndex = fresh.selectedIndex;
    }
  },
});

const isTemplate = (el) => node.localName(el) === 'template' && node.namespaceURI(el) === 'http://www.w3.org/1999/xhtml';
const templateContent = Object.getOwnPropertyDescriptor(HTMLTemplateElement.prototype, 'content').get;

// Equal nodes, template content included: node equality looks at children only,
// and a template keeps its content apart from them.
function equal(from, to, templates) {
  if (!node.isEqualNode(from, to)) return false;
  if (!templates) return true;
  if (isTemplate(from)) return node.innerHTML(from) === node.innerHTML(to);
  const inFrom = node.querySelectorAll(from, 'template');
  if (inFrom.length === 0) return true;
  const inTo = node.querySelectorAll(to, 'template');
  for (let i = 0; i < inFrom.length; i++) if (node.innerHTML(inFrom[i]) !== node.innerHTML(inTo[i])) return false;
  return true;
}

function morphOptions(once, templates) {
  return {
    getNodeKey(n) {
      if (isOwn(n)) return `\0tv-${node.nodeName(n)}`;
      if (!isElement(n)) return undefined;
      const id = node.getAttribute(n, 'id');
      return id && once.has(id) ? id : undefined;
    },
    onBeforeElUpdated(from, to) {
      if (isOwn(from) || equal(from, to, templates)) return false;
      // Content is inert, so the new one simply takes the old one's place.
      if (templates && isTemplate(from) && node.innerHTML(from) !== node.innerHTML(to)) {
        const content = templateContent.call(from);
        while (node.firstChild(content)) node.removeChild(content, node.firstChild(content));
        const fresh = templateContent.call(to);
        while (node.firstChild(fresh)) node.appendChild(content, node.firstChild(fresh));
      }
      return true;
    },
    onBeforeNodeDiscarded(n) {
      return !isOwn(n);
    },
    onNodeAdded: noteRadio,
    onNodeDiscarded: noteRadio,
  };
}

// The elements of some top-level nodes with an id, the nodes themselves included.
function withIds(nodes) {
  const found = [];
  for (const n of nodes) {
    if (!isElement(n)) continue;
    if (node.hasAttribute(n, 'id')) found.push(n);
    found.push(...node.querySelectorAll(n, '[id]'));
  }
  return found;
}

const hasTemplate = (nodes) =>
  nodes.some((n) => isElement(n) && (isTemplate(n) || node.querySelectorAll(n, 'template').length > 0));

// Whether a live node and a new one are the same node in a new version.
function sameKind(from, to, key) {
  const type = node.nodeType(from);
  if (type !== node.nodeType(to)) return false;
  if (type !== 1) return true;
  return node.nodeName(from) === node.nodeName(to) && node.namespaceURI(from) === node.namespaceURI(to) && key(from) === key(to);
}

// Morphs a run of top-level nodes of the body into the nodes of its new version,
// which stand in place of them: the same nodes at either end are morphed one into
// the other, those between are replaced. Answers the run's new first node, or
// null before touching anything when an element with an id would lose its
// identity (a whole update keeps it).
export function morphRun(body, before, fresh, ahead) {
  // An id keys only when it is the one element of that id before and after:
  // counted in the live document, less the run's old nodes, plus its new ones.
  const inBefore = idCounts(withIds(before));
  const inFresh = idCounts(withIds(fresh));
  const once = new Set();
  for (const id of new Set([...inBefore.keys(), ...inFresh.keys()])) {
    const live = dom.all('#' + dom.cssEscape(id)).length;
    if (live === 1 && live - (inBefore.get(id) ?? 0) + (inFresh.get(id) ?? 0) === 1) once.add(id);
  }
  const options = morphOptions(once, hasTemplate(before) || hasTemplate(fresh));

  let head = 0;
  while (head < before.length && head < fresh.length && sameKind(before[head], fresh[head], options.getNodeKey)) head++;
  let tail = 0;
  while (tail < before.length - head && tail < fresh.length - head &&
    sameKind(before[before.length - 1 - tail], fresh[fresh.length - 1 - tail], options.getNodeKey)) tail++;
  const gone = before.slice(head, before.length - tail);
  const added = fresh.slice(head, fresh.length - tail);
  if ([...withIds(gone), ...withIds(added)].some((el) => once.has(node.getAttribute(el, 'id')))) return null;

  const pair = (from, to) => {
    if (isElement(from)) morphdom(from, to, options);
    else if (from.nodeValue !== to.nodeValue) from.nodeValue = to.nodeValue;
  };
  for (let i = 0; i < head; i++) pair(before[i], fresh[i]);
  for (let i = 0; i < tail; i++) pair(before[before.length - 1 - i], fresh[fresh.length - 1 - i]);
  const at = tail ? before[before.length - tail] : ahead;
  for (const n of gone) {
    noteRadiosIn(n);
    node.removeChild(body, n);
  }
  for (const n of added) {
    node.insertBefore(body, n, at);
    noteRadiosIn(n);
  }
  settleRadios();
  if (head) return before[0];
  return added.length ? added[0] : before[before.length - tail];
}

// Morphs the live document into `parsed`, a document of the new page text.
export function morphDocument(parsed) {
  const once = uniqueIds(dom.all('[id]'), dom.allOf(parsed, '[id]'));
  const templates = dom.all('template').length > 0 || dom.allOf(parsed, 'template').length > 0;
  morphdom(dom.root(), dom.rootOf(parsed), morphOptions(once, templates));
  settleRadios();
}
