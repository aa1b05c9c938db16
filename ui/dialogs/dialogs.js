// The page's own dialogs, each a promise of the learner's answer, opened in the
// dialog frame. Knows nothing of files or commands: the checks come in as
// functions. Every text the learner or a content file gave goes in as text,
// never as markup.
import { schemeBase } from '../shell/platform.js';
import { asciiLower } from '../shell/state.js';
import { button, el, iconEl, openDialog, questionHead, richNodes } from './dialog-frame.js';

// ---- Pure rules (also run outside the page) ----

export function nameProblemText(problem) {
  switch (problem?.code) {
    case 'bad_char':
      return ['A name cannot have ', { code: problem.char }, ' in it.'];
    case 'space_edge':
      return 'A name cannot start or end with a space.';
    case 'dots':
      return 'A name cannot end with a dot.';
    case 'too_long':
      return 'This name is too long. Make it shorter.';
    default:
      return 'Type a name first.';
  }
}

// The primary button of a message is the one marked, else the last; Escape
// gives the first button that is not the primary one, else the primary.
export function messageButtons(buttons) {
  const list = buttons?.length ? buttons : [{ id: 'ok', label: 'OK', primary: true }];
  let primary = list.findIndex((b) => b.primary);
  if (primary < 0) primary = list.length - 1;
  const other = list.find((_, i) => i !== primary);
  return { list, primary, cancel: (other ?? list[primary]).id };
}

export const CATEGORIES = [
  ['fun', 'Fun'],
  ['professional', 'Professional'],
  ['industrial', 'Industrial'],
  ['creative', 'Creative'],
  ['science', 'Science'],
  ['effects', 'Effects'],
];

export function categoryLabel(id) {
  return CATEGORIES.find(([key]) => key === id)?.[1] ?? String(id);
}

// The filter chips: All first, then each known category that has templates.
export function filterChips(templates) {
  const chips = [{ id: 'all', label: 'All', count: templates.length }];
  for (const [id, label] of CATEGORIES) {
    const count = templates.filter((t) => t.category === id).length;
    if (count) chips.push({ id, label, count });
  }
  return chips;
}

export function templatePreviewUrl(template, size) {
  const base = globalThis.trelvikGalleryBase ?? schemeBase('gallery');
  return `${base}${size}/${String(template.id).replace(/^template-/, '')}.webp`;
}

// Decoded pictures, at most `limit`, the most recently asked last. `decode`
// gives a promise that settles once the attempt ends (a failure counts as decoded).
export function pictureCache(decode, limit = 8) {
  const entries = new Map();
  return {
    get(url) {
      let entry = entries.get(url);
      if (entry) entries.delete(url);
      else entry = Promise.resolve(decode(url)).catch(() => {});
      entries.set(url, entry);
      while (entries.size > limit) entries.delete(entries.keys().next().value);
      return entry;
    },
    keys: () => [...entries.keys()],
  };
}

// The chips of the New File dialog, from the teaching kinds.
export function newFileChips(kinds) {
  const page = kinds.find((k) => k.isPage);
  const style = kinds.find((k) => k.previewMode === 'swap');
  const chips = [];
  if (page) chips.push({ id: 'page', label: 'Web page', ending: '.' + page.primaryExt, stem: page.defaultStem, kind: page });
  if (style) chips.push({ id: 'style', label: 'Style', ending: '.' + style.primaryExt, stem: style.defaultStem, kind: style });
  chips.push({ id: 'script', label: 'Script', ending: '.js', stem: 'script', kind: null });
  chips.push({ id: 'text', label: 'Text', ending: '.txt', stem: 'notes', kind: null });
  chips.push({ id: 'other', label: 'Other', ending: '', stem: '', kind: null });
  return chips;
}

export function extensionOf(name) {
  const dot = name.lastIndexOf('.');
  return dot > 0 ? asciiLower(name.slice(dot + 1)) : '';
}

