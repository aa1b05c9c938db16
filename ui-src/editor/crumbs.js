// What holds the cursor: tags, CSS rules and code paths, and the CSS rule at a position.
import { EditorSelection } from '@codemirror/state';
import { EditorView } from '@codemirror/view';
import { ensureSyntaxTree, language, syntaxTree } from '@codemirror/language';

const PATH_PARSE_MS = 20;
const LABEL_MAX = 40;
const SELECTOR_READ_MAX = 400;

const AT_RULES = new Set([
  'MediaStatement', 'SupportsStatement', 'KeyframesStatement', 'ScopeStatement', 'FontFeatureStatement',
  'ImportStatement', 'CharsetStatement', 'NamespaceStatement', 'AtRule',
]);

// White-space runs become one space; long labels keep 39 characters and "…".
export function cleanLabel(text) {
  const label = text.replace(/\s+/g, ' ').trim();
  if (label.length <= LABEL_MAX) return label;
  return `${label.slice(0, LABEL_MAX - 1).trimEnd()}…`;
}

function treeOf(state) {
  return ensureSyntaxTree(state, state.doc.length, PATH_PARSE_MS) ?? syntaxTree(state);
}

// The node a walk starts from: innermost before the cursor, or after a selection's start.
function startNode(state) {
  const sel = state.selection.main;
  const tree = treeOf(state);
  return sel.empty ? tree.resolveInner(sel.head, -1) : tree.resolveInner(sel.from, 1);
}

// An element without its closing tag, or a CSS rule whose block lacks its "}", is still open at its end.
function stillOpen(node) {
  if (node.name === 'Element') {
    const first = node.firstChild;
    const last = node.lastChild;
    if (first?.name === 'SelfClosingTag') return false;
    return !(last && last !== first && last.name === 'CloseTag');
  }
  if (node.name === 'RuleSet' || node.name === 'KeyframesStatement' || AT_RULES.has(node.name)) {
    const last = node.lastChild;
    if (!last) return true;
    if (last.name === ';') return false;
    if (last.name === 'Block' || last.name === 'KeyframeList') return last.lastChild?.name !== '}';
    return true;
  }
  return false;
}

function holdsFor(state, atEndCounts) {
  const sel = state.selection.main;
  if (!sel.empty) return (node) => node.from <= sel.from && node.to >= sel.to;
  const c = sel.head;
  return (node) => (node.from < c && node.to > c) || (c === node.to && node.from < c && atEndCounts(node));
}

// A rule the parser read inside another rule's block that has no block of its own is a declaration.
function isNestedDeclaration(node) {
  if (node.name !== 'RuleSet' || node.getChild('Block')) return false;
  return node.parent?.name === 'Block' && node.parent.parent?.name === 'RuleSet';
}

// Where a rule's selector ends: its block, its first parse error, or its end.
function selectorEnd(node) {
  for (let c = node.firstChild; c; c = c.nextSibling) {
    if (c.name === 'Block' || c.name === '⚠') return c.from;
  }
  return node.to;
}

function hasErrorBefore(node, end) {
  let found = false;
  const cursor = node.cursor();
  cursor.iterate((n) => {
    // A missing last part of a selector ("p, {") is an empty error right where the block starts.
    if (n.type.isError && n.to <= end) found = true;
    if (n.from >= end) return false;
    return !found;
  });
  return found;
}

const isRule = (node) => node.name === 'RuleSet' && !isNestedDeclaration(node);

function cssItem(state, node) {
  if (isRule(node)) {
    const end = Math.min(selectorEnd(node), node.from + SELECTOR_READ_MAX);
    const label = cleanLabel(state.sliceDoc(node.from, end));
    return label ? { label, from: node.from, to: node.to } : null;
  }
  if (AT_RULES.has(node.name)) {
    const m = /^@[A-Za-z0-9_-]*/.exec(state.sliceDoc(node.from, Math.min(node.to, node.from + 80)));
    return { label: m ? m[0].toLowerCase() : '@', from: node.from, to: node.to };
  }
  return null;
}

