// Explanations and picture previews on hover, for the teaching editor.

export function explanations() {
  return [];
}
