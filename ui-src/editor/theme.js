// The editor's look, in the page's own colour and size variables.
import { EditorView } from '@codemirror/view';

export const theme = EditorView.theme({
  '&': { height: '100%', background: 'var(--panel)', color: 'var(--c-text)', fontSize: 'var(--code-size)' },
  '&.cm-focused': { outline: 'none' },
  '.cm-scroller': { fontFamily: 'var(--font-code)', lineHeight: 'var(--code-lh)', overflow: 'auto', paddingTop: '8px' },
  '.cm-content': { caretColor: 'var(--brand)', padding: '0 12px 24px 0' },
  // Wrapped lines take the width left beside the gutters whatever their length,
  // so the layout need not first measure every line's unwrapped width.
  '.cm-content.cm-lineWrapping': { flexBasis: '0', minWidth: '0' },
  '.cm-line': { padding: '0' },
  '.cm-gutters': { background: 'var(--panel)', color: 'var(--num)', border: 'none' },
  '.cm-lineNumbers .cm-gutterElement': {
    width: '54px', boxSizing: 'border-box', paddingRight: '16px', textAlign: 'right',
  },
  '.cm-activeLine, .cm-activeLineGutter': { background: 'var(--active)' },
  '&.has-selection .cm-activeLine, &.has-selection .cm-activeLineGutter': { background: 'transparent' },
  '.cm-searchMatch': { background: 'var(--find)', borderRadius: '3px' },
  '.cm-searchMatch-selected': { background: 'var(--find-now)' },
  '.cm-cursor, .cm-dropCursor': { borderLeft: '2px solid var(--brand)' },
  '&.cm-focused > .cm-scroller > .cm-selectionLayer .cm-selectionBackground, .cm-selectionBackground, .cm-content ::selection': {
    background: 'var(--selection)',
  },
  '.cm-panels': { background: 'var(--strip)', color: 'var(--ink)', fontFamily: 'var(--font-ui)', fontSize: '14px' },
  '.cm-panels.cm-panels-top': { borderBottom: '1px solid var(--line)' },
  '.cm-panels input, .cm-panels button': { fontFamily: 'var(--font-ui)', fontSize: '14px' },
  '.cm-tooltip': {
    background: 'var(--panel)', color: 'var(--ink)', border: '1px solid var(--line)', borderRadius: '8px',
    fontFamily: 'var(--font-code)',
  },
  '.cm-tooltip-autocomplete ul li[aria-selected]': { background: 'var(--active)', color: 'var(--ink)' },
  '& .cm-matchingBracket, &.cm-focused .cm-matchingBracket': {
    background: 'var(--pair)', color: 'inherit', borderRadius: '3px', boxShadow: 'inset 0 0 0 1px var(--pair-line)',
  },
  '& .cm-nonmatchingBracket, &.cm-focused .cm-nonmatchingBracket': { background: 'none' },
});
