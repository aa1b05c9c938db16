// The page's own dialogs: a stand-in until the dialogs are built.

export function setDialogListener(_fn) {}
