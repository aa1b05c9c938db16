// Asks this web engine whether it understands every piece of CSS and HTML the
// built-in content shows a learner, and says in plain sentences what it drops.
// The text work is plain functions; the engine is asked through CSS.supports and
// through style sheets that apply to nothing.

export const counted = { sheets: 0, pages: 0, snippets: 0, unread: [] };

export function resetCounted() {
  counted.sheets = 0;
  counted.pages = 0;
  counted.snippets = 0;
  counted.unread = [];
}

// Never reported as tags the engine lacks: they live inside svg, where the
// HTML engine has no kind for them.
const SVG_NAMES = new Set([
  'svg', 'math', 'circle', 'ellipse', 'line', 'path', 'polygon', 'polyline', 'rect', 'g', 'defs', 'use', 'symbol',
  'text', 'tspan', 'lineargradient', 'radialgradient', 'stop', 'clippath', 'mask', 'pattern', 'title', 'desc',
  'marker', 'filter', 'fegaussianblur', 'feoffset', 'feblend', 'fecolormatrix', 'femerge', 'femergenode', 'feflood',
  'fecomposite', 'feturbulence', 'fedisplacementmap', 'animate', 'animatetransform', 'image', 'foreignobject',
  'textpath',
]);

const VAR_PASSES = 6;

// ---- Text work ----

export const stripCssComments = (css) => css.replace(/\/\*[\s\S]*?(?:\*\/|$)/g, ' ');
export const stripHtmlComments = (html) => html.replace(/<!--[\s\S]*?(?:-->|$)/g, ' ');

// The end of a quoted string that opens at `at`, or the end of the text.
function stringEnd(text, at) {
  const quote = text[at];
  for (let i = at + 1; i < text.length; i++) {
    if (text[i] === '\\') i++;
    else if (text[i] === quote) return i;
  }
  return text.length;
}

// The index of the brace that closes the one at `open`, or the text's length.
export function matchingBrace(text, open) {
  let depth = 0;
  for (let i = open; i < text.length; i++) {
    const c = text[i];
    if (c === '"' || c === "'") i = stringEnd(text, i);
    else if (c === '{') depth++;
    else if (c === '}' && --depth === 0) return i;
  }
  return text.length;
}

// One level of blocks, left to right: {statement} | {stray} | {prelude, body}.
export function blocksOf(text) {
  const blocks = [];
  let at = 0;
  while (at < text.length) {
    const semi = text.indexOf(';', at);
    const brace = text.indexOf('{', at);
    if (semi >= 0 && (brace < 0 || semi < brace) && text.slice(at, semi).trim().startsWith('@')) {
      blocks.push({ statement: text.slice(at, semi).trim() });
      at = semi + 1;
    } else if (brace < 0) {
      const rest = text.slice(at).trim();
      if (rest) blocks.push({ stray: rest });
      break;
    } else {
      const close = matchingBrace(text, brace);
      blocks.push({ prelude: text.slice(at, brace).trim(), body: text.slice(brace + 1, close) });
      at = close + 1;
    }
  }
  return blocks;
}

// Splits at `separator` where it stands outside quotes, parentheses and brackets.
export function splitTop(text, separator) {
  const parts = [];
  let depth = 0;
  let from = 0;
  for (let i = 0; i < text.length; i++) {
    const c = text[i];
    if (c === '"' || c === "'") i = stringEnd(text, i);
    else if (c === '(' || c === '[') depth++;
    else if ((c === ')' || c === ']') && depth > 0) depth--;
    else if (c === separator && depth === 0) {
      parts.push(text.slice(from, i));
      from = i + 1;
    }
  }
  parts.push(text.slice(from));
  return parts.map((p) => p.trim()).filter(Boolean);
}

const withoutImportant = (value) => value.replace(/!\s*important\s*$/i, '').trim();

// The declarations of a body: {property, value} or {bad: the part}.
export function declarationsOf(body) {
  return splitTop(body, ';').map((part) => {
    const colon = part.indexOf(':');
    if (colon < 0) return { bad: part };
    return { property: part.slice(0, colon).trim().toLowerCase(), value: withoutImportant(part.slice(colon + 1)) };
  });
}

// Every custom property defined in the text; the first definition wins.
export function fillCustomProperties(css, table) {
  for (const [, name, value] of css.matchAll(/(--[\w\u0080-\uffff-]+)\s*:([^;{}]*)/g)) {
    if (!table.has(name)) table.set(name, withoutImportant(value));
  }
  return table;
}

