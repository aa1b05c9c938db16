// The My page pane: a stand-in until the preview pane is built.
import { previewBase } from './platform.js';

export const state = { projectId: null };

export function urlFor(path, version) {
  const segments = path.replace(/^\/+/, '').split('/').map(encodeURIComponent);
  return `${previewBase}${segments.join('/')}?v=${version}`;
}

export function initPreview(_hooks) {}
export function onKey(_tab) {}
export function onCursor(_tab) {}
export function onSideShown() {}
export function onSideHidden() {}
export function onHelpHidden() {}
export function onWindowFocused() {}
export function setWidth(_width) {}
export function updateHeader() {}
export function postToPage(_msg) {
  return false;
}
export function inSync() {
  return false;
}
export function pageVersion() {
  return 0;
}
export function showingPageTab() {
  return false;
}
export function linkedCss(_tab) {
  return false;
}
export function onTabSwitch(_prev, _next) {}
export function pageTabMoved(_project) {}
export function cssTabClosed(_tab, _project) {}
export function reset() {}
export function reloadAfterMove(_moved) {}
export function onLinkAdded(_pageTab) {}
