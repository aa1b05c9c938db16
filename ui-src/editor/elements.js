// Code elements, their line-up with the page's elements, and lit lines for pointing between page and code.
import { RangeSetBuilder, StateEffect, StateField } from '@codemirror/state';
import { Decoration, EditorView, ViewPlugin } from '@codemirror/view';
import { ensureSyntaxTree } from '@codemirror/language';

const ELEMENTS_PARSE_MS = 50;
const LOOK_AHEAD = 8;

// Elements that end an open p when they start, and those that stop the search for it.
const ENDS_P = new Set(('address article aside blockquote center details dialog dir div dl fieldset figcaption '
  + 'figure footer header hgroup main menu nav ol p search section summary ul h1 h2 h3 h4 h5 h6 pre listing form '
  + 'li dd dt plaintext table hr xmp').split(' '));
const STOPS_P_SEARCH = new Set(('applet button caption html marquee object table td th template foreignobject desc '
  + 'mi mo mn ms mtext annotation-xml').split(' '));
const BROWSER_ADDS = new Set(['html', 'head', 'body', 'tbody']);

const byTree = new WeakMap();

function tagNameOf(tag) {
  for (let c = tag.firstChild; c; c = c.nextSibling) if (c.name === 'TagName') return c;
  return null;
}

// One walk over the document, elements and error nodes, predicting where a browser adds p and br.
function buildElements(tree, doc) {
  const list = [];
  const phantoms = [];
  const stack = []; // {index (-1 for an unlisted element), early, node}
  let openP = 0;
  let noted = null; // {end, depth}: the last p left without a closing tag
  let pending = -1; // depth of a p that a stray closing p tag may close
  const nearestListed = () => {
    for (let i = stack.length - 1; i >= 0; i--) if (stack[i].index >= 0) return stack[i].index;
    return -1;
  };

  function enterElement(node) {
    const first = node.firstChild;
    const tagName = first && (first.name === 'OpenTag' || first.name === 'SelfClosingTag') ? tagNameOf(first) : null;
    if (!tagName) {
      stack.push({ index: -1, early: false });
      return;
    }
    const name = doc.sliceString(tagName.from, tagName.to).toLowerCase();
    const last = node.lastChild;
    const closed = last && last.name === 'CloseTag' && last !== first;
    const parent = nearestListed();
    const el = {
      name, from: node.from, to: node.to, openTo: first.to, nameFrom: tagName.from, nameTo: tagName.to,
      closeFrom: closed ? last.from : -1, closeTo: closed ? last.to : -1,
      parent, depth: parent < 0 ? 0 : list[parent].depth + 1,
    };
    if (ENDS_P.has(name)) {
      pending = -1;
      if (openP > 0) {
        for (let i = stack.length - 1; i >= 0; i--) {
          const open = stack[i];
          if (open.index < 0) continue;
          const openName = list[open.index].name;
          if (openName === 'p') {
            open.early = true;
            break;
          }
          if (STOPS_P_SEARCH.has(openName)) break;
        }
      }
    }
    if (name === 'p') openP++;
    stack.push({ index: list.length, early: false });
    list.push(el);
  }

  function leaveElement() {
    const top = stack.pop();
    if (top.index >= 0 && list[top.index].name === 'p') {
      const el = list[top.index];
      openP--;
      if (el.closeFrom >= 0) {
        if (top.early) phantoms.push({ at: list.length, name: 'p', parent: nearestListed() });
      } else {
        noted = { end: el.to, depth: stack.length };
      }
    }
    if (pending >= 0 && pending > stack.length) pending = -1;
  }

  function strayClose(node) {
    const tagName = tagNameOf(node);
    if (noted && node.from === noted.end) pending = noted.depth;
    if (!tagName) return;
    const name = doc.sliceString(tagName.from, tagName.to).toLowerCase();
    if (name === 'br') {
      phantoms.push({ at: list.length, name: 'br', parent: nearestListed() });
    } else if (name === 'p') {
      if (pending >= 0) pending = -1;
      else phantoms.push({ at: list.length, name: 'p', parent: nearestListed() });
    }
  }

  const cursor = tree.cursor();
  for (;;) {
    const name = cursor.name;
    let descend = false;
    if (name === 'Element') {
      enterElement(cursor.node);
      descend = true;
    } else if (name === 'Document' || name === '⚠') {
      descend = true;
    } else if (name === 'MismatchedCloseTag') {
      strayClose(cursor.node);
    }
    if (descend && cursor.firstChild()) continue;
    if (descend && name === 'Element') leaveElement();
    for (;;) {
      if (cursor.nextSibling()) break;
      if (!cursor.parent()) {
        list.phantoms = phantoms;
        return list;
      }
      if (cursor.name === 'Element') leaveElement();
    }
  }
}

