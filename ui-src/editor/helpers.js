// Typing helpers: closing brackets and quotes for every file, and in the
// teaching editor closing tags and completion as well.
import { keymap } from '@codemirror/view';
import { autocompletion, closeBrackets, closeBracketsKeymap, completionKeymap } from '@codemirror/autocomplete';
import { autoCloseTags } from '@codemirror/lang-html';

const teachingHelpers = [
  autoCloseTags,
  closeBrackets(),
  autocompletion({ icons: false }),
  keymap.of([...closeBracketsKeymap, ...completionKeymap]),
];
const plainHelpers = [closeBrackets(), keymap.of(closeBracketsKeymap)];

export function helpersFor(teaching, on) {
  if (!on) return [];
  return teaching ? teachingHelpers : plainHelpers;
}