// Keyframe selectors come before their block inside a keyframe list.
function keyframeItemAt(state, block) {
  if (block.name !== 'Block' || block.parent?.name !== 'KeyframeList') return null;
  let first = null;
  for (let c = block.prevSibling; c && c.name === 'KeyframeSelector'; c = c.prevSibling) first = c;
  if (!first) return null;
  let text = state.sliceDoc(first.from, block.from);
  text = text.replace(/,\s*$/, '');
  const label = cleanLabel(text);
  return label ? { label, from: first.from, to: block.to } : null;
}

// The tags (or CSS rules) around the cursor of a teaching file.
export function insidePath(state) {
  const sheet = state.facet(language)?.name === 'css';
  const holds = holdsFor(state, stillOpen);
  const items = [];
  let held = [];
  for (let node = startNode(state); node; node = node.parent) {
    // CSS items join at a style sheet and are dropped at a style attribute's styles.
    if (node.name === 'StyleSheet' || node.name === 'Styles') {
      if (node.name === 'StyleSheet') items.push(...held);
      held = [];
      continue;
    }
    if (!holds(node)) continue;
    if (node.name === 'Element') {
      const tag = node.firstChild;
      if (tag && (tag.name === 'OpenTag' || tag.name === 'SelfClosingTag')) {
        const name = tag.getChild('TagName');
        if (name) items.push({ label: state.sliceDoc(name.from, name.to).toLowerCase(), from: node.from, to: node.to });
      }
      continue;
    }
    const keyframe = keyframeItemAt(state, node);
    if (keyframe) {
      held.push(keyframe);
      continue;
    }
    const item = cssItem(state, node);
    if (item) held.push(item);
  }
  items.reverse();
  const kind = sheet ? (items.length ? 'rule' : 'no-rule') : (items.length ? 'tags' : 'no-tag');
  return { kind, items, key: kind + JSON.stringify(items.map((i) => i.label)) };
}

function nameChild(node, names) {
  for (let c = node.firstChild; c; c = c.nextSibling) if (names.includes(c.name)) return c;
  return null;
}

const JS_STATEMENTS = {
  IfStatement: 'if', ForStatement: 'for', ForInStatement: 'for', ForOfStatement: 'for', WhileStatement: 'while',
  DoStatement: 'do', SwitchStatement: 'switch', TryStatement: 'try',
};
const PY_STATEMENTS = { IfStatement: 'if', ForStatement: 'for', WhileStatement: 'while', TryStatement: 'try', WithStatement: 'with' };

function scriptLabel(state, node) {
  const text = (n) => (n ? state.sliceDoc(n.from, n.to) : '');
  switch (node.name) {
    case 'ClassDeclaration':
    case 'ClassExpression': {
      const name = nameChild(node, ['VariableDefinition', 'TypeDefinition']);
      return name ? `class ${text(name)}` : null;
    }
    case 'FunctionDeclaration': {
      const name = nameChild(node, ['VariableDefinition']);
      return name ? `function ${text(name)}` : null;
    }
    case 'FunctionExpression':
    case 'ArrowFunction': {
      const own = nameChild(node, ['VariableDefinition']);
      if (own) return `function ${text(own)}`;
      const parent = node.parent;
      if (parent?.name === 'VariableDeclaration' || parent?.name === 'Property' || parent?.name === 'PropertyDeclaration') {
        let name = null;
        for (let c = node.prevSibling; c; c = c.prevSibling) {
          if (['VariableDefinition', 'PropertyDefinition', 'PropertyName', 'PrivatePropertyDefinition'].includes(c.name)) {
            name = c;
            break;
          }
        }
        return name ? `function ${text(name)}` : null;
      }
      return null;
    }
    case 'MethodDeclaration': {
      const name = nameChild(node, ['PropertyDefinition', 'PrivatePropertyDefinition', 'PropertyName']);
      return name ? `method ${text(name)}` : null;
    }
    case 'Property': {
      if (!node.getChild('ParamList')) return null;
      const name = nameChild(node, ['PropertyDefinition', 'PropertyName']);
      return name ? `method ${text(name)}` : null;
    }
    default:
      return JS_STATEMENTS[node.name] ?? null;
  }
}

