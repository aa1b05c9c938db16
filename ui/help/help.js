// The Help panel: the home view (search and the eight groups) and one view per
// topic, read through the help commands and acting through the shell's hooks.
import { previewBase } from '../shell/platform.js';
import {
  withSearchFields, topicForWord, resultOrder, searchKey, matches, resultLine, topicCount, markPieces,
  legendRanges, tintedPieces, TopicCache, placeInGroup, positionText, tilePaint, iconPaint, copyFlash,
} from './help-rules.js';

const SVG = 'http://www.w3.org/2000/svg';

const M = {
  container: null,
  hooks: null,
  indexWait: null,
  groups: [],
  topics: [],
  view: 'home',
  topicId: null,
  openGroup: 'start',
  query: '',
  home: null,
  cache: new TopicCache(),
  sequence: 0,
  shown: null,
  building: new Map(),
};

// ---- Small builders ----

function el(tag, cls, ...kids) {
  const node = document.createElement(tag);
  if (cls) node.className = cls;
  node.append(...kids);
  return node;
}

function iconNode(id, cls = 's16') {
  const svg = document.createElementNS(SVG, 'svg');
  svg.setAttribute('class', 'icon ' + cls);
  svg.setAttribute('aria-hidden', 'true');
  const use = document.createElementNS(SVG, 'use');
  use.setAttribute('href', '#i-' + id);
  svg.append(use);
  return svg;
}

function setIcon(svg, id) {
  svg.firstChild.setAttribute('href', '#i-' + id);
}

function button(cls, ...kids) {
  const node = el('button', cls, ...kids);
  node.type = 'button';
  return node;
}

function marked(cls, text) {
  const node = el('div', cls);
  for (const piece of markPieces(text)) node.append(piece.marked ? el('code', 'say-code', piece.text) : piece.text);
  return node;
}

// A view: its element, its scrolling part and the offset that part last had.
function makeView(node, scroller) {
  const view = { el: node, scroller, scrollTop: 0, onShow: null, onLeave: null };
  scroller.addEventListener('scroll', () => {
    if (!node.hidden) view.scrollTop = scroller.scrollTop;
  }, { passive: true });
  return view;
}

function showView(view) {
  const old = M.shown;
  if (old && old !== view) {
    old.el.hidden = true;
    old.onLeave?.();
  }
  if (view.el.parentNode !== M.container) M.container.append(view.el);
  view.el.hidden = false;
  M.shown = view;
  view.onShow?.();
  view.scroller.scrollTop = view.scrollTop;
}

// ---- The index ----

function loadIndex() {
  M.indexWait ??= Promise.resolve()
    .then(() => M.hooks.helpIndex())
    .then(
      (index) => {
        M.groups = index.groups ?? [];
        M.topics = (index.topics ?? []).map(withSearchFields);
        return index;
      },
      (error) => {
        M.indexWait = null;
        throw error;
      },
    );
  return M.indexWait;
}

const groupOf = (id) => M.groups.find((g) => g.id === id);
const isTried = (id) => Boolean(M.hooks.isTried?.(id));

// ---- Home ----

function buildHome() {
  const input = el('input');
  input.type = 'text';
  input.placeholder = 'Search help, like color or link';
  input.setAttribute('aria-label', 'Search help');
  input.spellcheck = false;
  input.autocomplete = 'off';
  input.setAttribute('autocorrect', 'off');
  input.setAttribute('autocapitalize', 'off');
  const bar = el('div', 'help-search-bar', el('label', 'search', iconNode('magnifying-glass-bold', 's20'), input));
  const browse = el('div', 'help-browse');
  const results = el('div', 'help-results');
  results.hidden = true;
  const scroll = el('div', 'help-scroll', browse, results);
  const node = el('div', 'help-view help-home', bar, scroll);
  const view = makeView(node, scroll);
  const home = Object.assign(view, { input, browse, results, sections: new Map(), resultRows: null, line: null, nothing: null, lineText: null });

  for (const group of M.groups) {
    const count = M.topics.filter((t) => t.group === group.id).length;
    const tile = el('span', 'help-tile', iconNode(group.icon, 's24'));
    tile.style.background = tilePaint(group.tile);
    tile.style.color = iconPaint(group.color);
    const caret = iconNode('caret-right-bold', 's18');
    const header = button(
      'help-group',
      tile,
      el('span', 'help-group-text', el('span', 'help-group-title', group.title), el('span', 'help-group-line', group.line)),
      el('span', 'help-group-count', topicCount(count)),
      caret,
    );
    header.setAttribute('aria-expanded', 'false');
    header.dataset.group = group.id;
    const box = el('div', 'help-topics');
    box.hidden = true;
    header.addEventListener('click', () => {
      M.openGroup = M.openGroup === group.id ? null : group.id;
      paintGroups();
    });
    const section = el('section', 'help-section', header, box);
    home.sections.set(group.id, { section, header, caret, box });
    browse.append(section);
  }
  input.addEventListener('input', () => {
    M.query = input.value;
    paintSearch();
  });
  return home;
}

