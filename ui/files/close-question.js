// Which question closing one tab asks, once a silent save had its chance.

// 'save' (whole: the file would leave an unsaved project), 'take-out' or 'none'.
export function closeQuestion({ changed, hasFolder, otherTabs }) {
  const leavesUnsaved = !hasFolder && otherTabs > 0;
  if (changed) return { ask: 'save', whole: leavesUnsaved };
  if (leavesUnsaved) return { ask: 'take-out', whole: false };
  return { ask: 'none', whole: false };
}
