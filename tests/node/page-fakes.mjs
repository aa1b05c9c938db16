// Just enough of a document and of the native bridge for the page modules' rules.
import { readFileSync } from 'node:fs';

// The configuration get_app_config answers, from the case table the native side shares.
export const appConfig = () => JSON.parse(readFileSync(new URL('../cases/kinds.json', import.meta.url))).appConfig;

class FakeClassList {
  constructor() {
    this.names = new Set();
  }
  add(name) {
    this.names.add(name);
  }
  remove(name) {
    this.names.delete(name);
  }
  contains(name) {
    return this.names.has(name);
  }
  toggle(name, force = !this.names.has(name)) {
    if (force) this.names.add(name);
    else this.names.delete(name);
    return force;
  }
}

class FakeStyle {
  setProperty(name, value) {
    this[name] = value;
  }
}

export class FakeElement {
  constructor(doc, id, tagName = 'DIV') {
    this.doc = doc;
    this.id = id;
    this.tagName = tagName;
    this.hidden = false;
    this.disabled = false;
    this.attributes = new Map();
    this.classList = new FakeClassList();
    this.style = new FakeStyle();
    this.rect = { left: 0, top: 0, width: 0, height: 0 };
    this.children = [];
  }
  setAttribute(name, value) {
    this.attributes.set(name, String(value));
  }
  getAttribute(name) {
    return this.attributes.get(name) ?? null;
  }
  hasAttribute(name) {
    return this.attributes.has(name);
  }
  removeAttribute(name) {
    this.attributes.delete(name);
  }
  get title() {
    return this.getAttribute('title') ?? '';
  }
  set title(value) {
    this.setAttribute('title', value);
  }
  addEventListener() {}
  getBoundingClientRect() {
    return this.rect;
  }
  contains(other) {
    return other === this || this.children.some((c) => c.contains(other));
  }
  closest() {
    return null;
  }
  focus() {
    this.doc.activeElement = this;
  }
  append(child) {
    this.children.push(child);
    if (child.id) this.doc.elements.set(child.id, child);
  }
}

export function fakeDocument(ids) {
  const doc = { elements: new Map(), activeElement: null };
  doc.documentElement = new FakeElement(doc, '', 'HTML');
  doc.documentElement.dataset = {};
  doc.body = new FakeElement(doc, '', 'BODY');
  doc.getElementById = (id) => doc.elements.get(id) ?? null;
  doc.createElement = (tag) => new FakeElement(doc, '', tag.toUpperCase());
  doc.addEventListener = () => {};
  for (const id of ids) doc.elements.set(id, new FakeElement(doc, id));
  return doc;
}

// Records every call; answer(cmd, args) gives the reply (a thrown text rejects).
export function fakeBridge(answer = () => null) {
  const calls = [];
  return {
    calls,
    sent: (cmd) => calls.filter(([c]) => c === cmd).map(([, args]) => args),
    invoke(cmd, args) {
      calls.push([cmd, args]);
      try {
        return Promise.resolve(answer(cmd, args));
      } catch (error) {
        return Promise.reject(error);
      }
    },
    listen() {
      return Promise.resolve(() => {});
    },
  };
}

// An editor document as the lookups see it: compared by content.
export const doc = (text) => ({ text, eq: (other) => other.text === text });
