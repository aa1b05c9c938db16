// Tag pairs in the teaching HTML editor: with the cursor on a tag name, that name and its partner's are marked.
import { Decoration, ViewPlugin } from '@codemirror/view';
import { bracketMatching, syntaxTree } from '@codemirror/language';

const TAGS = new Set(['OpenTag', 'CloseTag', 'SelfClosingTag', 'MismatchedCloseTag']);
const BRACKETS = '()[]{}';

const pairMark = Decoration.mark({ class: 'cm-matchingBracket' });
const bracketMarks = { true: pairMark, false: Decoration.mark({ class: 'cm-nonmatchingBracket' }) };

function tagNameAt(tree, pos) {
  for (const side of [-1, 1]) {
    const node = tree.resolveInner(pos, side);
    if (node.name === 'TagName' && TAGS.has(node.parent?.name) && node.from <= pos && pos <= node.to) return node;
  }
  return null;
}

// The other tag of an element: the closing tag of an open tag, the open tag of a closing tag.
function partnerTag(tag) {
  const element = tag.parent;
  if (element?.name !== 'Element') return null;
  if (tag.name === 'OpenTag') {
    const last = element.lastChild;
    return last && last.name === 'CloseTag' && last.from > tag.from ? last : null;
  }
  if (tag.name === 'CloseTag') {
    const first = element.firstChild;
    return first?.name === 'OpenTag' ? first : null;
  }
  return null;
}

// The tag name touching `pos` and its partner's name ({from, to} each; partner null when it has none),
// or null when no tag name touches it.
export function tagPairAt(state, pos) {
  const name = tagNameAt(syntaxTree(state), pos);
  if (!name) return null;
  const other = partnerTag(name.parent)?.getChild('TagName');
  return {
    name: { from: name.from, to: name.to },
    partner: other ? { from: other.from, to: other.to } : null,
  };
}

function pairMarks(state) {
  const marks = [];
  for (const range of state.selection.ranges) {
    if (!range.empty) continue;
    const pair = tagPairAt(state, range.head);
    if (pair?.partner) marks.push(pairMark.range(pair.name.from, pair.name.to), pairMark.range(pair.partner.from, pair.partner.to));
  }
  return Decoration.set(marks, true);
}

const pairMarker = ViewPlugin.fromClass(
  class {
    constructor(view) {
      this.decorations = pairMarks(view.state);
    }

    update(update) {
      const treeMoved = syntaxTree(update.startState) !== syntaxTree(update.state);
      if (!update.docChanged && !update.selectionSet && !treeMoved) return;
      // Redrawing marks under an input method's composition would disturb it.
      this.decorations = update.view.composing ? this.decorations.map(update.changes) : pairMarks(update.state);
    }
  },
  { decorations: (plugin) => plugin.decorations },
);

// Bracket matching keeps to real brackets here: the angle brackets of a tag
// and its name are the tag pairs' business, marked above.
function bracketsOnly(match, state) {
  const text = state.sliceDoc(match.start.from, match.start.to);
  if (text.length !== 1 || !BRACKETS.includes(text)) return [];
  const mark = bracketMarks[match.matched];
  const marks = [mark.range(match.start.from, match.start.to)];
  if (match.end) marks.push(mark.range(match.end.from, match.end.to));
  return marks;
}

export const tagPairs = [pairMarker, bracketMatching({ renderMatch: bracketsOnly })];
