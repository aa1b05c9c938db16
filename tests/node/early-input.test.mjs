// What comes in while the rest of the page loads after the first frame: every
// native event, click and page key reaches its handler once the page can act
// on it, in the order it came, and later ones go straight through.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { NATIVE_EVENTS, holdInput } from '../../ui/shell/early-input.js';

globalThis.KeyboardEvent ??= class KeyboardEvent extends Event {
  constructor(type, init = {}) {
    super(type, init);
    for (const field of ['key', 'code', 'ctrlKey', 'shiftKey', 'altKey', 'metaKey', 'repeat']) this[field] = init[field];
  }
};

function keyEvent(key, mods = {}) {
  const e = new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true, ...mods });
  return e;
}

// A page: the bridge's listeners, and one button in the document that logs its clicks.
function fakePage() {
  const listeners = new Map();
  const log = [];
  const doc = new EventTarget();
  const button = new EventTarget();
  button.click = () => log.push('click w-new');
  // The icon drawn on the button: no click() of its own.
  const icon = { parentElement: button };
  // The capture listener on the document sees the button's event first, as in a page.
  const press = (target = button) => {
    const e = new Event('click', { cancelable: true });
    Object.defineProperty(e, 'target', { value: target });
    doc.dispatchEvent(e);
    if (!e.defaultPrevented) button.click();
    return e;
  };
  doc.addEventListener('keydown', (e) => log.push(`key ${e.ctrlKey ? 'Ctrl+' : ''}${e.key}`));
  return {
    log,
    doc,
    press,
    icon,
    listen: (name, fn) => listeners.set(name, fn),
    emit: (name, payload) => listeners.get(name)?.(payload),
    key: (e) => doc.dispatchEvent(e),
  };
}

const handlersInto = (log) =>
  Object.fromEntries(NATIVE_EVENTS.map((name) => [name, (payload) => log.push(payload === undefined ? name : `${name} ${payload}`)]));

test('what came before the page could act is handed on in order once it can, nothing dropped', () => {
  const page = fakePage();
  const release = holdInput({ listen: page.listen, doc: page.doc, preventNow: (e) => e.ctrlKey && e.key === 'r' });
  page.emit('open-requested');
  page.emit('menu', 'open');
  const click = page.press();
  page.press(page.icon);
  const tab = keyEvent('Tab');
  page.key(tab);
  page.key(keyEvent('=', { ctrlKey: true }));
  const reload = keyEvent('r', { ctrlKey: true });
  page.key(reload);
  page.emit('files-dropped', '/a/b.html');
  page.emit('close-requested');

  // Held, not acted on: the click does not reach the button yet, the browser's own key never acts.
  assert.equal(click.defaultPrevented, true);
  assert.equal(reload.defaultPrevented, true);
  assert.equal(tab.defaultPrevented, false);
  assert.deepEqual(page.log, ['key Tab', 'key Ctrl+=', 'key Ctrl+r']);

  page.log.length = 0;
  release(handlersInto(page.log));
  assert.deepEqual(page.log, [
    'open-requested',
    'menu open',
    'click w-new',
    'click w-new',
    'key Ctrl+=',
    'key Ctrl+r',
    'files-dropped /a/b.html',
    'close-requested',
  ]);

  // Afterwards each goes straight to its handler, and clicks and keys to the page.
  page.log.length = 0;
  page.emit('menu', 'save');
  const later = page.press();
  page.key(keyEvent('=', { ctrlKey: true }));
  assert.equal(later.defaultPrevented, false);
  assert.deepEqual(page.log, ['menu save', 'click w-new', 'key Ctrl+=']);
});

test('released twice, nothing is handed on twice', () => {
  const page = fakePage();
  const release = holdInput({ listen: page.listen, doc: page.doc });
  page.emit('menu', 'new');
  release(handlersInto(page.log));
  release(handlersInto(page.log));
  assert.deepEqual(page.log, ['menu new']);
});
