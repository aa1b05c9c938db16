// Own rows that make random well-formed edits from a fixed seed (repeated and
// unique ids, nested lists, tables, forms with named fields, inline styles,
// templates, select and textarea state) and hold the live page to a fresh load
// of its text after every one; a difference names the seed and the edit.
import { compareWithFresh, MEMBER_NAMES, withFreshLoads } from './self-test-morph.js';

// A small seeded generator (mulberry32), so a failing run can be run again.
function randomFrom(seed) {
  let a = seed >>> 0;
  const next = () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const int = (n) => Math.floor(next() * n);
  return { int, pick: (list) => list[int(list.length)], chance: (p) => next() < p };
}

const WORDS = ['sun', 'moon', 'cat', 'blue', 'river', 'stone', 'apple', 'kite', 'tree', 'star', 'fox', 'cloud'];
const IDS = ['card', 'item', 'top', 'i', 'box'];
const COLORS = ['red', 'teal', 'navy', 'rgb(10, 20, 30)', '#c60'];
const VOID = new Set(['input', 'br', 'img']);
// Children of these go on lines of their own.
const BLOCKY = new Set(['body', 'div', 'ul', 'ol', 'li', 'table', 'tbody', 'tr', 'form', 'select', 'template', 'section']);

const el = (tag, attrs = [], kids = []) => ({ tag, attrs, kids });

function markup(n) {
  if (typeof n === 'string') return n;
  const attrs = n.attrs.map(([k, v]) => (v === null ? ' ' + k : ` ${k}="${v}"`)).join('');
  if (VOID.has(n.tag)) return `<${n.tag}${attrs}>`;
  const sep = BLOCKY.has(n.tag) && n.kids.length ? '\n' : '';
  return `<${n.tag}${attrs}>${sep}${n.kids.map(markup).join(BLOCKY.has(n.tag) ? '\n' : '')}${sep}</${n.tag}>`;
}

export const randomPage = (body) =>
  '<!doctype html>\n<html lang="en">\n<head>\n<title>Random</title>\n</head>\n' + markup(body) + '\n</html>\n';

// Makers of children by the element that holds them.
function makers(r) {
  const words = () => Array.from({ length: 1 + r.int(3) }, () => r.pick(WORDS)).join(' ');
  const someId = () => (r.chance(0.5) ? [['id', r.pick(IDS)]] : []);
  const inline = () => {
    const k = r.int(4);
    if (k === 0) return words();
    if (k === 1) return el('b', [], [words()]);
    if (k === 2) return el('span', [['style', 'color: ' + r.pick(COLORS)]], [words()]);
    return el('a', [['href', '#' + r.pick(IDS)]], [words()]);
  };
  const li = (depth) => el('li', someId(), depth < 2 && r.chance(0.3) ? [words(), list(depth + 1)] : [words()]);
  const list = (depth = 0) => el(r.chance(0.7) ? 'ul' : 'ol', someId(), Array.from({ length: 1 + r.int(3) }, () => li(depth)));
  const td = () => el('td', [], [words()]);
  const tr = () => el('tr', [], Array.from({ length: 1 + r.int(3) }, td));
  const table = () => el('table', someId(), [el('tbody', [], Array.from({ length: 1 + r.int(3) }, tr))]);
  const option = () => el('option', r.chance(0.3) ? [['selected', null]] : [], [words()]);
  const field = () => {
    const name = r.pick(MEMBER_NAMES);
    const checked = r.chance(0.5) ? [['checked', null]] : [];
    const k = r.int(5);
    if (k === 0) return el('label', [], [words() + ' ', el('input', [['name', name], ['value', r.pick(WORDS)]])]);
    if (k === 1) return el('input', [['type', 'checkbox'], ['name', name], ...checked]);
    if (k === 2) return el('select', [['name', name]], Array.from({ length: 1 + r.int(3) }, option));
    if (k === 3) return el('input', [['type', 'radio'], ['name', r.pick(['pet', 'size'])], ['value', r.pick(WORDS)], ...checked]);
    return el('textarea', [['name', name]], [words()]);
  };
  const form = () => el('form', someId(), Array.from({ length: 1 + r.int(3) }, field));
  const para = () => el('p', [...someId(), ...(r.chance(0.3) ? [['style', 'color: ' + r.pick(COLORS)]] : [])],
    Array.from({ length: 1 + r.int(3) }, inline));
  const template = () => el('template', someId(), [para(), ...(r.chance(0.4) ? [list()] : [])]);
  const block = (inForm) => {
    const k = r.int(inForm ? 4 : 7);
    if (k === 0) return para();
    if (k === 1) return el('div', someId(), [para()]);
    if (k === 2) return list();
    if (k === 3) return table();
    if (k === 4) return form();
    if (k === 5) return template();
    return el('section', someId(), [para(), para()]);
  };
  return { words, inline, li, tr, td, option, field, block };
}

