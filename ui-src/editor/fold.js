// Folding with pills and a section band, and Tidy, on CodeMirror's folding and indentation.
import { EditorState, RangeSetBuilder, StateEffect, StateField } from '@codemirror/state';
import { Decoration, EditorView, ViewPlugin } from '@codemirror/view';
import {
  codeFolding, ensureSyntaxTree, foldEffect, foldGutter, foldService, foldState, foldable, foldedRanges,
  indentRange, matchBrackets, syntaxTree, unfoldAll, unfoldCode, unfoldEffect,
} from '@codemirror/language';
import { mistakeOf } from './hints.js';
import { cssRuleIn } from './crumbs.js';

export const TIDY_PARSE_MS = 1000;
export const FOLD_SCAN_LINES = 10000;
const BAND_FOLD_DEPTH = 64;

export const foldedText = (n) => (n === 1 ? '1 line folded' : `${n} lines folded`);

const icon = (name) => `<svg class="icon s14" aria-hidden="true"><use href="#i-${name}"></use></svg>`;

export function linesFolded(state, range) {
  return Math.max(1, state.doc.lineAt(range.to).number - state.doc.lineAt(range.from).number - 1);
}

// A fold hides a mistake when they overlap or the mistake's line end (where its hint box sits) is inside.
export function foldHidesMistake(state, range) {
  const mistake = mistakeOf(state);
  if (!mistake) return false;
  if (mistake.from < range.to && mistake.to > range.from) return true;
  const end = state.doc.lineAt(Math.min(mistake.to, state.doc.length)).to;
  return end > range.from && end < range.to;
}

// ---- Pills ----

function pillFor(view, onclick) {
  const pill = document.createElement('span');
  pill.className = 'fold-pill';
  pill.title = 'Unfold this part';
  pill.onclick = onclick;
  return pill;
}

function measurePills(view) {
  const ranges = [];
  foldedRanges(view.state).between(0, view.state.doc.length, (from, to) => { ranges.push({ from, to }); });
  for (const pill of view.contentDOM.querySelectorAll('.fold-pill')) {
    let pos;
    try {
      pos = view.posAtDOM(pill);
    } catch {
      continue;
    }
    const range = ranges.find((r) => r.from === pos) ?? ranges.find((r) => r.from <= pos && r.to >= pos);
    if (!range) continue;
    const n = linesFolded(view.state, range);
    const oops = foldHidesMistake(view.state, range);
    const key = `${n}:${oops}`;
    if (pill.dataset.drawn === key) continue;
    pill.dataset.drawn = key;
    pill.classList.toggle('oops', oops);
    pill.title = oops ? 'Something is wrong in here. Click to see it.' : 'Unfold this part';
    pill.innerHTML = (oops ? icon('oops-bold') : '') + foldedText(n);
  }
}

const pillPlugin = ViewPlugin.fromClass(class {
  constructor(view) {
    this.measure = { read: () => null, write: () => measurePills(view) };
    view.requestMeasure(this.measure);
  }

  update(update) {
    const folds = foldedRanges(update.state);
    if (folds.size === 0 && foldedRanges(update.startState).size === 0) return;
    if (update.docChanged || update.viewportChanged || folds !== foldedRanges(update.startState)
      || mistakeOf(update.state) !== mistakeOf(update.startState)) update.view.requestMeasure(this.measure);
  }
});

// ---- Section band ----

const setBandHover = StateEffect.define();

// The start of the gutter line under the pointer when it has a fold mark, mapped through changes.
const bandHover = StateField.define({
  create: () => null,
  update(value, tr) {
    for (const effect of tr.effects) if (effect.is(setBandHover)) return effect.value;
    return value === null || !tr.docChanged ? value : tr.changes.mapPos(value);
  },
});

const BLOCK_NODES = new Set(['Element', 'RuleSet', 'MediaStatement', 'SupportsStatement', 'KeyframesStatement',
  'ScopeStatement', 'AtRule']);

