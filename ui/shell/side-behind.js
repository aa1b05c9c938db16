// The side's panel behind the other one (Help behind My page, or My page behind
// Help) stays laid out and is only clipped away, so the Tab key could still reach
// its controls: the focus goes on past it, the way it came, and assistive tools
// are told to skip it.

const STOPS = 'a[href], button, input, select, textarea, iframe, [tabindex], [contenteditable="true"]';

let behindNow = () => null;

// Each switch of the side names the panel behind, or null.
export function markBehind(panels, behind) {
  for (const panel of panels) {
    if (!panel) continue;
    if (panel === behind) panel.setAttribute('aria-hidden', 'true');
    else if (panel.hasAttribute('aria-hidden')) panel.removeAttribute('aria-hidden');
  }
}

// Places the Tab key stops at, in the page's order, outside `skip` when given.
function stopsOutside(skip = null) {
  return [...document.querySelectorAll(STOPS)].filter(
    (el) =>
      !skip?.contains(el) &&
      !el.disabled &&
      el.tabIndex >= 0 &&
      !el.closest('[aria-hidden="true"], .editor-box[hidden]') &&
      el.getClientRects().length > 0,
  );
}

// Moves the focus to the first stop past `skip`, backwards or on, going round
// the window's ends; with no stop left the focus leaves.
export function focusPast(skip, backwards) {
  const stops = stopsOutside(skip);
  const after = stops.filter((el) => skip.compareDocumentPosition(el) & Node.DOCUMENT_POSITION_FOLLOWING);
  const before = stops.filter((el) => skip.compareDocumentPosition(el) & Node.DOCUMENT_POSITION_PRECEDING);
  const next = backwards ? (before.at(-1) ?? stops.at(-1)) : (after[0] ?? stops[0]);
  if (next) next.focus();
  else document.activeElement?.blur?.();
}

// The Tab key's stops the learner can see, in the page's order.
export function shownStops() {
  return stopsOutside(behindNow());
}

function onFocusIn(e) {
  const behind = behindNow();
  if (!behind || !(e.target instanceof Node) || !behind.contains(e.target)) return;
  const from = e.relatedTarget instanceof Node ? e.relatedTarget : null;
  focusPast(behind, Boolean(from && behind.compareDocumentPosition(from) & Node.DOCUMENT_POSITION_FOLLOWING));
}

// `find` answers the panel behind right now.
export function guardBehind(root, find) {
  behindNow = find;
  root?.addEventListener('focusin', onFocusIn);
}