function topicRow(topic) {
  const row = button('help-row', el('span', 'help-row-title', topic.title));
  if (isTried(topic.id)) row.append(el('span', 'help-tried', iconNode('check-bold', 's14'), 'Tried'));
  row.append(iconNode('caret-right-bold', 's16'));
  row.dataset.topic = topic.id;
  row.addEventListener('click', () => showTopic(topic.id));
  return row;
}

function paintGroups() {
  const home = M.home;
  if (!home) return;
  for (const [id, parts] of home.sections) {
    const open = id === M.openGroup;
    parts.header.setAttribute('aria-expanded', String(open));
    setIcon(parts.caret, open ? 'caret-down-bold' : 'caret-right-bold');
    parts.box.hidden = !open;
    if (!open) {
      parts.box.replaceChildren();
      continue;
    }
    const rows = [];
    let section = null;
    for (const topic of M.topics.filter((t) => t.group === id)) {
      if (topic.section && topic.section !== section) rows.push(el('div', 'help-subhead', topic.section));
      section = topic.section ?? null;
      rows.push(topicRow(topic));
    }
    parts.box.replaceChildren(...rows);
  }
}

function buildResults(home) {
  home.line = el('div', 'help-result-line');
  home.nothing = el('div', 'help-nothing', 'Try a word like ', el('b', '', 'color'), ', ', el('b', '', 'link'), ' or ',
    el('b', '', 'picture'), '.');
  home.resultRows = resultOrder(M.topics).map((topic) => {
    const row = button('help-row result', el('span', 'help-row-title', topic.title),
      el('span', 'help-row-group', groupOf(topic.group)?.title ?? ''), iconNode('caret-right-bold', 's16'));
    row.dataset.topic = topic.id;
    row.addEventListener('click', () => showTopic(topic.id));
    row.hidden = true;
    return { topic, row, shown: false };
  });
  home.results.append(home.line, ...home.resultRows.map((r) => r.row), home.nothing);
}

function paintSearch() {
  const home = M.home;
  const key = searchKey(M.query);
  home.browse.hidden = key !== '';
  home.results.hidden = key === '';
  if (!key) return;
  if (!home.resultRows) buildResults(home);
  let count = 0;
  for (const entry of home.resultRows) {
    const hit = matches(entry.topic, key);
    if (hit !== entry.shown) {
      entry.shown = hit;
      entry.row.hidden = !hit;
    }
    if (hit) count++;
  }
  const line = resultLine(count, M.query);
  if (line !== home.lineText) {
    home.lineText = line;
    home.line.textContent = line;
  }
  home.nothing.hidden = count !== 0;
}

function paintHome() {
  M.home ??= buildHome();
  if (M.home.input.value !== M.query) M.home.input.value = M.query;
  paintGroups();
  paintSearch();
}

function showHomeView() {
  paintHome();
  M.view = 'home';
  M.topicId = null;
  showView(M.home);
}

// ---- Code boxes ----

function drawBlock(pre, runs, ranges) {
  const nodes = [];
  const tints = new Map();
  for (const piece of tintedPieces(runs, ranges)) {
    if (piece.range) {
      const span = el('span', 'tint tint-' + piece.range.tint);
      for (const inner of piece.pieces) span.append(inner.cls ? el('span', inner.cls, inner.text) : inner.text);
      tints.set(piece.range.entry, span);
      nodes.push(span);
    } else nodes.push(piece.cls ? el('span', piece.cls, piece.text) : piece.text);
  }
  pre.replaceChildren(...nodes);
  return tints;
}