// What the field names on a chip: {state 'empty'}, {state 'problem', problem,
// name} or {state 'ok', name, kind (a teaching kind or null), stem}.
export async function resolveName(chip, raw, { cleanName, checkName, kinds }) {
  if (chip.kind) {
    const stem = await cleanName(raw);
    if (!stem) return { state: 'empty' };
    return { state: 'ok', name: stem + chip.ending, kind: chip.kind, stem };
  }
  let text = raw;
  if (chip.ending && asciiLower(text).endsWith(chip.ending)) text = text.slice(0, text.length - chip.ending.length);
  if (text.trim() === '') return { state: 'empty' };
  const wanted = text + chip.ending;
  const reply = await checkName(wanted);
  if (reply?.problem) {
    return reply.problem.code === 'empty' ? { state: 'empty' } : { state: 'problem', problem: reply.problem, name: wanted };
  }
  const name = reply?.name ?? wanted;
  const ext = extensionOf(name);
  const kind = ext ? (kinds.find((k) => k.extensions.includes(ext)) ?? null) : null;
  return { state: 'ok', name, kind, stem: kind ? name.slice(0, name.lastIndexOf('.')) : null };
}

// The hint line under the field for a result (state 'taken' once the name was found taken).
export function newFileHint(result, chipId) {
  switch (result.state) {
    case 'empty':
      return chipId === 'other'
        ? { text: 'Type the whole name with its ending, like notes.md.', warn: false }
        : { text: 'Your file needs a name.', warn: true };
    case 'problem':
      return { text: nameProblemText(result.problem), warn: true };
    case 'taken':
      return { text: ['You already have a file called ', { code: result.name }, '.'], warn: true };
    default:
      return { text: ['You will get ', { code: result.name }, '.'], warn: false };
  }
}

export function saveErrorText(error, name) {
  if (error === 'folder_exists') return `You already have a folder called ${name} here. Pick another name.`;
  if (error === 'cannot_write') return 'Trelvik cannot save here. Choose another place.';
  return String(error);
}

// ---- Building blocks of the questions ----

function setRich(node, value) {
  node.replaceChildren(...richNodes(value));
}

function fileRows(files, fallbackIcon) {
  return el(
    'div.file-list',
    null,
    files.map((file) => {
      const item = typeof file === 'string' ? { name: file } : file;
      return el(
        item.picked ? 'div.file-row.picked' : 'div.file-row',
        null,
        iconEl(item.icon ?? fallbackIcon, 's24'),
        el('span.file-name', null, item.name),
        item.picked ? el('span.file-tag', null, 'You picked this') : null,
      );
    }),
  );
}

// ---- New ----

export function showNewDialog({ samples = [], templates = [], focusSamples = false, focusTemplates = false } = {}) {
  const inline = el(
    'button.card',
    { type: 'button', 'data-answer': JSON.stringify({ type: 'project', style: 'inline' }) },
    el('div.card-pic', null, iconEl('html-file', 's42 ic-html-file'), el('code.dlg-code', null, '<h1 style="color: teal">')),
    el('div', null, el('div.card-title', null, 'Style inside the page'), el('div.card-line', null, 'One file. Colors and fonts go right in your tags.')),
  );
  const file = el(
    'button.card',
    { type: 'button', 'data-answer': JSON.stringify({ type: 'project', style: 'file' }) },
    el(
      'div.card-pic',
      null,
      el('div.card-file', null, iconEl('html-file', 's36 ic-html-file'), 'my-page.html'),
      iconEl('linked-files-bold', 's24 tk-ink2'),
      el('div.card-file', null, iconEl('css-file', 's36 ic-css-file'), 'style.css'),
    ),
    el('div', null, el('div.card-title', null, 'Style in a separate file'), el('div.card-line', null, 'Two files. One for your page, one for how it looks.')),
  );
  const row = (iconId, title, line, answer) =>
    el(
      'button.row',
      { type: 'button', 'data-answer': JSON.stringify(answer) },
      iconEl(iconId, `s28 ic-${iconId}`),
      el('div.dlg-head-text', null, el('div.row-title', null, title), el('div.row-line', null, line)),
      iconEl('caret-right-bold', 's16 tk-ink3'),
    );
  const sampleRows = samples.map((s) =>
    row(s.style === 'file' ? 'sample-project' : 'html-file', s.title, s.blurb, { type: 'sample', id: s.id }),
  );
  const galleryRow = templates.length
    ? row('templates', 'Template gallery', `${templates.length} finished websites to explore and change.`, { type: 'templates' })
    : null;
  const content = [
    el('h2.new-title', { id: 'dlg-title' }, 'What do you want to make?'),
    el(
      'div.new-body',
      null,
      el('div.new-group', null, 'Start a new project'),
      el('div.cards', null, inline, file),
      el('div.new-group.second', null, 'Or open a sample project'),
      el('div.sample-box', null, sampleRows, galleryRow),
    ),
    el('div.new-foot', null, el('span.new-foot-line', null, 'Samples open as a copy, so you can change anything you like.'), button('Cancel', null)),
  ];
  const focus = () => (focusTemplates && galleryRow) || (focusSamples && sampleRows[0]) || inline;
  return openDialog({ cls: 'dlg-820', content, cancel: null, enterPrimary: false, focus }).answer;
}