// A var() whose fallback may hold one level of parentheses.
const VAR_CALL = /var\(\s*(--[\w\u0080-\uffff-]+)\s*(?:,((?:[^()]|\([^()]*\))*))?\)/g;

// The value with its var() references put in: {value, unresolved}.
export function resolveVars(value, table) {
  for (let pass = 0; pass < VAR_PASSES && value.includes('var('); pass++) {
    value = value.replace(VAR_CALL, (call, name, fallback) =>
      table.has(name) ? table.get(name) : fallback !== undefined ? fallback.trim() : call);
  }
  return { value, unresolved: value.includes('var(') };
}

export const unprefixed = (property) => property.replace(/^-(?:webkit|moz|ms|o)-/, '');

// Every distinct tag name written in the text, lower-cased. A name reads on
// through hyphens, as the tag scanner reads it, so <my-card> stays whole.
export function tagNamesOf(html) {
  return [...new Set([...html.matchAll(/<([A-Za-z][A-Za-z0-9-]*)/g)].map((m) => m[1].toLowerCase()))];
}

// The types written in double quotes on input elements.
export const inputTypesOf = (html) => [...html.matchAll(/<input\b[^>]*?\stype\s*=\s*"([^"]*)"/gi)].map((m) => m[1]);

// Whether some tag in the text carries the attribute.
export const carriesAttribute = (html, name) =>
  new RegExp('<[A-Za-z][^>]*?\\s' + name + '(?=[\\s=/>])', 'i').test(html);

// ---- Asking the engine ----

// The rules the engine keeps of a sheet that applies to nothing.
function keptRules(text) {
  const style = document.createElement('style');
  style.media = 'not all';
  style.textContent = text;
  document.head.append(style);
  try {
    return [...style.sheet.cssRules];
  } finally {
    style.remove();
  }
}

const supports = (property, value) => {
  try {
    return CSS.supports(property, value);
  } catch {
    return false;
  }
};

function works(declaration, table) {
  const { property, value } = declaration;
  if (property.startsWith('--')) return true;
  const resolved = resolveVars(value, table);
  return resolved.unresolved ? supports(property, 'inherit') : supports(property, resolved.value);
}

function checkDeclarations(body, place, where, table, problems) {
  if (body.includes('{')) {
    problems.push(where + ': a rule inside a rule (CSS nesting) in ' + place);
    return;
  }
  const declarations = declarationsOf(body);
  const good = declarations.map((d) => !d.bad && works(d, table));
  declarations.forEach((d, i) => {
    if (d.bad) return problems.push(where + ': "' + d.bad + '" in ' + place + ' is not a property and value');
    if (good[i]) return;
    // A prefixed fallback beside the standard form, in either order.
    const forgiven = declarations.some((o, j) => good[j] && j !== i && unprefixed(o.property) === unprefixed(d.property));
    if (!forgiven) problems.push(where + ': ' + d.property + ': ' + d.value + ' (in ' + place + ')');
  });
}

function checkStyleAttribute(text, where, table, problems) {
  const own = [];
  checkDeclarations(text, 'x', where, table, own);
  for (const problem of own) problems.push(problem.replace(/ \(in x\)$/, ' (in a style attribute)'));
}

function walkLevel(text, where, table, problems, inKeyframes) {
  const selectors = [];
  for (const block of blocksOf(text)) {
    if (block.stray !== undefined) {
      problems.push(where + ': text outside any rule: "' + block.stray.slice(0, 40) + '"');
    } else if (block.statement !== undefined) {
      if (!/^@(?:charset|import|layer)\b/i.test(block.statement)) problems.push(where + ': ' + block.statement);
    } else if (inKeyframes) {
      checkDeclarations(block.body, '@keyframes ' + block.prelude, where, table, problems);
    } else if (block.prelude.startsWith('@')) {
      const name = (block.prelude.match(/^@([\w-]*)/)[1] || '').toLowerCase();
      const [rule] = keptRules(block.prelude + '{}');
      if (!rule) {
        problems.push(where + ': ' + block.prelude + ' is not understood here');
        continue;
      }
      if (rule.media?.mediaText === 'not all' && !/not all/i.test(block.prelude)) {
        problems.push(where + ': ' + block.prelude + ' never matches here');
      }
      if (name === 'keyframes' || name === '-webkit-keyframes') walkLevel(block.body, where, table, problems, true);
      else if (name !== 'font-face') walkLevel(block.body, where, table, problems, false);
    } else {
      selectors.push(block.prelude);
      checkDeclarations(block.body, block.prelude, where, table, problems);
    }
  }
  if (!selectors.length) return;
  const kept = new Set(
    keptRules(selectors.map((s, i) => s + '{--n:' + i + '}').join('\n')).map((r) => r.style?.getPropertyValue('--n').trim()),
  );
  selectors.forEach((s, i) => {
    if (!kept.has(String(i))) problems.push(where + ': the selector ' + s + ' is not understood here');
  });
}