// The elements of the tree with their parents, the body left out.
function elements(body) {
  const out = [];
  const walk = (n, parent, inForm) => {
    for (const kid of n.kids) {
      if (typeof kid === 'string') continue;
      out.push({ node: kid, parent, inForm });
      walk(kid, kid, inForm || kid.tag === 'form');
    }
  };
  walk(body, body, false);
  return out;
}

function childFor(make, holder, inForm) {
  switch (holder.tag) {
    case 'ul':
    case 'ol':
      return make.li(0);
    case 'tbody':
      return make.tr();
    case 'tr':
      return make.td();
    case 'select':
      return make.option();
    case 'form':
      return make.field();
    case 'p':
      return make.inline();
    case 'b':
    case 'span':
    case 'a':
    case 'label':
      return make.words();
    case 'body':
    case 'div':
    case 'section':
    case 'li':
    case 'td':
    case 'template':
      return make.block(inForm);
    default:
      return null;
  }
}

const describe = (n) => typeof n === 'string' ? JSON.stringify(n) : `<${n.tag}${n.attrs.length ? ' ' + n.attrs.map(([k, v]) => (v === null ? k : `${k}="${v}"`)).join(' ') : ''}>`;
const clone = (n) => (typeof n === 'string' ? n : el(n.tag, n.attrs.map((a) => [...a]), n.kids.map(clone)));
const hasForm = (n) => typeof n !== 'string' && (n.tag === 'form' || n.kids.some(hasForm));

// One random edit of the tree, in place; answers what it did, or null when it found nothing to do.
function randomEdit(r, make, body) {
  const all = elements(body);
  const holders = [{ node: body, parent: null, inForm: false }, ...all];
  const kind = r.int(7);
  if (kind === 0) {
    const at = r.pick(holders);
    const kid = childFor(make, at.node, at.inForm || at.node.tag === 'form');
    if (!kid || (at.inForm && hasForm(kid))) return null;
    at.node.kids.splice(r.int(at.node.kids.length + 1), 0, kid);
    return 'add ' + describe(kid) + ' in ' + describe(at.node);
  }
  if (!all.length) return null;
  const { node, parent, inForm } = r.pick(all);
  if (kind === 1) {
    parent.kids.splice(parent.kids.indexOf(node), 1);
    return 'delete ' + describe(node) + ' from ' + describe(parent);
  }
  if (kind === 2) {
    const texts = node.kids.map((k, i) => (typeof k === 'string' ? i : -1)).filter((i) => i >= 0);
    if (!texts.length) return null;
    const i = r.pick(texts);
    node.kids[i] = make.words();
    return 'new words in ' + describe(node);
  }
  if (kind === 3) {
    const name = r.pick(['id', 'id', 'class', 'style', 'title', ...(node.tag === 'option' ? ['selected', 'selected'] : []),
      ...(node.tag === 'input' ? ['value', 'checked', 'name'] : [])]);
    const at = node.attrs.findIndex(([k]) => k === name);
    if (at >= 0 && r.chance(0.4)) {
      node.attrs.splice(at, 1);
      return 'drop ' + name + ' of ' + describe(node);
    }
    const value = { id: r.pick(IDS), class: r.pick(WORDS), style: 'color: ' + r.pick(COLORS), title: r.pick(WORDS),
      value: r.pick(WORDS), name: r.pick(['pet', 'size', ...MEMBER_NAMES]), selected: null, checked: null }[name];
    if (at >= 0) node.attrs[at][1] = value;
    else node.attrs.push([name, value]);
    return 'set ' + name + ' of ' + describe(node);
  }
  if (kind === 4) {
    if (inForm && hasForm(node)) return null;
    parent.kids.splice(parent.kids.indexOf(node) + 1, 0, clone(node));
    return 'copy ' + describe(node) + ' with its ids';
  }
  if (kind === 5) {
    const places = holders.filter((h) => h.node !== parent && h.node.tag === parent.tag && !contains(node, h.node));
    if (!places.length || (hasForm(node) && places.every((p) => p.inForm))) return null;
    const to = r.pick(places);
    if (to.inForm && hasForm(node)) return null;
    parent.kids.splice(parent.kids.indexOf(node), 1);
    to.node.kids.splice(r.int(to.node.kids.length + 1), 0, node);
    return 'move ' + describe(node) + ' to another ' + describe(to.node);
  }
  if (!['body', 'div', 'section', 'li', 'td', 'template'].includes(parent.tag) || ['li', 'tr', 'td', 'option'].includes(node.tag)) return null;
  const at = parent.kids.indexOf(node);
  parent.kids[at] = el('div', [['class', 'wrap']], [node]);
  return 'wrap ' + describe(node) + ' in a div';
}