function pythonLabel(state, node) {
  if (node.name === 'ClassDefinition' || node.name === 'FunctionDefinition') {
    const name = node.getChild('VariableName');
    if (!name) return null;
    return `${node.name === 'ClassDefinition' ? 'class' : 'def'} ${state.sliceDoc(name.from, name.to)}`;
  }
  return PY_STATEMENTS[node.name] ?? null;
}

function jsonKey(raw) {
  try {
    const value = JSON.parse(raw);
    if (typeof value === 'string') return value;
  } catch {
    // not a JSON string: the quotes come off below
  }
  return raw.replace(/^(["'])([\s\S]*)\1$/, '$2');
}

function jsonItems(state, start, holds) {
  const items = [];
  let child = null;
  for (let node = start; node; child = node, node = node.parent) {
    if (!holds(node)) continue;
    if (node.name === 'Property') {
      const name = node.getChild('PropertyName');
      if (name) {
        const label = cleanLabel(jsonKey(state.sliceDoc(name.from, name.to)));
        if (label) items.push({ label, from: node.from, to: node.to });
      }
    } else if (node.name === 'Array' && child) {
      let index = 0;
      let at = -1;
      for (let c = node.firstChild; c; c = c.nextSibling) {
        if (['[', ']', ','].includes(c.name) || c.type.isError) continue;
        if (c.from === child.from && c.to === child.to) {
          at = index;
          break;
        }
        index++;
      }
      if (at >= 0) items.push({ label: String(at), from: child.from, to: child.to });
    }
  }
  return items;
}

// The class, function and statements (or JSON keys) around the cursor; null where a language has none.
export function codePath(state, languageId) {
  const scripts = languageId === 'javascript' || languageId === 'typescript';
  if (!scripts && languageId !== 'python' && languageId !== 'json') return null;
  const start = startNode(state);
  const sel = state.selection.main;
  let items;
  if (languageId === 'json') {
    items = jsonItems(state, start, holdsFor(state, () => true));
  } else {
    items = [];
    const holds = scripts
      ? (sel.empty ? (n) => n.from < sel.head && n.to > sel.head : (n) => n.from <= sel.from && n.to >= sel.to)
      : holdsFor(state, () => true);
    for (let node = start; node; node = node.parent) {
      if (!holds(node)) continue;
      const label = scripts ? scriptLabel(state, node) : pythonLabel(state, node);
      if (label) items.push({ label: cleanLabel(label), from: node.from, to: node.to });
    }
  }
  items.reverse();
  const kind = items.length ? 'code' : 'no-code';
  return { kind, items, key: kind + JSON.stringify(items.map((i) => i.label)) };
}

function inStyleAttribute(node) {
  for (let n = node; n; n = n.parent) if (n.name === 'Styles' || n.name === 'Attribute') return true;
  return false;
}

// The CSS rule at pos: {sel, ok, from, to, selFrom, selTo}, or null.
export function cssRuleAt(state, pos) {
  return cssRuleIn(state, treeOf(state), pos);
}

// The same, on a tree the caller already has (the section band uses the current one, never parsing more).
export function cssRuleIn(state, tree, pos) {
  let best = null;
  for (const side of [-1, 1]) {
    for (let node = tree.resolveInner(pos, side); node; node = node.parent) {
      const counts = isRule(node) || node.name === 'KeyframesStatement';
      if (counts && (!best || node.from > best.from)) best = node;
    }
  }
  if (!best || best.name === 'KeyframesStatement') return null;
  for (let n = best.parent; n; n = n.parent) if (n.name === 'KeyframesStatement') return null;
  if (inStyleAttribute(best)) return null;
  const end = selectorEnd(best);
  const raw = state.sliceDoc(best.from, end);
  const sel = raw.trim();
  const selFrom = best.from + (raw.length - raw.trimStart().length);
  const hasBlock = !!best.getChild('Block');
  const ok = hasBlock && sel !== '' && !hasErrorBefore(best, hasBlock ? best.getChild('Block').from : best.to);
  return { sel, ok, from: best.from, to: best.to, selFrom, selTo: selFrom + sel.length };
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
