// The "You are inside" row: a stand-in until the row is built.

export function initInside(_options) {}
export function updateInside() {}