// The code's elements of an HTML state, made once per syntax tree, or null while the tree is incomplete.
export function codeElements(state) {
  const tree = ensureSyntaxTree(state, state.doc.length, ELEMENTS_PARSE_MS);
  if (!tree) return null;
  let list = byTree.get(tree);
  if (!list) {
    list = buildElements(tree, state.doc);
    byTree.set(tree, list);
  }
  return list;
}

// The innermost code element that holds pos, or -1.
export function elementAt(state, pos) {
  const list = codeElements(state);
  if (!list || !list.length) return -1;
  let lo = 0;
  let hi = list.length - 1;
  let found = -1;
  while (lo <= hi) {
    const mid = (lo + hi) >> 1;
    if (list[mid].from < pos) {
      found = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  while (found >= 0 && pos >= list[found].to) found = list[found].parent;
  return found;
}

// What a browser would list for this code: names with their code index (-1 for an element it adds).
export function expectedPage(codeList) {
  const phantoms = codeList.phantoms ?? [];
  const hidden = new Array(codeList.length).fill(false);
  const out = [];
  let next = 0;
  const insidesHidden = (parent) => parent >= 0 && (hidden[parent] || codeList[parent].name === 'template');
  const addPhantomsAt = (at) => {
    while (next < phantoms.length && phantoms[next].at <= at) {
      const ph = phantoms[next++];
      if (!insidesHidden(ph.parent)) out.push({ name: ph.name, code: -1 });
    }
  };
  for (let i = 0; i < codeList.length; i++) {
    addPhantomsAt(i);
    hidden[i] = insidesHidden(codeList[i].parent);
    if (!hidden[i]) out.push({ name: codeList[i].name, code: i });
  }
  addPhantomsAt(Infinity);
  return out;
}

// Pairs the code's elements with the page's element names (document order), looking at most 8 places ahead.
export function alignPage(codeList, pageNames) {
  const pageToCode = new Array(pageNames.length).fill(-1);
  const codeToPage = new Array(codeList.length).fill(-1);
  const E = expectedPage(codeList);
  let p = 0;
  let e = 0;
  const aheadInE = (name) => {
    for (let k = 1; k <= LOOK_AHEAD && e + k < E.length; k++) if (E[e + k].name === name) return k;
    return 0;
  };
  const aheadInP = (name) => {
    for (let k = 1; k <= LOOK_AHEAD && p + k < pageNames.length; k++) if (pageNames[p + k] === name) return k;
    return 0;
  };
  while (p < pageNames.length && e < E.length) {
    const name = pageNames[p];
    if (name === E[e].name) {
      if (E[e].code >= 0) {
        pageToCode[p] = E[e].code;
        codeToPage[E[e].code] = p;
      }
      p++;
      e++;
      continue;
    }
    const f = aheadInE(name);
    if (f === 0 && BROWSER_ADDS.has(name)) {
      p++;
      continue;
    }
    const u = aheadInP(E[e].name);
    if (u !== 0 && (f === 0 || u <= f)) p += u;
    else if (f !== 0) e += f;
    else {
      p++;
      e++;
    }
  }
  return { pageToCode, codeToPage };
}

// A code element still matches this text: its tag name is where it was.
export function fitsText(state, el) {
  if (!el || !(el.from < el.to) || el.to > state.doc.length) return false;
  if (!(el.nameFrom > el.from && el.nameTo <= el.to && el.nameFrom < el.nameTo)) return false;
  return state.sliceDoc(el.nameFrom, el.nameTo).toLowerCase() === el.name;
}

const setLitEffect = StateEffect.define();

// The lit element of a teaching state, forgotten on every change of the text.
const litField = StateField.define({
  create: () => null,
  update(value, tr) {
    for (const effect of tr.effects) if (effect.is(setLitEffect)) return effect.value;
    return tr.docChanged ? null : value;
  },
});

export const litElement = (state) => state.field(litField, false) ?? null;

// The last line of a lit element: blank lines at the end of an unclosed element are left out.
function lastLitLine(state, el) {
  const doc = state.doc;
  const first = doc.lineAt(el.from).number;
  if (el.closeFrom >= 0) return doc.lineAt(el.to).number;
  let n = doc.lineAt(el.to).number;
  while (n > first) {
    const line = doc.line(n);
    if (state.sliceDoc(line.from, Math.min(line.to, el.to)).trim() !== '') break;
    n--;
  }
  return n;
}

const litLine = Decoration.line({ class: 'cm-lit' });
const litFirst = Decoration.line({ class: 'cm-lit cm-lit-first' });
const litLast = Decoration.line({ class: 'cm-lit cm-lit-last' });
const litOnly = Decoration.line({ class: 'cm-lit cm-lit-first cm-lit-last' });
const litTag = Decoration.mark({ class: 'cm-lit-tag' });

function litDecorations(view) {
  const el = litElement(view.state);
  const builder = new RangeSetBuilder();
  if (!el) return builder.finish();
  const { doc } = view.state;
  const first = doc.lineAt(el.from).number;
  const last = lastLitLine(view.state, el);
  const marks = [[el.nameFrom, el.nameTo]];
  if (el.closeFrom >= 0) {
    const m = /^<\/\s*([^\s>]+)/.exec(view.state.sliceDoc(el.closeFrom, el.closeTo));
    if (m) {
      const start = el.closeFrom + m[0].length - m[1].length;
      marks.push([start, start + m[1].length]);
    }
  }
  for (const { from, to } of view.visibleRanges) {
    const a = Math.max(first, doc.lineAt(from).number);
    const b = Math.min(last, doc.lineAt(to).number);
    for (let n = a; n <= b; n++) {
      const line = doc.line(n);
      const deco = first === last ? litOnly : n === first ? litFirst : n === last ? litLast : litLine;
      builder.add(line.from, line.from, deco);
      for (const [mf, mt] of marks) {
        if (mf >= line.from && mf <= line.to && mt > mf) builder.add(mf, mt, litTag);
      }
    }
  }
  return builder.finish();
}

const litPlugin = ViewPlugin.fromClass(class {
  constructor(view) {
    this.decorations = litDecorations(view);
  }

  update(update) {
    const changed = litElement(update.startState) !== litElement(update.state);
    if (changed || update.viewportChanged || update.docChanged) this.decorations = litDecorations(update.view);
  }
}, { decorations: (plugin) => plugin.decorations });

// The chip that points at lit lines scrolled out of view.
const chipPlugin = ViewPlugin.fromClass(class {
  constructor(view) {
    this.view = view;
    this.chip = null;
    this.drawn = '';
    this.onScroll = () => view.requestMeasure(this.measureReq);
    this.measureReq = { read: () => this.read(), write: (side) => this.write(side) };
    view.scrollDOM.addEventListener('scroll', this.onScroll);
    view.requestMeasure(this.measureReq);
  }

  update(update) {
    if (update.geometryChanged || update.viewportChanged
      || litElement(update.startState) !== litElement(update.state)) update.view.requestMeasure(this.measureReq);
  }

  read() {
    const view = this.view;
    const el = litElement(view.state);
    const box = view.scrollDOM.getBoundingClientRect();
    if (!el || box.height < 1) return null;
    const line = view.state.doc.lineAt(el.nameFrom);
    const block = view.lineBlockAt(el.nameFrom);
    let mid = box.top + block.top + block.height / 2 - view.scrollDOM.scrollTop + view.documentPadding.top;
    const coords = view.coordsAtPos(el.nameFrom);
    if (coords) mid = (coords.top + coords.bottom) / 2;
    if (mid < box.top) return { side: 'up', line: line.number };
    if (mid > box.bottom) return { side: 'down', line: line.number };
    return null;
  }

  write(at) {
    const key = at ? `${at.side}:${at.line}` : '';
    if (key === this.drawn) return;
    this.drawn = key;
    this.chip?.remove();
    this.chip = null;
    if (!at) return;
    const chip = document.createElement('button');
    chip.type = 'button';
    chip.className = `lit-chip lit-chip-${at.side}`;
    const text = document.createElement('span');
    text.className = 'lit-chip-text';
    text.textContent = `Line ${at.line}`;
    chip.appendChild(text);
    chip.insertAdjacentHTML('beforeend', `<svg class="icon s14" aria-hidden="true"><use href="#i-caret-${at.side}-bold"></use></svg>`);
    chip.addEventListener('mousedown', (event) => event.preventDefault());
    chip.addEventListener('click', () => {
      const el = litElement(this.view.state);
      if (el) selectTagName(this.view, el);
    });
    this.view.dom.appendChild(chip);
    this.chip = chip;
  }

  destroy() {
    this.view.scrollDOM.removeEventListener('scroll', this.onScroll);
    this.chip?.remove();
  }
});

// Part of the teaching language sets: the lit element, its lines and its chip.
export const litLines = [litField, litPlugin, typeof document === 'undefined' ? [] : chipPlugin];

// Lights an element's lines in the view, or puts the light out (null, or an element of another text).
export function setLit(view, el) {
  if (view.state.field(litField, false) === undefined) return;
  const value = el && fitsText(view.state, el) ? el : null;
  if (litElement(view.state) === value) return;
  view.dispatch({ effects: setLitEffect.of(value) });
}

// Selects the element's tag name in its open tag, in the middle when it was out of view.
export function selectTagName(view, el) {
  if (!fitsText(view.state, el)) return;
  let inView = false;
  const box = view.scrollDOM.getBoundingClientRect?.();
  const at = view.coordsAtPos?.(el.nameFrom);
  if (box && at) inView = at.top >= box.top && at.bottom <= box.bottom;
  view.dispatch({
    selection: { anchor: el.nameFrom, head: el.nameTo },
    effects: EditorView.scrollIntoView(el.nameFrom, inView ? { y: 'nearest', yMargin: 48 } : { y: 'center' }),
  });
  view.focus();
}
