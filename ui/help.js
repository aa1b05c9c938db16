// The Help panel: a stand-in until Help is built.

export function initHelp(_panel, _hooks) {}
export async function showHome() {}
export async function showGroup(_group) {}
export async function showTopic(_id) {}
export async function showWord(_word) {}
export function refreshTried() {}
export function refreshCanAdd() {}
