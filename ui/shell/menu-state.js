// The menu report the native side greys its choices by, sent only when it changes.
import { invoke } from './api.js';
import { S, activeProject, isChanged } from './state.js';

let lastSent = '';

// The keys in this order: the report is compared as JSON text.
export function menuStateOf({ boxes, pointable }) {
  const project = activeProject();
  return {
    hasTabs: S.tabs.length > 0,
    hasFolder: Boolean(project?.folder),
    dialogOpen: S.dialogOpen,
    anyChanged: S.tabs.some(isChanged),
    typingHelpers: S.prefs?.typingHelpers ?? true,
    autosave: S.prefs?.autosave ?? false,
    boxes,
    pointable,
    sideShown: S.sideShown,
    renamable: Boolean(project) && project.kind !== 'practice',
    undoRename: S.renameUndo,
  };
}

// False when the native side has this report already.
export function sendMenuState(menuState) {
  const text = JSON.stringify(menuState);
  if (text === lastSent) return false;
  lastSent = text;
  invoke('set_menu_state', { menuState });
  return true;
}