function contains(outer, inner) {
  if (outer === inner) return true;
  return outer.kids.some((k) => typeof k !== 'string' && contains(k, inner));
}

// The edit from one text to the next as one change: what lies between their common start and end.
function changeBetween(before, after) {
  let from = 0;
  while (from < before.length && from < after.length && before[from] === after[from]) from++;
  let end = 0;
  while (end < before.length - from && end < after.length - from && before[before.length - 1 - end] === after[after.length - 1 - end]) end++;
  return { from, to: before.length - end, insert: after.slice(from, after.length - end) };
}

const SEEDS = [7, 29, 1234, 90210, 4242, 31337];
// Big pages are taken in by the window of their text that changed: these seeds
// make pages past that size, with plain paragraphs between the random blocks.
const BIG_SEEDS = [11, 2024];
const EDITS = 30;
const PADDING = 360;

export async function randomEditTests(h) {
  const { t } = h;
  const runs = [...SEEDS.map((seed) => [seed, false]), ...BIG_SEEDS.map((seed) => [seed, true])];
  for (const [seed, big] of runs) {
    const name = (big ? 'a big page, ' : '') + EDITS + ' random edits, seed ' + seed;
    await t('the live page is what its text makes: ' + name, async () => {
      const r = randomFrom(seed);
      const make = makers(r);
      const body = el('body', [], Array.from({ length: 4 + r.int(4) }, () => make.block(false)));
      for (let i = 0; big && i < PADDING; i++) {
        body.kids.splice(r.int(body.kids.length + 1), 0, el('p', [], ['Padding ' + i + ' with a few words to make the page long']));
      }
      await withFreshLoads(h, async (fresh) => {
        await h.openContent('Random', [['index.html', randomPage(body)]]);
        await h.settle();
        const tab = h.activeTab();
        const loadId = h.P.loadId;
        let problem = await compareWithFresh(h, fresh, tab);
        if (problem) throw new Error('seed ' + seed + ', the first load: ' + problem);
        for (let n = 1; n <= EDITS; n++) {
          let label = null;
          while (!label) label = randomEdit(r, make, body);
          const change = changeBetween(h.doc(), randomPage(body));
          h.view.dispatch({ changes: change, selection: { anchor: h.view.state.doc.length + change.insert.length - (change.to - change.from) }, userEvent: 'input.type' });
          problem = await compareWithFresh(h, fresh, tab);
          if (problem) throw new Error('seed ' + seed + ', edit ' + n + ' (' + label + '): ' + problem);
          if (h.P.loadId !== loadId) throw new Error('seed ' + seed + ', edit ' + n + ' (' + label + ') cost a reload');
        }
      });
    });
  }
}
