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
