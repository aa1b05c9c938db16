// Mistake hints for JSON and scripts: a missing comma, a bracket or a quote
// that never closes. A scan only guesses; its guess is shown only when the
// parser also found something wrong at or after that place.

const CLOSER = { '(': ')', '[': ']', '{': '}', '${': '}' };

export function commaMistake(from, to, line) {
  return {
    from, to, learn: false,
    title: 'Oops, a comma is missing.',
    text: [
      { text: 'Put a ' }, { code: ',' },
      { text: ` at the end of line ${line}. Each item in a list needs a comma before the next one.` },
    ],
  };
}

export function bracketMistake(from, opener) {
  return {
    from, to: from + opener.length, learn: false,
    title: 'Oops, this bracket never closes.',
    text: [{ text: 'Add ' }, { code: CLOSER[opener] }, { text: ' where it should end.' }],
  };
}

// From the quote to the end of its line, trailing blanks left out, at least one character.
export function quoteMistake(text, from) {
  let end = text.indexOf('\n', from);
  if (end < 0) end = text.length;
  while (end > from + 1 && /[ \t\r]/.test(text[end - 1])) end--;
  return {
    from, to: Math.max(end, from + 1), learn: false,
    title: 'Oops, this quote never closes.',
    text: [{ text: 'Add ' }, { code: text[from] }, { text: ' at the end of the text.' }],
  };
}

function lineOf(text, pos) {
  let line = 1;
  for (let i = text.indexOf('\n'); i >= 0 && i < pos; i = text.indexOf('\n', i + 1)) line++;
  return line;
}

const NUMBER = /^-?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?$/;
const WORD_CHAR = /[A-Za-z0-9+\-.]/;

// One pass over a JSON text with a stack of containers; the bottom entry is
// the top level, which takes one value. `want` is what may come next:
// "key", "colon", "value" or "after" (a value just ended, no comma yet).
export function scanJson(text) {
  const stack = [{ kind: 'top', want: 'value', empty: true, at: 0 }];
  let lastEnd = 0;
  const top = () => stack[stack.length - 1];

  // A value token from..to; null to go on, or the scan's answer.
  const value = (from, to) => {
    const c = top();
    if (c.want === 'after') {
      return { answer: c.kind === 'top' ? null : commaMistake(from, to, lineOf(text, lastEnd)) };
    }
    if (c.want !== 'value') return { answer: null };
    return null;
  };
  const ended = (to) => {
    const c = top();
    c.want = 'after';
    c.empty = false;
    lastEnd = to;
  };

  let i = 0;
  while (i < text.length) {
    const ch = text[i];
    if (ch === ' ' || ch === '\t' || ch === '\n' || ch === '\r') { i++; continue; }
    if (ch === '"') {
      let j = i + 1;
      let closed = false;
      while (j < text.length) {
        const d = text[j];
        if (d === '\n' || d === '\r') break;
        if (d === '\\') {
          if (j + 1 >= text.length || text[j + 1] === '\n' || text[j + 1] === '\r') break;
          j += 2;
          continue;
        }
        if (d === '"') { closed = true; break; }
        j++;
      }
      if (!closed) return quoteMistake(text, i);
      const end = j + 1;
      const c = top();
      if (c.kind === 'obj' && c.want === 'key') {
        // A key alone is not yet a value, but the object is no longer empty.
        c.want = 'colon';
        c.empty = false;
      } else {
        const stop = value(i, end);
        if (stop) return stop.answer;
        ended(end);
      }
      i = end;
      continue;
    }
    if (ch === ':') {
      const c = top();
      if (c.kind !== 'obj' || c.want !== 'colon') return null;
      c.want = 'value';
      i++;
      continue;
    }
    if (ch === ',') {
      const c = top();
      if (c.kind === 'top' || c.want !== 'after') return null;
      c.want = c.kind === 'obj' ? 'key' : 'value';
      i++;
      continue;
    }
    if (ch === '{' || ch === '[') {
      const stop = value(i, i + 1);
      if (stop) return stop.answer;
      stack.push({ kind: ch === '{' ? 'obj' : 'arr', want: ch === '{' ? 'key' : 'value', empty: true, at: i, ch });
      i++;
      continue;
    }
    if (ch === '}' || ch === ']') {
      const c = top();
      const kind = ch === '}' ? 'obj' : 'arr';
      if (c.kind === kind) {
        if (c.want !== 'after' && !c.empty) return null;
        stack.pop();
        ended(i + 1);
        i++;
        continue;
      }
      if (c.kind !== 'top' && stack.slice(1, -1).some((s) => s.kind === kind)) return bracketMistake(c.at, c.ch);
      return null;
    }
    if (WORD_CHAR.test(ch)) {
      let j = i;
      while (j < text.length && WORD_CHAR.test(text[j])) j++;
      const word = text.slice(i, j);
      if (word !== 'true' && word !== 'false' && word !== 'null' && !NUMBER.test(word)) return null;
      const stop = value(i, j);
      if (stop) return stop.answer;
      ended(j);
      i = j;
      continue;
    }
    return null;
  }
  const c = top();
  if (c.kind !== 'top' && (c.want === 'after' || c.empty)) return bracketMistake(c.at, c.ch);
  return null;
}