// The syntax node a fold belongs to: the whole element, rule with its selector, or keyframe from its selector.
function widenFold(state, range) {
  for (let node = syntaxTree(state).resolveInner(range.from, -1); node; node = node.parent) {
    if (node.from > range.from || node.to < range.to) continue;
    if (node.name === 'Block' && node.parent?.name === 'KeyframeList') {
      let first = node;
      for (let c = node.prevSibling; c && c.name === 'KeyframeSelector'; c = c.prevSibling) first = c;
      return { from: first.from, to: node.to };
    }
    if (BLOCK_NODES.has(node.name)) return { from: node.from, to: node.to };
  }
  return range;
}

function foldAtLine(state, line) {
  let found = null;
  foldedRanges(state).between(line.from, line.to, (from, to) => {
    if (!found || from < found.from) found = { from, to };
  });
  return found ?? foldable(state, line.from, line.to);
}

function tagBlockAt(state, pos) {
  for (const side of [-1, 1]) {
    const node = syntaxTree(state).resolveInner(pos, side);
    if (node.name !== 'TagName' || pos < node.from || pos > node.to) continue;
    const tag = node.parent;
    if (!tag) continue;
    if (tag.name === 'SelfClosingTag' || tag.name === 'OpenTag' || tag.name === 'CloseTag') {
      const el = tag.parent;
      if (el?.name === 'Element') return { from: el.from, to: el.to };
    }
  }
  return null;
}

// Whether pos sits in CSS, by the tree parsed so far.
function inStyles(tree, pos) {
  for (let node = tree.resolveInner(pos, -1); node; node = node.parent) if (node.name === 'StyleSheet') return true;
  return false;
}

export function bandBlock(state) {
  const hover = state.field(bandHover, false);
  if (hover != null) {
    const fold = foldAtLine(state, state.doc.lineAt(hover));
    if (fold) return widenFold(state, fold);
  }
  const sel = state.selection.main;
  if (!sel.empty) return null;
  let block = tagBlockAt(state, sel.head);
  if (!block) {
    const tree = syntaxTree(state);
    const rule = inStyles(tree, sel.head) ? cssRuleIn(state, tree, sel.head) : null;
    if (rule && sel.head >= rule.selFrom && sel.head <= rule.selTo) block = { from: rule.from, to: rule.to };
  }
  if (!block || state.doc.lineAt(block.from).number === state.doc.lineAt(block.to).number) return null;
  return block;
}

const band = Decoration.line({ class: 'cm-band' });
const bandFirst = Decoration.line({ class: 'cm-band cm-band-first' });
const bandLast = Decoration.line({ class: 'cm-band cm-band-last' });
const bandBoth = Decoration.line({ class: 'cm-band cm-band-first cm-band-last' });

function bandDecorations(view) {
  const builder = new RangeSetBuilder();
  const { state } = view;
  const block = bandBlock(state);
  if (!block) return builder.finish();
  const doc = state.doc;
  const first = doc.lineAt(block.from).number;
  let lastLine = doc.lineAt(block.to);
  if (lastLine.from === block.to && lastLine.number > first) lastLine = doc.line(lastLine.number - 1);
  const last = lastLine.number;
  if (last <= first) return builder.finish();
  const folds = [];
  foldedRanges(state).between(doc.line(first).from, lastLine.to, (from, to) => { folds.push({ from, to }); });
  const hidden = (pos) => folds.some((f) => pos > f.from && pos <= f.to);
  // The line that shows the block's last line: the line where the fold hiding it starts.
  let shownLast = lastLine.from;
  for (let depth = 0; depth < BAND_FOLD_DEPTH; depth++) {
    const fold = folds.find((f) => shownLast > f.from && shownLast <= f.to);
    if (!fold) break;
    shownLast = doc.lineAt(fold.from).from;
  }
  for (const { from, to } of view.visibleRanges) {
    const a = Math.max(first, doc.lineAt(from).number);
    const b = Math.min(last, doc.lineAt(to).number);
    for (let n = a; n <= b; n++) {
      const line = doc.line(n);
      if (hidden(line.from)) continue;
      const isFirst = n === first;
      const isLast = line.from === shownLast;
      builder.add(line.from, line.from, isFirst && isLast ? bandBoth : isFirst ? bandFirst : isLast ? bandLast : band);
    }
  }
  return builder.finish();
}

