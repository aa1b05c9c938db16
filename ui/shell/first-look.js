// How the window looks in its first frame: the Welcome screen, or blank panels
// standing in for a session that comes back once the rest of the page is in.
import { baseName, kindOrCode } from './state.js';

export function isTestRun(flags) {
  return flags.selfTest != null || Boolean(flags.smokeTest) || Boolean(flags.speedCheck);
}

// Whether a restored session comes back with the side hidden: one blank panel.
export function restoresWithSideHidden(session, flags) {
  if (!isTestRun(flags) && session.side === 'hidden') return true;
  if (!isTestRun(flags) && session.side === 'shown') return false;
  const kind = kindOrCode(baseName(session.active ?? session.tabs[0]));
  return !kind.isPage && kind.previewMode !== 'swap';
}

export function restoring(prefs) {
  return Array.isArray(prefs.session?.tabs) && prefs.session.tabs.length > 0;
}

export function drawFirstLook(doc, prefs, flags) {
  if (!restoring(prefs)) return;
  const $ = (id) => doc.getElementById(id);
  if ($('main')) $('main').hidden = true;
  if ($('blank-panels')) $('blank-panels').hidden = false;
  $('blank-panels')?.classList.toggle('one', restoresWithSideHidden(prefs.session, flags));
}
