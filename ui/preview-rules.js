// The preview pane's two decisions, kept apart so they can be checked without a page.

// Whether the next update may go to the page now.
export function pumpDecision({ sideShown, phase, out, onPage, hold, bigWait, loadWanted }) {
  return sideShown && phase === 'live' && out === null && onPage && !hold && !bigWait && !loadWanted;
}

// Whether a half-typed tag holds the page back; `unfinished` is asked only when it matters.
export function holdWanted({ isPage, spent, unfinished }) {
  return isPage && !spent && unfinished();
}