const bandPlugin = ViewPlugin.fromClass(class {
  constructor(view) {
    this.decorations = bandDecorations(view);
  }

  update(update) {
    const s = update.state;
    const p = update.startState;
    if (update.docChanged || update.selectionSet || update.viewportChanged
      || foldedRanges(s) !== foldedRanges(p) || syntaxTree(s) !== syntaxTree(p)
      || s.field(bandHover, false) !== p.field(bandHover, false)) this.decorations = bandDecorations(update.view);
  }
}, { decorations: (plugin) => plugin.decorations });

function hoverFromEvent(view, event) {
  const el = event.target.closest?.('.cm-foldGutter .cm-gutterElement');
  if (!el || !el.querySelector('.fold-mark')) return null;
  const rect = el.getBoundingClientRect();
  const block = view.lineBlockAtHeight(rect.top + rect.height / 2 - view.documentTop);
  return block.from;
}

// The gutter lies outside the content, so the pointer is followed on the whole editor.
const bandHoverEvents = ViewPlugin.fromClass(class {
  constructor(view) {
    this.view = view;
    this.move = (event) => {
      const pos = hoverFromEvent(view, event);
      if (pos !== view.state.field(bandHover, false)) view.dispatch({ effects: setBandHover.of(pos) });
    };
    this.leave = () => {
      if (view.state.field(bandHover, false) != null) view.dispatch({ effects: setBandHover.of(null) });
    };
    view.dom.addEventListener('mousemove', this.move);
    view.dom.addEventListener('mouseleave', this.leave);
  }

  destroy() {
    this.view.dom.removeEventListener('mousemove', this.move);
    this.view.dom.removeEventListener('mouseleave', this.leave);
  }
});

// A match that Find lands on inside a folded part unfolds that part.
const unfoldFound = EditorState.transactionExtender.of((tr) => {
  if (!tr.isUserEvent('select.search') || !tr.selection) return null;
  const sel = tr.selection.main;
  const effects = [];
  foldedRanges(tr.startState).between(sel.from, sel.to, (from, to) => {
    if (from < sel.to && to > sel.from) effects.push(unfoldEffect.of({ from, to }));
  });
  return effects.length ? { effects } : null;
});

// ---- Gutter marks ----

function markerDOM(open) {
  const mark = document.createElement('span');
  mark.className = open ? 'fold-mark' : 'fold-mark folded';
  mark.title = open ? 'Fold this part' : 'Unfold this part';
  mark.innerHTML = icon(open ? 'caret-down-bold' : 'caret-right-bold');
  return mark;
}

// The shared folding of every state: folding with its pills, the gutter marks and the section band.
export const foldingPart = [
  codeFolding({ placeholderDOM: pillFor }),
  typeof document === 'undefined' ? foldGutter() : foldGutter({ markerDOM }),
  bandHover,
  bandPlugin,
  unfoldFound,
  typeof document === 'undefined' ? [] : bandHoverEvents,
  typeof document === 'undefined' ? [] : pillPlugin,
];

// ---- Folds for line-by-line languages: brackets at the line end, else indentation ----

function columns(text, tabSize) {
  let col = 0;
  for (const ch of text) {
    if (ch === ' ') col++;
    else if (ch === '\t') col += tabSize - (col % tabSize);
    else break;
  }
  return col;
}

