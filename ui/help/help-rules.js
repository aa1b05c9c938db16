// The Help panel's rules that need no page: word look-up, search, legend tints,
// "**" marks, the recent-topics cache, Next, the group colours and the Copy timer.

export const KEEP_TOPICS = 8;
export const COPIED_MS = 1500;

const WORD_CUT = /[^a-z0-9-]+/;
const WORD_CHAR = /[A-Za-z0-9-]/;

function cutWords(text) {
  return new Set(text.split(WORD_CUT).filter(Boolean));
}

// A summary of the index with its search text, word set and keyword set.
export function withSearchFields(summary) {
  const keywords = (summary.keywords ?? '').toLowerCase();
  const searchText = (summary.title + ' ' + keywords).toLowerCase();
  return { ...summary, searchText, words: cutWords(searchText), keywordSet: cutWords(keywords) };
}

// The topic a looked-up word lands on, or null: a lesson that has it as a
// keyword, then a lesson, a recipe, a list whose title or keywords hold it.
export function topicForWord(topics, word) {
  const tries = [
    (t) => t.kind === 'lesson' && t.keywordSet.has(word),
    (t) => t.kind === 'lesson' && t.words.has(word),
    (t) => t.kind === 'recipe' && t.words.has(word),
    (t) => t.kind === 'list' && t.words.has(word),
  ];
  for (const test of tries) {
    const found = topics.find(test);
    if (found) return found;
  }
  return null;
}

// Search results are listed recipes first, each part in index order.
export function resultOrder(topics) {
  return [...topics.filter((t) => t.kind === 'recipe'), ...topics.filter((t) => t.kind !== 'recipe')];
}

export function searchKey(query) {
  return query.trim().toLowerCase();
}

export function matches(topic, key) {
  return topic.searchText.includes(key);
}

export function resultLine(count, query) {
  if (count === 1) return '1 topic found';
  if (count > 1) return count + ' topics found';
  return 'No topics found for "' + query.trim() + '"';
}

export function topicCount(n) {
  return n === 1 ? '1 topic' : n + ' topics';
}

// A marked text as pieces: every second piece between "**" pairs is marked.
export function markPieces(text) {
  return text
    .split('**')
    .map((piece, i) => ({ text: piece, marked: i % 2 === 1 }))
    .filter((piece) => piece.text !== '');
}

function standsAlone(text, at, word) {
  const before = at > 0 ? text[at - 1] : '';
  const after = text[at + word.length] ?? '';
  if (WORD_CHAR.test(word[0]) && before && WORD_CHAR.test(before)) return false;
  if (WORD_CHAR.test(word[word.length - 1]) && after && WORD_CHAR.test(after)) return false;
  return true;
}

// Per block, the legend ranges {from, to, entry, tint} sorted by start. Each
// entry takes one place in the first block that holds its word: the first free
// place where the word stands alone, else the first free place.
export function legendRanges(texts, legend) {
  const ranges = texts.map(() => []);
  legend.forEach((entry, index) => {
    const word = entry.word ?? '';
    if (!word) return;
    for (let b = 0; b < texts.length; b++) {
      const text = texts[b];
      const free = [];
      for (let at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + 1)) {
        const end = at + word.length;
        if (!ranges[b].some((r) => at < r.to && r.from < end)) free.push(at);
      }
      if (!free.length) continue;
      const at = free.find((place) => standsAlone(text, place, word)) ?? free[0];
      ranges[b].push({ from: at, to: at + word.length, entry: index, tint: entry.tint });
      break;
    }
  });
  for (const list of ranges) list.sort((a, b) => a.from - b.from);
  return ranges;
}

// The coloured runs cut at the range edges: plain pieces {text, cls} and, per
// range, one {range, pieces} holding the pieces inside it in order.
export function tintedPieces(runs, ranges) {
  const out = [];
  let at = 0;
  let r = 0;
  for (const run of runs) {
    let from = 0;
    while (from < run.text.length) {
      const pos = at + from;
      while (r < ranges.length && ranges[r].to <= pos) r++;
      const range = ranges[r];
      const inside = range && range.from <= pos;
      const edge = inside ? range.to : range ? range.from : Infinity;
      const to = Math.min(run.text.length, edge - at);
      const piece = { text: run.text.slice(from, to), cls: run.cls ?? '' };
      if (inside) {
        const last = out[out.length - 1];
        if (last && last.range === range) last.pieces.push(piece);
        else out.push({ range, pieces: [piece] });
      } else out.push(piece);
      from = to;
    }
    at += run.text.length;
  }
  return out;
}

// Topic views by id in the order of their last showing, the newest last.
export class TopicCache {
  constructor(keep = KEEP_TOPICS) {
    this.keep = keep;
    this.views = new Map();
  }
  get(id) {
    return this.views.get(id);
  }
  has(id) {
    return this.views.has(id);
  }
  // Kept without counting as shown (a view built for a request that gave up).
  keepView(id, view) {
    if (!this.views.has(id)) this.views.set(id, view);
  }
  // Marks the view shown; answers the one view that fell out, or null.
  shown(id, view) {
    this.views.delete(id);
    this.views.set(id, view);
    if (this.views.size <= this.keep) return null;
    const [oldId, oldView] = this.views.entries().next().value;
    this.views.delete(oldId);
    return oldView;
  }
  get size() {
    return this.views.size;
  }
}

// The topics of the topic's group, its place from 1 and the Next target with its label.
export function placeInGroup(topics, topic) {
  const same = topics.filter((t) => t.group === topic.group);
  const index = same.findIndex((t) => t.id === topic.id);
  const last = index === same.length - 1;
  const next = last ? same[0] : same[index + 1];
  return {
    place: index + 1,
    count: same.length,
    next,
    nextLabel: last ? 'Back to the first topic' : 'Next: ' + next.short,
  };
}

export function positionText(place, count) {
  return 'Topic ' + place + ' of ' + count;
}

const TILE_TOKENS = {
  '#dcf1ef': 'tile-brand',
  '#fde8dc': 'tile-html',
  '#e1ebfd': 'tile-css',
  '#e4eaf2': 'tile-gray',
  '#fef3c7': 'tile-amber',
};
const COLOR_TOKENS = {
  '#0b6e69': 'brand',
  '#c2410c': 'html',
  '#1d56c9': 'css',
  '#4a5a73': 'ink2',
  '#b45309': 'amber',
};

function paintOf(table, value) {
  const text = value ?? '';
  const token = table[text.toLowerCase()];
  if (token) return 'var(--' + token + ')';
  if (!text) return 'transparent';
  if (text.startsWith('#')) return text;
  return 'var(--' + text + ')';
}

export const tilePaint = (value) => paintOf(TILE_TOKENS, value);
export const iconPaint = (value) => paintOf(COLOR_TOKENS, value);

// "Copied!" until COPIED_MS after the last press; `show(true/false)` draws it.
export function copyFlash(show, clock = globalThis) {
  let timer = null;
  return () => {
    if (timer !== null) clock.clearTimeout(timer);
    show(true);
    timer = clock.setTimeout(() => {
      timer = null;
      show(false);
    }, COPIED_MS);
  };
}
