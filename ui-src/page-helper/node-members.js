// The members of page nodes that the page helper and the morphing library read,
// by the prototype that holds them and by kind. The build reads this table too.
export const NODE_GETTERS = [
  'parentNode', 'parentElement', 'firstChild', 'lastChild', 'nextSibling', 'previousSibling', 'childNodes',
  'nodeType', 'nodeName', 'isConnected', 'ownerDocument', 'textContent',
];
export const NODE_METHODS = [
  'appendChild', 'insertBefore', 'removeChild', 'replaceChild', 'isSameNode', 'isEqualNode', 'cloneNode', 'contains',
];
export const ELEMENT_GETTERS = [
  'attributes', 'children', 'outerHTML', 'innerHTML',
];
export const ELEMENT_METHODS = [
  'getAttribute', 'getAttributeNS', 'getAttributeNode', 'getAttributeNodeNS', 'hasAttribute', 'hasAttributeNS', 'setAttribute', 'setAttributeNS',
  'setAttributeNode', 'setAttributeNodeNS', 'removeAttribute', 'removeAttributeNS', 'removeAttributeNode',
  'getBoundingClientRect',
  'closest', 'matches', 'scrollIntoView', 'replaceWith', 'remove', 'querySelectorAll',
];
// Held by elements and by attributes alike.
export const NAMED_GETTERS = ['localName', 'namespaceURI', 'prefix'];
// Members of node objects that no page node has (a virtual node's): reading one
// from a page node must never find a form field of that name.
export const ABSENT = ['actualize'];
