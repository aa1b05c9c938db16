// The tab strip, the status line and the menu state: a stand-in until the tabs are built.
import { invoke } from './api.js';
import { S, activeProject, isChanged } from './state.js';

let side = { wanted: () => S.sideShown, hiding() {}, draw() {} };
let lastMenu = '';
export let menuState = null;

export function setSideHooks(hooks) {
  side = hooks;
}

// The side is decided before fn runs and drawn after it.
export function withSide(fn) {
  const before = S.sideShown;
  const wanted = side.wanted();
  if (before && !wanted) side.hiding();
  S.sideShown = wanted;
  fn();
  side.draw(before);
}

export function syncMenu() {
  const project = activeProject();
  menuState = {
    hasTabs: S.tabs.length > 0,
    hasFolder: Boolean(project?.folder),
    dialogOpen: S.dialogOpen,
    anyChanged: S.tabs.some(isChanged),
    typingHelpers: S.prefs.typingHelpers,
    autosave: S.prefs.autosave,
    boxes: false,
    pointable: false,
    sideShown: S.sideShown,
    renamable: Boolean(project) && project.kind !== 'practice',
    undoRename: S.renameUndo,
  };
  const text = JSON.stringify(menuState);
  if (text === lastMenu) return;
  lastMenu = text;
  invoke('set_menu_state', { menuState });
  const save = document.getElementById('btn-save');
  if (save) save.disabled = !menuState.hasTabs;
}

export function nextTabPath(step) {
  const at = S.tabs.findIndex((tab) => tab.path === S.activePath);
  if (at < 0 || S.tabs.length < 2) return null;
  return S.tabs[(at + step + S.tabs.length) % S.tabs.length].path;
}

export function switchTo(_path, _options) {}
export function renderStrip() {}
export function noteDocChange(_tab) {}
