// Opening, saving and closing flows: a stand-in until the flows are built.

export function initFlows(_hooks) {}
export async function newFlow(_options) {}
export async function openFlow() {}
export async function saveFlow() {
  return false;
}
export async function addFileFlow() {}
export async function saveCopyFlow() {}
export async function closeTabFlow(_path) {}
export async function showProjectFolder() {}
export async function openInSafari() {}
export function noteChangeForAutosave() {}
export function onWindowBlurred() {}
export function onDialogClosed() {}
export async function onCloseRequested() {}
export function droppedFiles(_paths) {}
export async function externalOpens() {}
export async function restoreSession(_session) {
  return false;
}
export function writeSession() {}
export function openPageTab(_projectId, _path) {
  return null;
}
export async function tryIt(_topicId) {}
export function addToCode(_insert) {}
export function canAdd(_lang) {
  return { ok: false, reason: 'Open a page first.' };
}