// ---- Template gallery ----

let galleryFilter = 'all';
const galleryPreviews = pictureCache((url) => {
  const picture = new Image();
  picture.src = url;
  return picture.decode();
});

export function showTemplateDialog(templates = []) {
  const chips = filterChips(templates);
  if (!chips.some((c) => c.id === galleryFilter)) galleryFilter = 'all';
  const chipEls = chips.map((chip) =>
    el(
      'button.tpl-chip',
      { type: 'button', 'data-filter': chip.id, 'aria-pressed': 'false' },
      chip.label,
      el('span.tpl-count', null, String(chip.count)),
    ),
  );
  const list = el('div.tpl-list');
  const rows = [];
  const heads = [];
  let lastCategory;
  for (const t of templates) {
    if (t.category !== lastCategory) {
      const head = el('div.tpl-cat', null, categoryLabel(t.category));
      heads.push(head);
      list.append(head);
      lastCategory = t.category;
    }
    const rowEl = el(
      'button.tpl-row',
      { type: 'button', tabindex: -1, 'data-answer': JSON.stringify({ type: 'sample', id: t.id }) },
      el('img.tpl-thumb', { src: templatePreviewUrl(t, 'thumbs'), width: 80, height: 50, loading: 'lazy', alt: '' }),
      el('div.dlg-head-text', null, el('div.row-title', null, t.title), el('div.row-line.tpl-blurb', null, t.blurb)),
    );
    rowEl.style.setProperty('--tpl-accent', t.accent || '#0b6e69');
    rows.push({ el: rowEl, t });
    list.append(rowEl);
  }
  const big = el('img.tpl-big', { alt: '' });
  const name = el('div.tpl-name');
  const layoutLine = el('div.tpl-layout');
  const shows = el('ul.tpl-shows');
  const side = el(
    'div.tpl-side',
    null,
    el('div.tpl-frame', null, big),
    name,
    layoutLine,
    el('div.tpl-what', null, 'What it shows:'),
    shows,
  );
  const content = [
    el('h2.new-title', { id: 'dlg-title' }, 'Template gallery'),
    el('div.tpl-filters', { role: 'group', 'aria-label': 'Show templates' }, chipEls),
    el('div.tpl-body', null, list, side),
    el(
      'div.new-foot',
      null,
      button('Back', { type: 'back' }),
      el('span.new-foot-line', null, 'Each one opens as your own copy, with all its pages and pictures.'),
      button('Cancel', null),
    ),
  ];

  let dlg = null;
  let wanted = null;
  const visible = () => rows.filter((r) => !r.el.hidden);
  const preview = (t) => galleryPreviews.get(templatePreviewUrl(t, 'previews'));

  function setStop(rowEl) {
    for (const r of rows) r.el.tabIndex = r.el === rowEl ? 0 : -1;
  }

  function showInSide(t) {
    if (wanted === t) return;
    wanted = t;
    name.textContent = t.title;
    layoutLine.textContent = t.layout ?? '';
    shows.replaceChildren(...(t.shows ?? []).map((line) => el('li', null, iconEl('check-bold', 's16'), el('span', null, line))));
    const url = templatePreviewUrl(t, 'previews');
    preview(t).then(() => {
      if (wanted !== t || dlg.closed) return;
      big.src = url;
      big.alt = `The ${t.title} template`;
    });
    const shown = visible();
    const at = shown.findIndex((r) => r.t === t);
    for (const near of [shown[at + 1], shown[at - 1]]) if (near) preview(near.t);
  }

  function applyFilter(id) {
    galleryFilter = id;
    for (const chip of chipEls) {
      const on = chip.dataset.filter === id;
      chip.setAttribute('aria-pressed', on ? 'true' : 'false');
      chip.tabIndex = on ? 0 : -1;
    }
    for (const r of rows) r.el.hidden = id !== 'all' && r.t.category !== id;
    for (const head of heads) head.hidden = id !== 'all';
    list.scrollTop = 0;
    const first = visible()[0];
    if (first) {
      setStop(first.el);
      showInSide(first.t);
    }
  }

  function setup(shown) {
    dlg = shown;
    applyFilter(galleryFilter);
    for (const chip of chipEls) {
      chip.addEventListener('click', () => applyFilter(chip.dataset.filter));
      chip.addEventListener('keydown', (e) => {
        if (e.key !== 'ArrowLeft' && e.key !== 'ArrowRight') return;
        e.preventDefault();
        const at = chipEls.indexOf(chip);
        chipEls[(at + (e.key === 'ArrowRight' ? 1 : -1) + chipEls.length) % chipEls.length].focus();
      });
    }
    for (const r of rows) {
      r.el.addEventListener('mouseenter', () => {
        r.el.focus({ preventScroll: true });
        showInSide(r.t);
      });
      r.el.addEventListener('focus', () => {
        setStop(r.el);
        showInSide(r.t);
      });
      r.el.addEventListener('keydown', (e) => {
        if (e.key !== 'ArrowUp' && e.key !== 'ArrowDown') return;
        e.preventDefault();
        const shown = visible();
        const at = shown.findIndex((v) => v === r);
        const next = shown[(at + (e.key === 'ArrowDown' ? 1 : -1) + shown.length) % shown.length];
        next.el.focus();
      });
    }
    setTimeout(() => {
      if (!dlg.closed) for (const r of visible().slice(0, 6)) preview(r.t);
    }, 120);
  }

  const focus = () => visible()[0]?.el ?? chipEls.find((c) => c.dataset.filter === galleryFilter) ?? null;
  return openDialog({ cls: 'dlg-820 dlg-templates', content, cancel: null, enterPrimary: false, setup, focus }).answer;
}