export function legacyFoldRange(state, lineStart, lineEnd) {
  const line = state.doc.lineAt(lineStart);
  if (!line.text.trim()) return null;
  const bracket = /[{[(][ \t]*$/.exec(line.text);
  if (bracket) {
    const at = line.from + bracket.index;
    const match = matchBrackets(state, at, 1);
    if (match?.matched && match.end && state.doc.lineAt(match.end.from).number > line.number) {
      return { from: at + 1, to: match.end.from };
    }
  }
  const tabSize = state.tabSize;
  const own = columns(line.text, tabSize);
  let lastDeeper = null;
  const end = Math.min(state.doc.lines, line.number + FOLD_SCAN_LINES);
  for (let n = line.number + 1; n <= end; n++) {
    const next = state.doc.line(n);
    if (!next.text.trim()) continue;
    if (columns(next.text, tabSize) <= own) break;
    lastDeeper = next;
  }
  return lastDeeper ? { from: lineEnd, to: lastDeeper.to } : null;
}

export const legacyFold = foldService.of(legacyFoldRange);

// ---- Fold commands ----

function isFolded(state, range) {
  let found = false;
  foldedRanges(state).between(range.from, range.from, (from, to) => {
    if (from === range.from && to === range.to) found = true;
  });
  return found;
}

// Folds the block at the cursor's line, else the nearest enclosing block; true when it folded.
export function foldHere(view) {
  const { state } = view;
  if (!state.field(foldState, false)) return false;
  const head = state.selection.main.head;
  const line = state.doc.lineAt(head);
  let range = foldable(state, line.from, line.to);
  if (range && isFolded(state, range)) range = null;
  if (!range) {
    const tree = syntaxTree(state);
    for (let node = tree.resolveInner(head, -1); node; node = node.parent) {
      const first = state.doc.lineAt(node.from);
      if (first.number === state.doc.lineAt(node.to).number) continue;
      const r = foldable(state, first.from, first.to);
      if (r && r.from >= node.from && r.to <= node.to && !isFolded(state, r)) {
        range = r;
        break;
      }
    }
  }
  if (!range) return false;
  const inside = head > range.from && head < range.to;
  view.dispatch({
    effects: [foldEffect.of(range), EditorView.announce.of(foldedText(linesFolded(state, range)))],
    ...(inside ? { selection: { anchor: range.from }, scrollIntoView: true } : {}),
  });
  return true;
}

export const unfoldHere = (view) => unfoldCode(view);
export const unfoldEverything = (view) => unfoldAll(view);
export { unfoldEffect };

// ---- Tidy ----

const STRING_NODES = new Set(['String', 'StringLiteral', 'TemplateString', 'TextBlock', 'HeredocString',
  'NowdocString', 'RawString', 'FormatString']);
const KEEP_SPACES = new Set(['pre', 'textarea']);

// Spaces matter inside strings and inside the content of pre and textarea.
function spacesMatterAt(state, tree, pos) {
  for (let node = tree.resolveInner(pos, 1); node; node = node.parent) {
    if (STRING_NODES.has(node.name) && node.from < pos) return true;
    if (node.name === 'Element') {
      const open = node.firstChild;
      const name = open?.name === 'OpenTag' ? open.getChild('TagName') : null;
      if (name && KEEP_SPACES.has(state.sliceDoc(name.from, name.to).toLowerCase()) && pos >= open.to) return true;
    }
  }
  return false;
}

// The re-indent changes of the selected lines (or the whole text), or null.
export function tidyChanges(state) {
  const tree = ensureSyntaxTree(state, state.doc.length, TIDY_PARSE_MS);
  if (!tree) return null;
  const sel = state.selection.main;
  let from = 0;
  let to = state.doc.length;
  if (!sel.empty) {
    from = state.doc.lineAt(sel.from).from;
    let last = state.doc.lineAt(sel.to);
    if (last.from === sel.to && last.number > state.doc.lineAt(sel.from).number) last = state.doc.line(last.number - 1);
    to = last.to;
  }
  const list = [];
  indentRange(state, from, to).iterChanges((fromA, toA, _fromB, _toB, inserted) => {
    if (spacesMatterAt(state, tree, fromA)) return;
    list.push({ from: fromA, to: toA, insert: inserted.toString() });
  });
  return list.length ? list : null;
}

export function tidy(view) {
  const changes = tidyChanges(view.state);
  if (changes) view.dispatch({ changes, userEvent: 'input.indent' });
}