function copyButton(text) {
  const glyph = iconNode('copy-bold', 's14');
  const label = el('span', '', 'Copy');
  const node = button('copy-btn', glyph, label);
  const press = copyFlash((done) => {
    setIcon(glyph, done ? 'check-bold' : 'copy-bold');
    label.textContent = done ? 'Copied!' : 'Copy';
    node.classList.toggle('done', done);
  });
  node.addEventListener('click', () => {
    M.hooks.copyText(text);
    press();
  });
  return node;
}

async function runsOf(text, lang) {
  try {
    const runs = await M.hooks.highlight(text, lang);
    if (Array.isArray(runs) && runs.length) return runs;
  } catch {
    // A block that cannot be coloured shows as plain text.
  }
  return [{ text, cls: '' }];
}

// A code box of one row per block; the legend chips, when given, copy the
// tinted words as drawn, first plain and again once the colours come.
function codeBox(blocks, legend = []) {
  const box = el('div', 'code-box');
  const ranges = legendRanges(blocks.map((b) => b.text), legend);
  const chips = legend.map((entry) => el('span', 'legend-word', entry.word));
  const fill = (tintsPerBlock) => {
    const all = new Map();
    for (const tints of tintsPerBlock) for (const [entry, span] of tints) all.set(entry, span);
    chips.forEach((chip, i) => {
      const span = all.get(i);
      chip.className = span ? 'legend-word tint-' + legend[i].tint : 'legend-word';
      chip.replaceChildren(...(span ? [...span.childNodes].map((n) => n.cloneNode(true)) : [legend[i].word]));
    });
  };
  const pres = blocks.map((block) => {
    const pre = el('pre', 'code-block');
    pre.dataset.lang = block.lang;
    box.append(el('div', 'code-row', pre, copyButton(block.text)));
    return pre;
  });
  fill(blocks.map((block, b) => drawBlock(pres[b], [{ text: block.text, cls: '' }], ranges[b])));
  const coloured = Promise.all(blocks.map((block) => runsOf(block.text, block.lang))).then((runsPerBlock) => {
    fill(runsPerBlock.map((runs, b) => drawBlock(pres[b], runs, ranges[b])));
    box.dataset.coloured = 'true';
  });
  return { box, chips, coloured };
}

function resultBox(topic) {
  const files = topic.result?.files ?? [];
  if (!files.length) return null;
  const box = el('div', 'result-box', el('div', 'result-title', 'What you see'));
  for (const name of files) {
    const frame = el('iframe', 'result-frame');
    frame.setAttribute('sandbox', '');
    frame.title = 'What you see: ' + name;
    frame.tabIndex = -1;
    frame.src = previewBase + '__help/' + encodeURIComponent(topic.id) + '/' + encodeURIComponent(name);
    // The slot keeps the frame's place while the frame itself is out of the layout behind My page.
    const slot = el('div', 'result-slot', frame);
    slot.style.height = topic.result.height + 'px';
    box.append(slot);
  }
  return box;
}

// ---- Topic views ----

function topicHead(summary, withCount) {
  const group = groupOf(summary.group);
  const back = button('quiet back', iconNode('caret-left-bold', 's16'), group ? group.title : 'Help');
  back.addEventListener('click', () => (group ? showGroup(group.id) : showHome()));
  const head = el('div', 'topic-head', back);
  if (withCount) {
    const at = placeInGroup(M.topics, summary);
    head.append(el('span', 'topic-count', positionText(at.place, at.count)));
  }
  return head;
}

function nextButton(summary) {
  const at = placeInGroup(M.topics, summary);
  const next = button('quiet next', at.nextLabel, iconNode('arrow-right-bold', 's16'));
  next.addEventListener('click', () => showTopic(at.next.id));
  return next;
}

