// Pointing from page to code and Show the Boxes: a stand-in until pointing is built.

export function initLink(_hooks) {}
export function onDocChange(_tab) {}
export function onCursorMove(_tab) {}
export function onHelpShown() {}
export function togglePoint() {}
export function toggleBoxes() {}
export function pointOn() {
  return false;
}
export function onHelperMessage(_msg) {
  return false;
}
export function onPageReady() {}
export function onPageDone(_kind) {}
export function onPageGone() {}
export function onShowingChanged() {}
export function onPathsMoved(_pathMap) {}
export function onTabSwitch(_prev, _next) {}
export function onAllClosed() {}
export function boxesOn() {
  return false;
}
export function headerHint(_tab, _project) {
  return null;
}
