// Mistake hints: after a pause in typing, a detector looks for the first
// typical mistake; the editor underlines it and shows a friendly box under
// its line until it is fixed or hidden.
import { Facet, StateEffect, StateField } from '@codemirror/state';
import { Decoration, EditorView, ViewPlugin, WidgetType } from '@codemirror/view';
import { ensureSyntaxTree } from '@codemirror/language';
import { IterMode } from '@lezer/common';

export const CHECK_DELAY_MS = 800;
export const PARSE_BUDGET_MS = 100;

// Callbacks of the editor instance that owns the view.
export const hintHooks = Facet.define({ combine: (values) => values[0] ?? {} });

export const setMistake = StateEffect.define();
export const hideMistake = StateEffect.define();

const runsText = (runs) => runs.map((r) => r.text ?? r.code).join('');
const sameMistake = (a, b) => a.from === b.from && a.to === b.to && runsText(a.text) === runsText(b.text);
const hiddenKey = (doc, m) => `${m.title}|${doc.sliceString(m.from, m.to)}`;

class HintWidget extends WidgetType {
  constructor(mistake) {
    super();
    this.mistake = mistake;
  }

  eq(other) {
    return other.mistake.title === this.mistake.title && runsText(other.mistake.text) === runsText(this.mistake.text);
  }

  toDOM(view) {
    const m = this.mistake;
    // The row's padding, not the box's margin, spaces it from the lines: the
    // editor measures a block by its border box, and the gutter follows that measure.
    const row = document.createElement('div');
    row.className = 'hint-row';
    const box = row.appendChild(document.createElement('div'));
    box.className = 'hint-box';
    box.setAttribute('role', 'status');
    box.innerHTML = '<svg class="hint-icon" width="28" height="28" aria-hidden="true"><use href="#i-oops"></use></svg>';
    const body = box.appendChild(document.createElement('div'));
    body.className = 'hint-body';
    const title = body.appendChild(document.createElement('div'));
    title.className = 'hint-title';
    title.textContent = m.title;
    const text = body.appendChild(document.createElement('div'));
    text.className = 'hint-text';
    for (const run of m.text) {
      if (run.code != null) text.appendChild(document.createElement('code')).textContent = run.code;
      else text.appendChild(document.createTextNode(run.text));
    }
    const links = body.appendChild(document.createElement('div'));
    links.className = 'hint-links';
    const button = (act, label) => {
      const b = links.appendChild(document.createElement('button'));
      b.type = 'button';
      b.className = 'hint-link';
      b.dataset.act = act;
      b.textContent = label;
      return b;
    };
    if (m.learn !== false) {
      button('learn', 'Learn about tags').addEventListener('click', () => view.state.facet(hintHooks).onLearn?.());
    }
    button('hide', 'Hide this hint').addEventListener('click', () => view.dispatch({ effects: hideMistake.of(null) }));
    return row;
  }

  ignoreEvent() {
    return true;
  }
}

function decorate(doc, mistake, hidden) {
  if (!mistake) return Decoration.none;
  const marks = [Decoration.mark({ class: 'cm-mistake' }).range(mistake.from, mistake.to)];
  if (hidden !== hiddenKey(doc, mistake)) {
    // Drawn above the next line rather than below this one: the web view's
    // typing is read back from the page, and a block between a line's text and
    // its line break hides that break from the reading, so a key typed at the
    // line's end would join the next line onto it.
    const line = doc.lineAt(mistake.to);
    const widget = new HintWidget(mistake);
    marks.push(line.number < doc.lines
      ? Decoration.widget({ widget, block: true, side: -1 }).range(line.to + 1)
      : Decoration.widget({ widget, block: true, side: 1 }).range(line.to));
  }
  return Decoration.set(marks, true);
}

export const hintField = StateField.define({
  create: () => ({ mistake: null, hidden: null, deco: Decoration.none }),
  update(value, tr) {
    let { mistake, hidden } = value;
    let changed = false;
    if (mistake && tr.docChanged) {
      const from = tr.changes.mapPos(mistake.from, 1);
      const to = tr.changes.mapPos(mistake.to, -1);
      mistake = from < to ? { ...mistake, from, to } : null;
      changed = true;
    }
    for (const e of tr.effects) {
      if (e.is(setMistake)) {
        mistake = e.value;
        changed = true;
      } else if (e.is(hideMistake) && mistake) {
        hidden = hiddenKey(tr.state.doc, mistake);
        changed = true;
      }
    }
    if (!changed) return value;
    return { mistake, hidden, deco: decorate(tr.state.doc, mistake, hidden) };
  },
  provide: (field) => EditorView.decorations.from(field, (value) => value.deco),
});

export function mistakeOf(state) {
  return state.field(hintField, false)?.mistake ?? null;
}