// ---- The checks ----

export function checkCss(css, where, table = new Map()) {
  const text = stripCssComments(css);
  fillCustomProperties(text, table);
  const problems = [];
  walkLevel(text, where, table, problems, false);
  return problems;
}

let unknownKinds = null;

// Whether the engine makes a generic element of no known kind for the name.
function isUnknownTag(name) {
  unknownKinds ??= new Map();
  if (!unknownKinds.has(name)) {
    let unknown;
    try {
      unknown = document.createElement(name) instanceof HTMLUnknownElement;
    } catch {
      unknown = true;
    }
    unknownKinds.set(name, unknown);
  }
  return unknownKinds.get(name);
}

const ENGINE_PROPERTY = { popover: ['div', 'popover'], popovertarget: ['button', 'popoverTargetElement'] };

export function checkHtml(html, where, table = new Map()) {
  const text = stripHtmlComments(html);
  const problems = [];
  for (const [, css] of text.matchAll(/<style\b[^>]*>([\s\S]*?)(?:<\/style\s*>|$)/gi)) {
    problems.push(...checkCss(css, where + ' <style>', table));
  }
  const doc = new DOMParser().parseFromString(text, 'text/html');
  for (const element of doc.querySelectorAll('[style]')) {
    checkStyleAttribute(element.getAttribute('style'), where, table, problems);
  }
  for (const name of tagNamesOf(text)) {
    if (!SVG_NAMES.has(name) && isUnknownTag(name)) problems.push(where + ': <' + name + '> is not a tag here');
  }
  for (const type of inputTypesOf(text)) {
    const input = document.createElement('input');
    input.setAttribute('type', type);
    if (input.type !== type.toLowerCase()) problems.push(where + ': <input type="' + type + '"> is a plain text box here');
  }
  for (const [attribute, [tag, property]] of Object.entries(ENGINE_PROPERTY)) {
    if (carriesAttribute(text, attribute) && !(property in document.createElement(tag))) {
      problems.push(where + ': the ' + attribute + ' attribute does nothing here');
    }
  }
  return problems;
}

export function checkFiles(files, owner) {
  const sheets = files.filter((f) => f.name.endsWith('.css'));
  const pages = files.filter((f) => f.name.endsWith('.html'));
  counted.sheets += sheets.length;
  counted.pages += pages.length;
  const table = new Map();
  const problems = [];
  for (const f of sheets) problems.push(...checkCss(f.code ?? '', owner + '/' + f.name, table));
  for (const f of pages) problems.push(...checkHtml(f.code ?? '', owner + '/' + f.name, new Map(table)));
  return problems;
}

const ONLY_STYLE_ATTRIBUTE = /^\s*style="([^"]*)"\s*$/;

function checkSnippet(language, text, where) {
  if (!text && !language) return [];
  if (!text || (language !== 'css' && language !== 'html')) {
    counted.unread.push(where + ' (lang ' + JSON.stringify(language ?? null) + ')');
    return [];
  }
  counted.snippets++;
  const problems = [];
  if (language === 'css') {
    if (text.includes('{')) return checkCss(text, where);
    checkStyleAttribute(text, where, new Map(), problems);
    return problems;
  }
  const attribute = text.match(ONLY_STYLE_ATTRIBUTE);
  if (!attribute) return checkHtml(text, where);
  checkStyleAttribute(attribute[1], where, new Map(), problems);
  return problems;
}

export function checkTopic(topic) {
  const where = 'help ' + topic.id;
  const problems = [];
  for (const entry of topic.code ?? []) problems.push(...checkSnippet(entry.lang, entry.text, where + ' code'));
  if (topic.insert) problems.push(...checkSnippet(topic.insert.lang, topic.insert.text, where + ' insert'));
  for (const way of topic.ways ?? []) {
    for (const step of way.steps ?? []) problems.push(...checkSnippet(step.lang, step.text, where + ' ' + way.title));
  }
  const files = (topic.files ?? []).filter((f) => typeof f.code === 'string' && f.code !== '');
  if (files.length) problems.push(...checkFiles(files, where));
  if (topic.lang) {
    for (const row of topic.rows ?? []) {
      problems.push(...checkSnippet(topic.lang, row.code, where + ' "' + row.means + '"'));
    }
  }
  return problems;
}
