// Change Name: a stand-in until renaming is built.

export function initRename() {}
export function renameFlow(_path) {
  return false;
}
export async function undoRename() {
  return false;
}
export function cancelRename() {}
export function noteUserEdit(_tab) {}
export function closedByPointer(_event) {
  return false;
}
export function clickOpens(_path) {
  return false;
}