function topicShell(summary, topic, withCount, foot) {
  const body = el('div', 'topic-body', el('h2', 'topic-title', topic.title));
  const node = el('div', 'help-view help-topic', topicHead(summary, withCount), body);
  if (foot) node.append(foot);
  node.dataset.topic = topic.id;
  node.dataset.kind = topic.kind;
  return { node, body, view: makeView(node, body) };
}

// The topic's built-in pictures that its example names: they go into the project with the code.
function picturesOf(topic, text) {
  return (topic.files ?? []).filter((file) => file.picture === true && text.includes(file.name)).map((file) => file.name);
}

function addButton(insert, view, pictures) {
  const glyph = iconNode('plus-bold', 's18');
  const label = el('span', '', 'Add to my code');
  const node = button('btn btn-secondary btn-add', glyph, label);
  const paint = () => {
    const answer = M.hooks.canAdd(insert.lang) ?? {};
    const ok = answer === true || answer.ok === true;
    node.classList.toggle('off', !ok);
    if (ok) {
      node.removeAttribute('aria-disabled');
      node.removeAttribute('title');
    } else {
      node.setAttribute('aria-disabled', 'true');
      node.title = answer.reason ?? '';
    }
    return ok;
  };
  const reset = () => {
    setIcon(glyph, 'plus-bold');
    label.textContent = 'Add to my code';
  };
  node.addEventListener('pointerenter', paint);
  node.addEventListener('focus', paint);
  node.addEventListener('click', () => {
    if (!paint()) return;
    M.hooks.onAddToCode(insert.lang, insert.text, pictures);
    setIcon(glyph, 'check-bold');
    label.textContent = 'Added to my code';
  });
  view.onShow = paint;
  view.onLeave = reset;
  return node;
}

function lessonView(summary, topic) {
  const foot = el('div', 'topic-foot');
  if (topic.more) {
    const more = button('quiet more', iconNode('arrow-square-out-bold', 's16'), 'Read more online');
    more.addEventListener('click', () => M.hooks.openExternal(topic.more));
    foot.append(more);
  }
  foot.append(nextButton(summary));
  const { body, view } = topicShell(summary, topic, true, foot);
  body.append(el('p', 'topic-explain', topic.explain ?? ''));
  const legend = topic.legend ?? [];
  const code = codeBox(topic.code ?? [], legend);
  body.append(code.box);
  if (legend.length) {
    body.append(el('div', 'legend', ...legend.map((entry, i) =>
      el('div', 'legend-item', code.chips[i], el('span', 'legend-means', entry.means)))));
  }
  const result = resultBox(topic);
  if (result) body.append(result);
  const tryIt = button('btn btn-primary btn-try', iconNode('try-it', 's18'), 'Try it');
  tryIt.addEventListener('click', () => M.hooks.onTryIt(topic.id));
  const actions = el('div', 'topic-actions', tryIt);
  if (topic.insert) actions.append(addButton(topic.insert, view, picturesOf(topic, topic.insert.text)));
  body.append(actions);
  body.append(el('div', 'turn-box', iconNode('your-turn', 's26'),
    el('div', 'turn-text', el('b', 'turn-lead', 'Your turn:'), ' ' + (topic.turn ?? ''))));
  view.coloured = code.coloured;
  return view;
}

function recipeView(summary, topic) {
  const foot = el('div', 'topic-foot');
  if (topic.learn) {
    const learn = button('quiet learn', iconNode('help-bold', 's16'), 'Learn how it works');
    learn.addEventListener('click', () => showTopic(topic.learn));
    foot.append(learn);
  } else foot.append(el('span', 'foot-place'));
  foot.append(nextButton(summary));
  const { body, view } = topicShell(summary, topic, true, foot);
  body.append(marked('topic-explain', topic.explain ?? ''));
  const result = resultBox(topic);
  if (result) body.append(result);
  const colouring = [];
  for (const way of topic.ways ?? []) {
    const section = el('section', 'way');
    if (way.title) section.append(el('div', 'way-title', way.title));
    for (const step of way.steps ?? []) {
      section.append(marked('way-say', step.say ?? ''));
      if (step.text != null) {
        const code = codeBox([{ lang: step.lang ?? 'html', text: step.text }]);
        colouring.push(code.coloured);
        section.append(code.box);
      }
    }
    body.append(section);
  }
  if (topic.tip) {
    const tip = el('div', 'turn-text', el('b', 'turn-lead', 'Tip:'), ' ');
    tip.append(...marked('', topic.tip).childNodes);
    body.append(el('div', 'turn-box recipe-tip', iconNode('your-turn', 's26'), tip));
  }
  view.coloured = Promise.all(colouring);
  return view;
}