// ---- Save ----

export function showSaveDialog({
  heading = 'Save your project',
  line = 'Trelvik makes a folder and puts all your files in it.',
  button: buttonLabel = 'Save my project',
  name = '',
  place = 'Documents',
  placePath = null,
  files = [],
  extraLine = null,
  cleanName,
  choosePlace,
  submit,
}) {
  const field = el('input', { type: 'text', id: 'save-name', spellcheck: 'false', autocorrect: 'off', autocapitalize: 'off', autocomplete: 'off' });
  field.value = name;
  const warning = el('p.dlg-note.warn', { role: 'status' });
  const placeName = el('span.place-name');
  const chooseButton = el('button.place-btn', { type: 'button' }, 'Choose a place');
  const folderLine = el('span');
  const primary = button(buttonLabel, undefined, true);
  const content = [
    el('h2.dlg-title-big', { id: 'dlg-title' }, heading),
    el('p.dlg-line-big', null, line),
    el('label.dlg-label', { for: 'save-name' }, 'Project name'),
    el('div.field', null, field),
    warning,
    el('div.dlg-label.place-label', null, 'Save it in'),
    el('div.place-row', null, iconEl('project-folder', 's24 tk-brand'), placeName, chooseButton),
    el(
      'div.get-box',
      { 'data-get': true },
      el('div.get-title', null, 'You will get'),
      el('div.get-folder', null, iconEl('project-folder', 's20 tk-brand'), folderLine),
      el(
        'div.get-files',
        null,
        files.map((f) => el('div.get-file', null, iconEl(f.icon ?? 'files', 's18'), el('span', null, f.name))),
        extraLine ? el('div.get-extra', null, extraLine) : null,
      ),
    ),
    el('div.dlg-btns.m20', null, button('Cancel', null), primary),
  ];

  let cleaned = name.trim().replace(/[/:]/g, '-');
  let error = '';
  let asked = 0;
  let dlg = null;
  let where = { name: place, path: placePath };

  const paint = () => {
    const shown = error || (cleaned === '' ? 'Your project needs a name.' : '');
    warning.textContent = shown;
    warning.hidden = shown === '';
    placeName.textContent = where.name;
    folderLine.textContent = `${where.name} / ${cleaned || '...'}`;
    primary.disabled = cleaned === '' || dlg.busy;
  };
  // Undefined when the answer is no longer wanted.
  const clean = async (raw) => {
    const number = ++asked;
    const out = await cleanName(raw);
    return dlg.closed || number !== asked ? undefined : out;
  };
  const recleaned = (out) => {
    if (out === undefined) return;
    cleaned = out;
    error = '';
    paint();
  };

  async function onChoose() {
    if (dlg.busy) return;
    const choice = await choosePlace(where.path);
    if (dlg.closed) return;
    // Back from the folder panel, Enter saves again rather than reopening it.
    field.focus();
    if (!choice) return;
    where = { name: choice.name, path: choice.path };
    error = '';
    paint();
  }

  async function onSubmit() {
    if (dlg.busy) return;
    dlg.busy = true;
    paint();
    const out = await clean(field.value);
    if (dlg.closed) return;
    if (out === undefined || out === '') {
      dlg.busy = false;
      if (out === '') cleaned = '';
      paint();
      return;
    }
    cleaned = out;
    let reply;
    try {
      reply = await submit(out, where.path);
    } catch {
      reply = { error: 'cannot_write' };
    }
    if (dlg.closed) return;
    dlg.busy = false;
    if (!reply) {
      dlg.finish({ name: out, parent: where.path });
      return;
    }
    error = saveErrorText(reply.error, out);
    paint();
    field.focus();
    field.select();
  }

  function setup(shown) {
    dlg = shown;
    paint();
    clean(field.value).then(recleaned);
    field.addEventListener('input', () => clean(field.value).then(recleaned));
    chooseButton.addEventListener('click', onChoose);
    primary.addEventListener('click', onSubmit);
  }
  return openDialog({ cls: 'dlg-560', content, cancel: null, setup, focus: () => field }).answer;
}