const OPENERS = new Set(['(', '[', '{', 'InterpolationStart']);
const CLOSERS = { ')': '(', ']': '[', '}': '{', InterpolationEnd: 'InterpolationStart' };

function unclosedString(text, node) {
  const s = text.slice(node.from, node.to);
  const quote = s[0];
  if (s.length < 2 || s[s.length - 1] !== quote) return true;
  let slashes = 0;
  for (let k = s.length - 2; k >= 1 && s[k] === '\\'; k--) slashes++;
  return slashes % 2 === 1;
}

// Walks a script's tree: the first string without its closing quote, else
// the first bracket node that no closer matches.
export function scanScript(text, tree) {
  const stack = [];
  const cursor = tree.cursor();
  let gaveUp = false;
  let quote = null;
  const visit = () => {
    for (;;) {
      const { name, from, to } = cursor;
      let enter = true;
      if (name === 'String' || name === 'TemplateString') {
        if (unclosedString(text, cursor.node)) {
          quote = quoteMistake(text, from);
          return;
        }
        enter = name === 'TemplateString';
      } else if (to > from && OPENERS.has(name)) {
        stack.push({ from, opener: name === 'InterpolationStart' ? '${' : name, name });
      } else if (to > from && name in CLOSERS) {
        const want = CLOSERS[name];
        if (stack.length && stack[stack.length - 1].name === want) {
          stack.pop();
        } else if (stack.some((s) => s.name === want)) {
          return;
        } else {
          gaveUp = true;
          return;
        }
      }
      if (enter && cursor.firstChild()) continue;
      while (!cursor.nextSibling()) {
        if (!cursor.parent()) return;
      }
    }
  };
  visit();
  if (quote) return { mistake: quote, quote: true };
  if (gaveUp || !stack.length) return null;
  const open = stack[stack.length - 1];
  return { mistake: bracketMistake(open.from, open.opener), quote: false };
}

function errorEndsFrom(tree, pos) {
  let found = false;
  tree.iterate({
    enter(node) {
      if (found) return false;
      if (node.to < pos) return false;
      if (node.type.isError) found = true;
      return undefined;
    },
  });
  return found;
}

// Detector of the json, javascript and typescript modules: (state, tree) to a mistake or null.
export function findMistake(state, tree) {
  const text = state.doc.toString();
  const topName = tree.type.name;
  if (topName === 'JsonText') {
    const m = scanJson(text);
    return m && errorEndsFrom(tree, m.from) ? m : null;
  }
  if (topName === 'Script') {
    const r = scanScript(text, tree);
    if (!r) return null;
    return r.quote || errorEndsFrom(tree, r.mistake.from) ? r.mistake : null;
  }
  return null;
}