function listView(summary, topic) {
  const { body, view } = topicShell(summary, topic, false, null);
  const colouring = [];
  if (topic.lang) {
    for (const row of topic.rows ?? []) {
      const section = el('section', 'how-row', el('div', 'way-title', row.means ?? ''));
      if (row.tip) section.append(marked('way-say', row.tip));
      const code = codeBox([{ lang: topic.lang, text: row.code ?? '' }]);
      colouring.push(code.coloured);
      section.append(code.box);
      body.append(section);
    }
  } else {
    const table = el('table', 'lookup');
    for (const row of topic.rows ?? []) {
      const cell = el('td', 'lookup-code');
      if (row.color) {
        const swatch = el('span', 'swatch');
        swatch.style.background = row.color;
        cell.append(swatch);
      }
      cell.append(row.code ?? '');
      table.append(el('tr', '', cell, el('td', 'lookup-means', row.means ?? '')));
    }
    body.append(table);
  }
  view.coloured = Promise.all(colouring);
  return view;
}

function buildTopicView(topic) {
  const summary = M.topics.find((t) => t.id === topic.id) ?? withSearchFields(topic);
  const build = topic.kind === 'list' ? listView : topic.kind === 'recipe' ? recipeView : lessonView;
  const view = build(summary, topic);
  view.el.hidden = true;
  view.topicId = topic.id;
  return view;
}

async function topicViewFor(id) {
  const cached = M.cache.get(id);
  if (cached) return cached;
  // Two quick requests for one topic share one fetch and one view.
  let wait = M.building.get(id);
  if (!wait) {
    wait = Promise.resolve(M.hooks.helpTopic(id)).finally(() => M.building.delete(id));
    M.building.set(id, wait);
  }
  const topic = await wait;
  if (!topic) return null;
  const again = M.cache.get(id);
  if (again) return again;
  const view = buildTopicView(topic);
  M.cache.keepView(id, view);
  return view;
}

async function openTopic(id, seq) {
  const view = await topicViewFor(id);
  if (!view || seq !== M.sequence) return;
  M.view = 'topic';
  M.topicId = id;
  showView(view);
  const gone = M.cache.shown(id, view);
  gone?.el.remove();
}

// ---- Exports ----

// Show requests before this do nothing: there is no panel to fill yet.
export function initHelp(panel, hooks) {
  M.container = panel;
  M.hooks = hooks;
}

export async function showHome() {
  if (!M.hooks) return;
  const seq = ++M.sequence;
  await loadIndex();
  if (seq !== M.sequence) return;
  showHomeView();
}

export async function showGroup(groupId) {
  if (!M.hooks) return;
  const seq = ++M.sequence;
  await loadIndex();
  if (seq !== M.sequence) return;
  M.openGroup = groupId;
  M.query = '';
  showHomeView();
  requestAnimationFrame(() => {
    if (M.view === 'home' && M.shown === M.home) M.home.sections.get(groupId)?.section.scrollIntoView({ block: 'nearest' });
  });
}

export async function showTopic(id) {
  if (!M.hooks) return;
  const seq = ++M.sequence;
  await loadIndex();
  if (seq !== M.sequence) return;
  await openTopic(id, seq);
}

export async function showWord(word) {
  if (!M.hooks) return;
  const key = String(word ?? '').trim().toLowerCase();
  if (!key) {
    const current = M.view === 'topic' ? M.cache.get(M.topicId) : null;
    if (current) showView(current);
    else await showHome();
    return;
  }
  const seq = ++M.sequence;
  await loadIndex();
  if (seq !== M.sequence) return;
  const found = topicForWord(M.topics, key);
  if (found) return openTopic(found.id, seq);
  M.query = key;
  showHomeView();
}

export function refreshTried() {
  if (M.home) paintGroups();
}

export function refreshCanAdd() {
  M.shown?.onShow?.();
}
