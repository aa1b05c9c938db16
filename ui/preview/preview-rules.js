// The preview pane's decisions, kept apart so they can be checked without a page.

// Whether the next update may go to the page now.
export function pumpDecision({ sideShown, phase, out, onPage, hold, bigWait, loadWanted }) {
  return sideShown && phase === 'live' && out === null && onPage && !hold && !bigWait && !loadWanted;
}

// Whether a half-typed tag holds the page back; `unfinished` is asked only when it matters.
export function holdWanted({ isPage, spent, unfinished }) {
  return isPage && !spent && unfinished();
}

// A "<" just typed with nothing but blanks after it on its line: the start of a
// tag whose name is still to come, held back like one already named, so the
// page never shows the "<" as text for a moment. A "<" before more text on the
// line (as in 3 < 4) is not held.
export function tagJustBegun(text, pos) {
  if (pos < 1 || text[pos - 1] !== '<') return false;
  const end = text.indexOf('\n', pos);
  return /^[ \t\r]*$/.test(text.slice(pos, end < 0 ? text.length : end));
}

// How long an update may go unanswered before a full load replaces it: the base
// wait, plus the page's own times (its last update, its load) three times over,
// so a big page on a slow machine is waited for rather than reloaded at every key.
export const WATCHDOG_MS = 1000;
export const WATCHDOG_GRACE_MS = 100;
export const WATCHDOG_PER_PAGE_MS = 3;

export function watchdogMs({ lastMs, loadMs }) {
  const own = Math.max(Number(lastMs) || 0, Number(loadMs) || 0, 0);
  return WATCHDOG_MS + WATCHDOG_GRACE_MS + WATCHDOG_PER_PAGE_MS * own;
}
