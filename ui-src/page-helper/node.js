// Members of page nodes, read through the prototypes as they were before the
// page's markup existed: a form gives each named field a property of that name
// (<input name="parentElement">), which hides the form's own members. Each member
// has its own small function, so the engine can inline the call on hot paths.
const N = Node.prototype;
const E = Element.prototype;
const A = Attr.prototype;

function getterOf(proto, name) {
  const found = Object.getOwnPropertyDescriptor(proto, name)?.get;
  if (!found) throw new Error('no getter ' + name);
  return found;
}

function methodOf(proto, name) {
  const found = Object.getOwnPropertyDescriptor(proto, name)?.value;
  if (typeof found !== 'function') throw new Error('no method ' + name);
  return found;
}

const parentNode = getterOf(N, 'parentNode');
const parentElement = getterOf(N, 'parentElement');
const firstChild = getterOf(N, 'firstChild');
const lastChild = getterOf(N, 'lastChild');
const nextSibling = getterOf(N, 'nextSibling');
const previousSibling = getterOf(N, 'previousSibling');
const childNodes = getterOf(N, 'childNodes');
const nodeType = getterOf(N, 'nodeType');
const nodeName = getterOf(N, 'nodeName');
const isConnected = getterOf(N, 'isConnected');
const ownerDocument = getterOf(N, 'ownerDocument');
const textContent = getterOf(N, 'textContent');
const appendChild = methodOf(N, 'appendChild');
const insertBefore = methodOf(N, 'insertBefore');
const removeChild = methodOf(N, 'removeChild');
const replaceChild = methodOf(N, 'replaceChild');
const isSameNode = methodOf(N, 'isSameNode');
const isEqualNode = methodOf(N, 'isEqualNode');
const cloneNode = methodOf(N, 'cloneNode');
const contains = methodOf(N, 'contains');
const attributes = getterOf(E, 'attributes');
const children = getterOf(E, 'children');
const outerHTML = getterOf(E, 'outerHTML');
const innerHTML = getterOf(E, 'innerHTML');
const getAttribute = methodOf(E, 'getAttribute');
const getAttributeNS = methodOf(E, 'getAttributeNS');
const getAttributeNode = methodOf(E, 'getAttributeNode');
const getAttributeNodeNS = methodOf(E, 'getAttributeNodeNS');
const hasAttribute = methodOf(E, 'hasAttribute');
const hasAttributeNS = methodOf(E, 'hasAttributeNS');
const setAttribute = methodOf(E, 'setAttribute');
const setAttributeNS = methodOf(E, 'setAttributeNS');
const setAttributeNode = methodOf(E, 'setAttributeNode');
const setAttributeNodeNS = methodOf(E, 'setAttributeNodeNS');
const removeAttribute = methodOf(E, 'removeAttribute');
const removeAttributeNS = methodOf(E, 'removeAttributeNS');
const removeAttributeNode = methodOf(E, 'removeAttributeNode');
const getBoundingClientRect = methodOf(E, 'getBoundingClientRect');
const closest = methodOf(E, 'closest');
const matches = methodOf(E, 'matches');
const scrollIntoView = methodOf(E, 'scrollIntoView');
const replaceWith = methodOf(E, 'replaceWith');
const remove = methodOf(E, 'remove');
const querySelectorAll = methodOf(E, 'querySelectorAll');
const localNameOfElement = getterOf(E, 'localName');
const localNameOfAttr = getterOf(A, 'localName');
const namespaceOfElement = getterOf(E, 'namespaceURI');
const namespaceOfAttr = getterOf(A, 'namespaceURI');
const prefixOfElement = getterOf(E, 'prefix');
const prefixOfAttr = getterOf(A, 'prefix');
const click = methodOf(HTMLElement.prototype, 'click');

// The names here are the members of node-members.js, which the build reads.
export const node = {
  parentNode: (n) => parentNode.call(n),
  parentElement: (n) => parentElement.call(n),
  firstChild: (n) => firstChild.call(n),
  lastChild: (n) => lastChild.call(n),
  nextSibling: (n) => nextSibling.call(n),
  previousSibling: (n) => previousSibling.call(n),
  childNodes: (n) => childNodes.call(n),
  nodeType: (n) => nodeType.call(n),
  nodeName: (n) => nodeName.call(n),
  isConnected: (n) => isConnected.call(n),
  ownerDocument: (n) => ownerDocument.call(n),
  textContent: (n) => textContent.call(n),
  appendChild: (n, child) => appendChild.call(n, child),
  insertBefore: (n, child, before) => insertBefore.call(n, child, before),
  removeChild: (n, child) => removeChild.call(n, child),
  replaceChild: (n, child, old) => replaceChild.call(n, child, old),
  isSameNode: (n, other) => isSameNode.call(n, other),
  isEqualNode: (n, other) => isEqualNode.call(n, other),
  cloneNode: (n, deep) => cloneNode.call(n, deep),
  contains: (n, other) => contains.call(n, other),
  attributes: (el) => attributes.call(el),
  children: (el) => children.call(el),
  outerHTML: (el) => outerHTML.call(el),
  innerHTML: (el) => innerHTML.call(el),
  getAttribute: (el, name) => getAttribute.call(el, name),
  getAttributeNS: (el, ns, name) => getAttributeNS.call(el, ns, name),
  getAttributeNode: (el, name) => getAttributeNode.call(el, name),
  getAttributeNodeNS: (el, ns, name) => getAttributeNodeNS.call(el, ns, name),
  hasAttribute: (el, name) => hasAttribute.call(el, name),
  hasAttributeNS: (el, ns, name) => hasAttributeNS.call(el, ns, name),
  setAttribute: (el, name, value) => setAttribute.call(el, name, value),
  setAttributeNS: (el, ns, name, value) => setAttributeNS.call(el, ns, name, value),
  setAttributeNode: (el, attr) => setAttributeNode.call(el, attr),
  setAttributeNodeNS: (el, attr) => setAttributeNodeNS.call(el, attr),
  removeAttribute: (el, name) => removeAttribute.call(el, name),
  removeAttributeNS: (el, ns, name) => removeAttributeNS.call(el, ns, name),
  removeAttributeNode: (el, attr) => removeAttributeNode.call(el, attr),
  getBoundingClientRect: (el) => getBoundingClientRect.call(el),
  closest: (el, selector) => closest.call(el, selector),
  matches: (el, selector) => matches.call(el, selector),
  scrollIntoView: (el, options) => (options === undefined ? scrollIntoView.call(el) : scrollIntoView.call(el, options)),
  replaceWith: (el, other) => replaceWith.call(el, other),
  remove: (el) => remove.call(el),
  querySelectorAll: (el, selector) => querySelectorAll.call(el, selector),
  // Held by elements and by attributes alike.
  localName: (n) => (n instanceof Attr ? localNameOfAttr : localNameOfElement).call(n),
  namespaceURI: (n) => (n instanceof Attr ? namespaceOfAttr : namespaceOfElement).call(n),
  prefix: (n) => (n instanceof Attr ? prefixOfAttr : prefixOfElement).call(n),
  // A virtual node's member, which no page node has.
  actualize: () => undefined,
  // Whether a node's own kind has the method, whatever its named fields say.
  hasMethod: (n, name) => n != null && name in Object.getPrototypeOf(n),
  click: (el) => click.call(el),
};

export const isElement = (n) => nodeType.call(n) === 1;
