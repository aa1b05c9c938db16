// What holds the cursor: tags, CSS rules and code paths.
import { EditorSelection } from '@codemirror/state';
import { EditorView } from '@codemirror/view';
import { language } from '@codemirror/language';

export function insidePath(state) {
  const kind = state.facet(language)?.name === 'css' ? 'no-rule' : 'no-tag';
  return { kind, items: [], key: `${kind}[]` };
}

export function codePath() {
  return null;
}

export function cssRuleAt() {
  return null;
}

export function selectRange(view, from, to) {
  const len = view.state.doc.length;
  const a = Math.max(0, Math.min(from, len));
  const b = Math.max(0, Math.min(to, len));
  view.dispatch({
    selection: EditorSelection.range(a, b),
    effects: EditorView.scrollIntoView(a, { y: 'nearest', yMargin: 48 }),
  });
  view.focus();
}
