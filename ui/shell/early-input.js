// Holds what the native side and the learner send while the rest of the page
// loads after the first frame, and hands each on, in the order it came, once
// the page can act on it: no menu choice, key, click or open request is lost.
export const NATIVE_EVENTS = [
  'menu',
  'close-requested',
  'window-focused',
  'window-blurred',
  'drag-state',
  'files-dropped',
  'open-requested',
];

// Keys the page's own rules act on (command keys and Escape); the others
// have already taken their default (Tab moving the focus) and are not repeated.
const pageKey = (e) => e.ctrlKey || e.metaKey || e.key === 'Escape';

// An icon's drawing (SVG) has no click() of its own: the click goes to the
// nearest element round it that has, the button it draws on.
function clickAgain(target) {
  for (let el = target; el; el = el.parentElement) {
    if (typeof el.click === 'function') {
      el.click();
      return;
    }
  }
}

const KEY_FIELDS = ['key', 'code', 'ctrlKey', 'shiftKey', 'altKey', 'metaKey', 'repeat'];

// listen: the bridge's listen. doc: the document whose clicks and keys are held.
// preventNow(e): keys whose default must never happen (a browser's own keys).
export function holdInput({ listen, doc, preventNow = () => false }) {
  const held = [];
  let handlers = null;
  for (const name of NATIVE_EVENTS) {
    listen(name, (payload) => {
      if (handlers) handlers[name]?.(payload);
      else held.push({ name, payload });
    });
  }
  const onClick = (e) => {
    if (handlers) return;
    e.preventDefault();
    e.stopImmediatePropagation();
    held.push({ click: e.target });
  };
  const onKey = (e) => {
    if (handlers) return;
    if (preventNow(e)) e.preventDefault();
    if (!pageKey(e)) return;
    const init = { bubbles: true, cancelable: true };
    for (const field of KEY_FIELDS) init[field] = e[field];
    held.push({ key: init, target: e.target });
  };
  doc.addEventListener('click', onClick, true);
  doc.addEventListener('keydown', onKey, true);

  // From here on each event goes straight to its handler; the held ones first.
  return function release(nativeHandlers) {
    if (handlers) return;
    doc.removeEventListener('click', onClick, true);
    doc.removeEventListener('keydown', onKey, true);
    handlers = nativeHandlers;
    for (const item of held.splice(0)) {
      if (item.click) clickAgain(item.click);
      else if (item.key) item.target.dispatchEvent(new KeyboardEvent('keydown', item.key));
      else handlers[item.name]?.(item.payload);
    }
  };
}