// ---- New File ----

export function showNewFileDialog({ kinds = [], startChip = null, cssName = null, pageName = null, cleanName, checkName, nameFree }) {
  const chips = newFileChips(kinds);
  let chip = chips.find((c) => c.id === startChip) ?? chips[0];
  const field = el('input', { type: 'text', id: 'nf-name', spellcheck: 'false', autocorrect: 'off', autocapitalize: 'off', autocomplete: 'off' });
  const ending = el('span.field-ext');
  const radios = chips.map((c) =>
    el('input', { type: 'radio', name: 'nf-kind', value: c.id, 'aria-label': c.ending ? `${c.label} ${c.ending}` : c.label }),
  );
  const chipRow = el(
    'div.nf-chips',
    { role: 'radiogroup', 'aria-label': 'Kind of file' },
    chips.map((c, i) =>
      el('label.nf-chip', null, radios[i], el('span.nf-face', null, c.label, c.ending ? [' ', el('code.nf-end', null, c.ending)] : null)),
    ),
  );
  const hint = el('p.nf-hint', { role: 'status' });
  const tick = el('input', { type: 'checkbox' });
  tick.checked = true;
  const tickText = el('span.tick-text');
  const tickRow = el('label.tick-row', null, tick, tickText);
  const make = el('button.btn.btn-primary', { type: 'button', 'data-primary': true }, 'Make the file');
  const content = [
    el('div.dlg-head.nf-head', null, el('div.dlg-tile', null, iconEl('file-plus', 's30')), el('h2.dlg-title', { id: 'dlg-title' }, 'Make a new file')),
    el('label.dlg-label.nf-label', { for: 'nf-name' }, 'Name'),
    el('div.field.mono', null, field, ending),
    chipRow,
    hint,
    tickRow,
    el('div.dlg-btns.m22', null, button('Cancel', null), make),
  ];

  let dlg = null;
  let typed = false;
  let checks = 0;
  let result = null;

  const tickSentence = () => {
    if (chip.id === 'page' && cssName) return `Use ${cssName} on this page`;
    if (chip.id === 'style' && pageName) return `Link it to ${pageName}, so the page uses it`;
    return null;
  };
  const paintChip = () => {
    ending.textContent = chip.ending;
    ending.hidden = chip.ending === '';
    radios.forEach((radio, i) => (radio.checked = chips[i] === chip));
    const sentence = tickSentence();
    tickRow.hidden = sentence === null;
    tickText.textContent = sentence ?? '';
  };
  const paintResult = () => {
    if (!result) {
      make.disabled = true;
      return;
    }
    const shown = newFileHint(result, chip.id);
    setRich(hint, shown.text);
    hint.classList.toggle('warn', shown.warn);
    make.disabled = result.state !== 'ok';
  };
  // Gives the usable result, or null. Only the newest check, on the chip it
  // started on, may show its answer.
  async function check() {
    const number = ++checks;
    const onChip = chip;
    const stale = () => dlg.closed || number !== checks || onChip !== chip;
    const found = await resolveName(onChip, field.value, { cleanName, checkName, kinds });
    if (stale()) return null;
    let next = found;
    if (found.state === 'ok') {
      const free = await nameFree(found.name);
      if (stale()) return null;
      if (!free) next = { ...found, state: 'taken' };
    }
    result = next;
    paintResult();
    return result.state === 'ok' ? result : null;
  }

  async function applyDefault() {
    typed = false;
    const onChip = chip;
    field.value = chip.stem;
    if (document.activeElement === field) field.select();
    await check();
    if (!dlg.closed && !typed && onChip === chip && result?.state === 'taken') {
      field.value = '';
      await check();
    }
  }

  async function onMake() {
    const usable = await check();
    if (!usable || dlg.closed) return;
    dlg.finish({
      chip: chip.id,
      kind: usable.kind?.id ?? null,
      stem: usable.stem,
      file: usable.name,
      tick: !tickRow.hidden && tick.checked,
    });
  }

  function setup(shown) {
    dlg = shown;
    paintChip();
    paintResult();
    field.addEventListener('input', () => {
      typed = true;
      check();
    });
    radios.forEach((radio, i) =>
      radio.addEventListener('change', () => {
        if (!radio.checked) return;
        chip = chips[i];
        paintChip();
        if (typed) check();
        else applyDefault();
      }),
    );
    make.addEventListener('click', onMake);
    applyDefault();
  }
  return openDialog({ cls: 'dlg-600', content, cancel: null, onEnter: onMake, setup, focus: () => field }).answer;
}