function checker(detector, skip) {
  return ViewPlugin.fromClass(class {
    constructor(view) {
      this.view = view;
      this.timer = 0;
      this.plan();
    }

    update(update) {
      if (update.docChanged || update.selectionSet) this.plan();
    }

    plan() {
      clearTimeout(this.timer);
      this.timer = setTimeout(() => this.check(), CHECK_DELAY_MS);
    }

    check() {
      const { state } = this.view;
      if (skip?.(state)) return;
      const tree = ensureSyntaxTree(state, state.doc.length, PARSE_BUDGET_MS);
      if (!tree) return;
      const found = detector(state, tree) ?? null;
      const current = mistakeOf(state);
      if (!found && !current) return;
      if (found && current && sameMistake(found, current)) return;
      this.view.dispatch({ effects: setMistake.of(found) });
    }

    destroy() {
      clearTimeout(this.timer);
    }
  });
}

const hintSets = new WeakMap();

// The hint extension for a detector, made once and shared by every state using it.
export function hintsFor(detector, skip = null) {
  let set = hintSets.get(detector);
  if (!set) {
    set = [hintField, checker(detector, skip)];
    hintSets.set(detector, set);
  }
  return set;
}

// A tag is being typed at pos: a "<" and a letter, "/" or "!" before it
// with no ">" since, and no ">" after it before the next "<".
// Takes a document, or a state for its document.
export function unfinishedTagAt(docOrState, pos) {
  const doc = docOrState.doc ?? docOrState;
  const start = Math.max(0, pos - 2000);
  const before = doc.sliceString(start, pos);
  const lt = before.lastIndexOf('<');
  if (lt < 0 || before.indexOf('>', lt) >= 0) return false;
  const next = lt === before.length - 1 ? doc.sliceString(pos, pos + 1) : before[lt + 1];
  if (!/^[A-Za-z/!]$/.test(next)) return false;
  const after = doc.sliceString(pos, Math.min(doc.length, pos + 2000));
  const gt = after.indexOf('>');
  if (gt < 0) return true;
  const nextLt = after.indexOf('<');
  return nextLt >= 0 && nextLt < gt;
}

// End tags a page may leave out.
const OPTIONAL_END = new Set(['p', 'li', 'dt', 'dd', 'option', 'optgroup', 'tr', 'td', 'th', 'thead', 'tbody',
  'tfoot', 'colgroup', 'caption', 'html', 'head', 'body']);

const TAGS = new Set(['OpenTag', 'CloseTag', 'SelfClosingTag']);

function children(node) {
  const list = [];
  for (let c = node.firstChild; c; c = c.nextSibling) list.push(c);
  return list;
}

const hasErrorChild = (node) => children(node).some((c) => c.type.isError);

function holdsError(node) {
  if (node.type.isError) return true;
  for (let c = node.firstChild; c; c = c.nextSibling) if (holdsError(c)) return true;
  return false;
}

function unfinishedTag(state, tag) {
  const quote = children(tag).some((attr) => {
    if (attr.name !== 'Attribute') return false;
    const value = attr.getChild('AttributeValue') ?? attr.getChild('UnquotedAttributeValue');
    if (value) return holdsError(value);
    return hasErrorChild(attr) && state.sliceDoc(attr.from, attr.to).includes('"');
  });
  return {
    from: tag.from, to: tag.to,
    title: 'Oops, this tag is not finished.',
    text: quote
      ? [{ text: 'This tag has a quote that never closes.' }]
      : [{ text: 'A tag ends with ' }, { code: '>' }, { text: '. Try adding one here.' }],
  };
}

function tagName(state, tag) {
  const name = tag.getChild('TagName');
  return name ? state.sliceDoc(name.from, name.to) : '';
}

function unclosedElement(state, element) {
  const kids = children(element);
  const open = kids[0];
  if (!open || open.name !== 'OpenTag' || hasErrorChild(open)) return null;
  if (kids[kids.length - 1].name === 'CloseTag') return null;
  const name = tagName(state, open);
  if (!name || OPTIONAL_END.has(name.toLowerCase())) return null;
  const title = 'Oops, this tag never closes.';
  for (const kid of kids) {
    if (kid.name !== 'Element') continue;
    const inner = kid.firstChild;
    if (inner?.name === 'OpenTag' && !hasErrorChild(inner) && tagName(state, inner) === name) {
      return {
        from: inner.from, to: inner.to, title,
        text: [{ text: 'A closing tag needs a slash. Try ' }, { code: `</${name}>` }, { text: ' here.' }],
      };
    }
  }
  return {
    from: open.from, to: open.to, title,
    text: [{ text: 'Add ' }, { code: `</${name}>` }, { text: ' where it should end.' }],
  };
}

// The HTML detector: the first unfinished tag or never-closed element in document order.
export function findMistake(state, tree) {
  const cursor = tree.cursor(IterMode.IgnoreMounts);
  for (;;) {
    let enter = true;
    if (TAGS.has(cursor.name)) {
      const node = cursor.node;
      if (hasErrorChild(node)) return unfinishedTag(state, node);
      enter = false;
    } else if (cursor.name === 'Element') {
      const m = unclosedElement(state, cursor.node);
      if (m) return m;
    }
    if (enter && cursor.firstChild()) continue;
    while (!cursor.nextSibling()) {
      if (!cursor.parent()) return null;
    }
  }
}

export const htmlSkip = (state) => unfinishedTagAt(state.doc, state.selection.main.head);
