// Folding and Tidy, on CodeMirror's folding and indentation.
import { codeFolding, foldCode, foldGutter, indentRange, ensureSyntaxTree, unfoldAll, unfoldCode } from '@codemirror/language';

export const TIDY_PARSE_MS = 1000;

// The shared folding of every state: the gutter marks and folding itself.
export const foldingPart = [codeFolding(), foldGutter()];

// Stream languages have no block tree; they fold by brackets and indentation.
export const legacyFold = [];

export const foldHere = (view) => foldCode(view);
export const unfoldHere = (view) => unfoldCode(view);
export const unfoldEverything = (view) => unfoldAll(view);

// The re-indent changes of the selected lines (or the whole text), or null.
export function tidyChanges(state) {
  if (!ensureSyntaxTree(state, state.doc.length, TIDY_PARSE_MS)) return null;
  const sel = state.selection.main;
  let from = 0;
  let to = state.doc.length;
  if (!sel.empty) {
    from = state.doc.lineAt(sel.from).from;
    const last = state.doc.lineAt(sel.to);
    to = last.from === sel.to && sel.to > sel.from ? Math.max(from, sel.to - 1) : last.to;
  }
  const list = [];
  indentRange(state, from, to).iterChanges((fromA, toA, _fromB, _toB, inserted) => {
    list.push({ from: fromA, to: toA, insert: inserted.toString() });
  });
  return list.length ? list : null;
}

export function tidy(view) {
  const changes = tidyChanges(view.state);
  if (changes) view.dispatch({ changes, userEvent: 'input.indent' });
}
