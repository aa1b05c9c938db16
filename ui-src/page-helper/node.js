// Members of page nodes, read through the prototypes as they were before the
// page's markup existed: a form gives each named field a property of that name
// (<input name="parentElement">), which hides the form's own members.
import {
  ABSENT,
  ELEMENT_GETTERS,
  ELEMENT_METHODS,
  NAMED_GETTERS,
  NODE_GETTERS,
  NODE_METHODS,
} from './node-members.js';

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

// fn(self, ...args) for a function that takes `this`: the very arguments reach it.
const uncurry = (fn) => Function.prototype.call.bind(fn);

export const node = {};
for (const name of NODE_GETTERS) node[name] = uncurry(getterOf(Node.prototype, name));
for (const name of NODE_METHODS) node[name] = uncurry(methodOf(Node.prototype, name));
for (const name of ELEMENT_GETTERS) node[name] = uncurry(getterOf(Element.prototype, name));
for (const name of ELEMENT_METHODS) node[name] = uncurry(methodOf(Element.prototype, name));
for (const name of NAMED_GETTERS) {
  const ofElement = uncurry(getterOf(Element.prototype, name));
  const ofAttr = uncurry(getterOf(Attr.prototype, name));
  node[name] = (n) => (n instanceof Attr ? ofAttr(n) : ofElement(n));
}
for (const name of ABSENT) node[name] = () => undefined;
// Whether a node's own kind has the method, whatever its named fields say.
node.hasMethod = (n, name) => n != null && name in Object.getPrototypeOf(n);
node.click = uncurry(methodOf(HTMLElement.prototype, 'click'));

export const isElement = (n) => node.nodeType(n) === 1;
