// A rule's selector as the page can match it: states and pseudo-elements dropped.
const DROPPED = new Set([
  'hover', 'focus', 'focus-within', 'focus-visible', 'active', 'visited', 'target', 'link',
  'before', 'after', 'first-line', 'first-letter',
]);

// Splits at commas outside brackets, parentheses and quotes; a backslash escapes.
export function splitSelectorList(text) {
  const parts = [];
  let depth = 0;
  let quote = '';
  let start = 0;
  for (let i = 0; i < text.length; i++) {
    const c = text[i];
    if (c === '\\') {
      i++;
    } else if (quote) {
      if (c === quote) quote = '';
    } else if (c === '"' || c === "'") {
      quote = c;
    } else if (c === '(' || c === '[') {
      depth++;
    } else if (c === ')' || c === ']') {
      depth = Math.max(0, depth - 1);
    } else if (c === ',' && depth === 0) {
      parts.push(text.slice(start, i));
      start = i + 1;
    }
  }
  parts.push(text.slice(start));
  return parts;
}

const emptyBefore = (out) => out === '' || /[\s>+~]$/.test(out);

function normalisePart(part) {
  let out = '';
  let quote = '';
  let depth = 0;
  for (let i = 0; i < part.length; i++) {
    const c = part[i];
    if (c === '\\') {
      out += part.slice(i, i + 2);
      i++;
      continue;
    }
    if (quote) {
      if (c === quote) quote = '';
      out += c;
      continue;
    }
    if (c === '"' || c === "'") quote = c;
    else if (c === '(' || c === '[') depth++;
    else if (c === ')' || c === ']') depth = Math.max(0, depth - 1);
    if (c !== ':' || depth > 0) {
      out += c;
      continue;
    }
    const element = part[i + 1] === ':';
    const nameStart = i + (element ? 2 : 1);
    const name = /^[-\w]*/.exec(part.slice(nameStart))[0];
    const end = nameStart + name.length;
    const hasArgs = part[end] === '(';
    if (element || (!hasArgs && DROPPED.has(name.toLowerCase()))) {
      // A pseudo-element may carry an argument too: drop it with its parentheses.
      let stop = end;
      if (hasArgs) {
        let level = 0;
        for (; stop < part.length; stop++) {
          if (part[stop] === '(') level++;
          else if (part[stop] === ')' && --level === 0) break;
        }
        stop++;
      }
      if (emptyBefore(out)) out += '*';
      i = stop - 1;
      continue;
    }
    out += c;
  }
  return out.trim();
}

export function normaliseSelector(text) {
  return splitSelectorList(text).map(normalisePart).join(', ');
}
