// The preview's frame elements: the one shown, and a few pages shown a moment
// ago kept alive out of sight, so showing one again needs no new document.

// Each kept page is a whole document in the web process: a few, the oldest dropped first.
export const KEPT_FRAMES = 3;

const kept = []; // records of kept pages, the most recently put away last

// Frames made and not yet in the page, each with where it goes.
const unplaced = new WeakMap();
// Frames that went into the page with their first address: each load they
// report is of that address until they are pointed again.
const placedWithAddress = new WeakSet();

// A frame like the page shell's own: scripts run in an origin of their own. It
// goes into the page in front of `beside` with its first address (`point`), or
// at once when it is to show the empty state (`blank`).
export function makeFrame(beside, onLoad, { blank = false } = {}) {
  const el = document.createElement('iframe');
  el.setAttribute('sandbox', 'allow-scripts');
  el.title = 'Your page';
  el.addEventListener('load', () => onLoad(el));
  if (blank) beside.before(el);
  else unplaced.set(el, { parent: beside.parentNode, next: beside });
  return el;
}

const underDialog = (parent) => Boolean(parent?.querySelector('iframe[scrolling]'));

// Gives a frame its address. One that has shown nothing yet goes into the page
// with it (again, when it is in already): given its first address in place,
// its blank page would load first, and its navigation would wait behind the
// rendering updates ahead of it; put in with an address, it starts at once.
export function point(el, url) {
  placedWithAddress.delete(el);
  let spot = unplaced.get(el);
  if (!spot && el.isConnected && !el.hasAttribute('src')) {
    spot = { parent: el.parentNode, next: el.nextSibling };
    el.remove();
  }
  if (!spot) {
    el.src = url;
    return;
  }
  unplaced.delete(el);
  // Under an open dialog the frames do not scroll (see the dialog's frame).
  if (underDialog(spot.parent)) el.setAttribute('scrolling', 'no');
  el.src = url;
  spot.parent.insertBefore(el, spot.next);
  placedWithAddress.add(el);
}

// Whether the frame's loads are all of the one address it went in with.
export const loadsItsFirstAddress = (el) => placedWithAddress.has(el);

// The shown frame has the id "preview"; one on its way in loads out of sight.
export function showAs(el, { loading = false } = {}) {
  // Under an open dialog the frames do not scroll (see the dialog's frame).
  if (underDialog(el.parentElement) && !el.hasAttribute('scrolling')) el.setAttribute('scrolling', 'no');
  el.id = 'preview';
  el.classList.remove('frame-kept');
  el.classList.toggle('frame-loading', loading);
  el.removeAttribute('aria-hidden');
  el.removeAttribute('tabindex');
}

// Out of sight and out of reach of the pointer, the keys and assistive tools; its
// size stays the shown frame's, so showing it again lays nothing out afresh.
function hide(el) {
  if (document.activeElement === el) el.blur();
  if (el.id === 'preview') el.removeAttribute('id');
  el.classList.remove('frame-loading');
  el.classList.add('frame-kept');
  el.setAttribute('aria-hidden', 'true');
  el.tabIndex = -1;
  for (const name of ['width', 'height', 'transform', 'transformOrigin', 'margin']) el.style[name] = '';
}

// A frame that is neither shown nor kept goes, out of sight at once and out of
// the document after the next frame: taking a document down is slow, and the
// step that lets it go is about to draw something else.
export function discard(el) {
  unplaced.delete(el);
  hide(el);
  requestAnimationFrame(() => setTimeout(() => el.remove(), 0));
}

// `record.el` stays where it is in the document: moving a frame would load it again.
export function keep(record, { hideNow = true } = {}) {
  if (hideNow) hide(record.el);
  kept.push(record);
  while (kept.length > KEPT_FRAMES) discard(kept.shift().el);
}

export const isKept = (el) => kept.some((record) => record.el === el);

// A frame leaving the sight: hidden when kept, else let go.
export function putOutOfSight(el) {
  if (isKept(el)) hide(el);
  else discard(el);
}

// Takes `record` out of the kept ones; null when it is no longer kept.
export function takeKept(record) {
  const at = kept.indexOf(record);
  return at < 0 ? null : kept.splice(at, 1)[0];
}

export function dropKept(test) {
  for (let i = kept.length - 1; i >= 0; i--) {
    if (!test(kept[i])) continue;
    discard(kept[i].el);
    kept.splice(i, 1);
  }
}

export const keptRecords = () => [...kept];
