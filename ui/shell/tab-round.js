// The Tab key goes round the window inside the page. WebKitGTK takes the focus
// out of the web view past either end, and Shift+Tab coming back in from there
// can stop on nothing when the last stop is the page's frame.
import { shownStops } from './side-behind.js';

// WebKitGTK names Shift+Tab (the ISO_Left_Tab key) "Unidentified"; its key code still says Tab.
const isTabKey = (e) => e.key === 'Tab' || (e.key === 'Unidentified' && e.keyCode === 9);

function onKeyDown(e) {
  if (e.defaultPrevented || !isTabKey(e) || e.ctrlKey || e.altKey || e.metaKey) return;
  const stops = shownStops();
  if (stops.length === 0) return;
  const at = document.activeElement;
  const nowhere = !at || at === document.body || at === document.documentElement;
  if (e.shiftKey && (nowhere || at === stops[0])) {
    e.preventDefault();
    stops.at(-1).focus();
  } else if (!e.shiftKey && at === stops.at(-1)) {
    e.preventDefault();
    stops[0].focus();
  }
}

export function keepTabRound() {
  document.addEventListener('keydown', onKeyDown);
}
