// Typing helpers: closing brackets and quotes for every file, and in the
// teaching editor closing tags and completion as well; the closers they put in
// are typed over (closers.js).
import { keymap } from '@codemirror/view';
import { autocompletion, closeBrackets, closeBracketsKeymap, completionKeymap } from '@codemirror/autocomplete';
import { autoCloseTags } from '@codemirror/lang-html';
import { typeOver } from './closers.js';

const teachingHelpers = [
  typeOver,
  autoCloseTags,
  closeBrackets(),
  autocompletion({ icons: false }),
  keymap.of([...closeBracketsKeymap, ...completionKeymap]),
];
const plainHelpers = [typeOver, closeBrackets(), keymap.of(closeBracketsKeymap)];

export function helpersFor(teaching, on) {
  if (!on) return [];
  return teaching ? teachingHelpers : plainHelpers;
}