// ---- Questions ----

function question({ cls = 'dlg-560', iconId, amber = false, title, line, list = null, buttons, cancel }) {
  const content = [questionHead(iconId, amber, title, line)];
  if (list) content.push(list);
  content.push(el('div.dlg-btns', null, buttons));
  return openDialog({ cls, content, cancel }).answer;
}

export function showOpenAsk({ pickedName, folderName, files = [] }) {
  return question({
    iconId: 'open',
    title: 'Open all the files in this folder?',
    line: `You picked ${pickedName}. Its folder, ${folderName}, looks like a project: its HTML and CSS files go together.`,
    list: fileRows(files, 'files'),
    buttons: [button('Just this file', 'one'), button(`Open all ${files.length} files`, 'all', true)],
    cancel: 'one',
  });
}

export function showLinkedCssAsk({ pageName, files = [] }) {
  const one = files.length === 1;
  const nameOf = (f) => (typeof f === 'string' ? f : f.name);
  return question({
    iconId: 'open',
    title: one ? `Open ${nameOf(files[0])} too?` : 'Open its style files too?',
    line: one
      ? `${pageName} uses ${nameOf(files[0])}. Open it so you can change it.`
      : `${pageName} uses these files. Open them so you can change them.`,
    list: one ? null : fileRows(files, 'css-file'),
    buttons: [
      button('Just this page', 'no'),
      button(one ? `Open ${nameOf(files[0])} too` : `Open ${files.length} files too`, 'yes', true),
    ],
    cancel: 'no',
  });
}

export function saveAskTexts({ fileName = null, count = 0, wholeFile = false }) {
  if (!fileName && count > 0) {
    return {
      title: 'Save your work before closing?',
      line: `You changed ${count} files. If you do not save them, your new changes will be gone.`,
    };
  }
  return {
    title: `Save ${fileName} before closing?`,
    line: wholeFile
      ? 'You changed this file. If you do not save it, the whole file will be gone from your project.'
      : 'You changed this file. If you do not save it, your new changes will be gone.',
  };
}

// `files` (names or {name, icon}): listed under the line when the question is about several.
export function showSaveAsk(options) {
  const { title, line } = saveAskTexts(options);
  const several = !options.fileName && options.count > 0;
  return question({
    cls: 'dlg-540',
    iconId: 'save',
    title,
    line,
    list: several && options.files?.length ? fileRows(options.files, 'files') : null,
    buttons: [button("Don't save", 'discard'), button('Keep working', 'cancel'), button('Save my work', 'save', true)],
    cancel: 'cancel',
  });
}

export function showTakeOutAsk({ fileName }) {
  return question({
    cls: 'dlg-540',
    iconId: 'oops-hint',
    amber: true,
    title: `Take ${fileName} out of your project?`,
    line: 'Pages that use it will not find it any more.',
    buttons: [button('Keep it', 'keep', true), button('Take it out', 'remove')],
    cancel: 'keep',
  });
}

export function showMessage({ title, text, buttons } = {}) {
  const { list, primary, cancel } = messageButtons(buttons);
  return question({
    cls: 'dlg-540',
    iconId: 'oops-hint',
    amber: true,
    title,
    line: text,
    buttons: list.map((b, i) => button(b.label, b.id, i === primary)),
    cancel,
  });
}
