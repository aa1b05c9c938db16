// Self-test rows of the Help panel: the search field's own editing, every
// lesson's Try it and live result, every topic's screen, the recipes, search
// and word look-up, Try it twice, the style-file example, and Add to my code.
import * as help from '../../help/help.js';

const CHARSET = '<meta charset="utf-8">';

const panel = () => document.getElementById('help-panel');
const shownView = () => [...(panel()?.children ?? [])].find((v) => !v.hidden) ?? null;
const shownTitle = () => shownView()?.querySelector('.topic-title')?.textContent ?? null;
const searchField = () => panel()?.querySelector('.help-search-bar input') ?? null;
const visible = (node) => Boolean(node) && node.getClientRects().length > 0;

async function openHelp(h) {
  h.showRight('help');
  await help.showHome();
}

function typeSearch(text) {
  const field = searchField();
  if (!field) throw new Error('Help home has no search field');
  field.value = text;
  field.dispatchEvent(new Event('input', { bubbles: true }));
}

const shownResults = () => [...panel().querySelectorAll('.help-row.result')].filter((row) => !row.hidden);

// What the clipboard holds, pasted by the web view into a field of our own
// (test runs let the page's script paste).
async function clipboardText() {
  const field = document.createElement('textarea');
  field.style.cssText = 'position: fixed; left: -1000px; top: 0; width: 200px; height: 60px';
  const focused = document.activeElement;
  document.body.append(field);
  try {
    field.focus();
    if (!document.execCommand('paste')) throw new Error('the web view would not paste');
    // The paste can land a moment later than the command returns.
    for (let i = 0; i < 100 && !field.value; i++) await new Promise((resolve) => setTimeout(resolve, 10));
    return field.value;
  } finally {
    field.remove();
    focused?.focus?.();
  }
}

// Every written line of `example`, in its order, among the lines of `text`.
function holdsLines(text, example) {
  const lines = text.split('\n').map((line) => line.trim());
  let at = 0;
  for (const line of example.split('\n').map((l) => l.trim()).filter(Boolean)) {
    at = lines.indexOf(line, at) + 1;
    if (!at) return false;
  }
  return true;
}

const words = (text) => (text ?? '').replace(/\s+/g, ' ').trim();
const bodyText = (html) => new DOMParser().parseFromString(html, 'text/html').body.textContent;

async function lessonsOf(h, run) {
  const index = await run.helpIndex();
  h.assert(index, 'no Help index');
  return index.topics.filter((t) => t.kind === 'lesson');
}

// 41, beside the other rows of text fields.
export async function searchFieldTests(h) {
  await h.t('Select All and Undo act on the field with the focus', async () => {
    await h.sample('space-club');
    const code = h.doc();
    await openHelp(h);
    typeSearch('color');
    const field = searchField();
    field.focus();
    field.setSelectionRange(5, 5);
    h.eq(document.activeElement, field, 'the focus');
    h.runCommand('select-all');
    h.eq(field.selectionStart, 0, 'selection start in the field');
    h.eq(field.selectionEnd, 5, 'selection end in the field');
    h.assert(h.view.state.selection.main.empty, 'select-all selected code too');
    h.eq(h.doc(), code, 'the code');
    typeSearch('');
  });

  // Help behind My page stays laid out, only out of sight.
  await h.t('Help sent behind My page keeps neither the focus nor a press', async () => {
    await h.sample('space-club');
    await openHelp(h);
    const field = searchField();
    field.focus();
    h.eq(document.activeElement, field, 'the focus in the search field');
    h.showRight('page');
    h.assert(!panel().contains(document.activeElement), 'the focus stayed in Help behind My page');
    const box = field.getBoundingClientRect();
    const hit = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
    h.assert(hit && !panel().contains(hit), 'a press where the search field was reaches Help');
  });

  // The panel behind is only clipped away; the Tab key moves the focus with focus(),
  // so a focus() call into it stands for a Tab or Shift+Tab that lands there.
  await h.t('the panel behind the other is skipped by the focus both ways and by assistive tools', async () => {
    await h.sample('space-club');
    await openHelp(h);
    h.showRight('page');
    const page = h.$('page-panel');
    const follows = (a, b) => Boolean(a.compareDocumentPosition(b) & Node.DOCUMENT_POSITION_FOLLOWING);
    h.eq(JSON.stringify([page.getAttribute('aria-hidden'), panel().getAttribute('aria-hidden')]), '[null,"true"]', 'aria-hidden of My page and Help');
    h.$('btn-point').focus();
    searchField().focus();
    const landed = document.activeElement;
    h.assert(!panel().contains(landed) && landed !== document.body, 'Tab from My page into Help behind it: ' + (landed?.id || landed?.tagName));
    h.showRight('help');
    h.eq(JSON.stringify([page.getAttribute('aria-hidden'), panel().getAttribute('aria-hidden')]), '["true",null]', 'aria-hidden with Help in front');
    searchField().focus();
    h.$('btn-point').focus();
    const back = document.activeElement;
    h.assert(!page.contains(back) && back !== document.body && follows(back, page), 'Shift+Tab from Help into My page behind it: ' + (back?.id || back?.tagName));
    h.showRight('page');
  });
}

// The rows of Help topics, Try it and Add to my code, after 67.
export async function helpTests(h, run) {
  const { t } = h;
  const lessonsShown = 53;

  // A learner who read an animation lesson and went back to My page: behind it the
  // example frames leave the layout, since a clipped frame that moves redraws the
  // window all the time (the redraws are counted in tests/blackbox). Help comes back as it was.
  await t('an animated example rests behind My page, and comes back in its place with its page', async () => {
    await h.sample('space-club');
    await openHelp(h);
    await help.showTopic('spin-pulse');
    const frames = [...shownView().querySelectorAll('.result-frame')];
    h.assert(frames.length > 0, 'the lesson shows no example');
    frames[0].scrollIntoView({ block: 'center' });
    const places = () => JSON.stringify(frames.map((f) => f.getBoundingClientRect().toJSON()));
    const pages = () => JSON.stringify(frames.map((f) => f.src));
    const scrolled = () => JSON.stringify([...shownView().querySelectorAll('*')].filter((n) => n.scrollTop > 0).map((n) => n.scrollTop));
    const [place, page, scroll] = [places(), pages(), scrolled()];
    h.assert(scroll !== '[]', 'the example was in sight without scrolling');
    h.eq(frames.filter(visible).length, frames.length, 'example frames laid out in front');
    h.showRight('page');
    h.eq(frames.filter(visible).length, 0, 'example frames laid out behind My page');
    h.eq(scrolled(), scroll, 'the lesson\'s scroll behind My page');
    h.showRight('help');
    h.eq(places(), place, 'the example frames\' places when Help comes back');
    h.eq(pages(), page, 'the example frames\' pages when Help comes back');
    h.eq(frames.filter(visible).length, frames.length, 'example frames laid out when Help comes back');
  });

  await t('every lesson opens with a Try it that loads a working page', async () => {
    const lessons = await lessonsOf(h, run);
    h.assert(lessons.length >= lessonsShown, 'only ' + lessons.length + ' lessons');
    for (const lesson of lessons) {
      await openHelp(h);
      await help.showTopic(lesson.id);
      const tryIt = shownView()?.querySelector('.btn-try');
      h.assert(tryIt, lesson.id + ' has no Try it');
      tryIt.click();
      await h.until(() => h.activeTab()?.topicId === lesson.id, 'a tab of ' + lesson.id);
      await h.settle();
      h.assert(visible(h.$('practice-bar')), lesson.id + ': no practice bar');
      // The practice copy holds the example the lesson shows, line by line,
      // and the page on the right is that copy's page.
      const topic = await h.invoke('help_topic', { id: lesson.id });
      const texts = h.tabsOf(h.activeProject()).map((tab) => tab.state.doc.toString());
      for (const example of topic.code) {
        h.assert(texts.some((text) => holdsLines(text, example.text)),
          lesson.id + ': no practice file holds the example ' + JSON.stringify(example.text));
      }
      const body = await h.probe('body', 'display');
      h.assert(body.found, lesson.id + ': the page has no body');
      h.eq(words(body.text), words(bodyText(h.doc())), lesson.id + ': the text of the page');
      await h.flows.__closeAllNow();
    }
    return lessons.length + ' lessons';
  });

  await t('every lesson\'s result frames load their page and pictures', async () => {
    const lessons = await lessonsOf(h, run);
    h.showRight('help');
    const problems = [];
    for (const lesson of lessons) {
      const topic = await h.invoke('help_topic', { id: lesson.id });
      const place = '/__help/' + encodeURIComponent(lesson.id) + '/';
      const shown = topic.result.files;
      const pictures = topic.files.filter((f) => f.picture && shown.some((name) => {
        const page = topic.files.find((p) => p.name === name);
        return page?.code?.includes(f.name);
      }));
      const wanted = [...shown, ...pictures.map((p) => p.name)].map((name) => place + encodeURIComponent(name));
      await help.showTopic(lesson.id);
      const frames = [...shownView().querySelectorAll('.result-frame')];
      h.eq(frames.length, shown.length, lesson.id + ' result frames');
      const answers = await h.until(async () => {
        const trace = await h.invoke('test_preview_trace');
        const lines = trace.filter((line) => line.includes(' answer ') && line.includes(place));
        return wanted.every((w) => lines.some((line) => line.endsWith(w))) && lines;
      }, () => lesson.id + ' to load ' + wanted.join(', '));
      for (const line of answers) if (!/ answer 200 /.test(line)) problems.push(line);
    }
    h.eq(problems.join('; '), '', 'answers other than 200');
    return lessons.length + ' lessons';
  });

  await t('Help home shows each group title with its line under it, not run together', async () => {
    await openHelp(h);
    const headers = [...panel().querySelectorAll('.help-group')];
    h.eq(headers.length, 8, 'groups on Help home');
    for (const header of headers) {
      const title = header.querySelector('.help-group-title').getBoundingClientRect();
      const line = header.querySelector('.help-group-line').getBoundingClientRect();
      const where = (r) => Math.round(r.left) + ',' + Math.round(r.top) + '-' + Math.round(r.bottom);
      h.assert(line.top >= title.bottom - 0.5 && Math.abs(line.left - title.left) < 0.6,
        header.dataset.group + ': the title at ' + where(title) + ', its line at ' + where(line));
    }
  });

  await t('a narrow Help side wraps lesson code and look-up code between words, not inside them', async () => {
    const left = h.$('left');
    // The words of a box that come out on two lines, though one line could hold them.
    const splitWords = (box) => {
      const nodes = [];
      const walker = document.createTreeWalker(box, NodeFilter.SHOW_TEXT);
      for (let at = 0, node; (node = walker.nextNode()); at += node.data.length) nodes.push([node, at]);
      const place = (offset) => {
        const [node, at] = nodes.findLast(([, start]) => start <= offset);
        return [node, offset - at];
      };
      const style = getComputedStyle(box);
      const width = box.getBoundingClientRect().width - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
      const pen = document.createElement('canvas').getContext('2d');
      pen.font = style.font;
      const split = [];
      for (const match of box.textContent.matchAll(/\S+/g)) {
        const range = document.createRange();
        range.setStart(...place(match.index));
        range.setEnd(...place(match.index + match[0].length - 1));
        range.setEnd(range.endContainer, range.endOffset + 1);
        // A tinted word's box sits a pixel above its text: lines are told apart by more than that.
        const tops = [...range.getClientRects()].filter((r) => r.width > 0).map((r) => r.top);
        if (Math.max(...tops) - Math.min(...tops) > 10 && pen.measureText(match[0]).width < width) split.push(match[0]);
      }
      return split;
    };
    try {
      left.style.flex = '0 0 880px';
      h.showRight('help');
      for (const [id, selector] of [['pictures', '.code-block'], ['web-pictures', '.code-block'], ['keyboard-shortcuts', '.lookup-code']]) {
        await help.showTopic(id);
        await h.wait(50);
        const boxes = [...shownView().querySelectorAll(selector)];
        h.assert(boxes.length, id + ' has no ' + selector);
        const wrapped = boxes.some((box) => box.getClientRects().length && box.getBoundingClientRect().height > 40);
        h.assert(wrapped || selector === '.lookup-code', id + ': the side is not narrow enough to wrap the code');
        const split = boxes.flatMap(splitWords);
        h.eq(split.join(' '), '', id + ': words cut at the end of a line');
      }
    } finally {
      left.style.flex = '';
    }
  });

  await t('every topic renders its screen', async () => {
    const index = await run.helpIndex();
    h.assert(index.topics.length >= 100, 'only ' + index.topics.length + ' topics');
    h.showRight('help');
    for (const topic of index.topics) {
      await help.showTopic(topic.id);
      const view = shownView();
      h.eq(view?.dataset.topic, topic.id, 'the shown topic');
      h.eq(shownTitle(), topic.title, topic.id + ' title');
      const full = await h.invoke('help_topic', { id: topic.id });
      if (topic.kind === 'lesson') {
        h.assert(view.querySelector('.result-frame'), topic.id + ' has no result frame');
        await h.until(() => view.querySelector('.code-box[data-coloured]'), topic.id + ' coloured code');
        h.assert(view.querySelector('.code-block span[class^="c-"], .code-block .tint span[class^="c-"]'), topic.id + ' code has no colours');
        h.eq(view.querySelectorAll('.code-row .copy-btn').length, full.code.length, topic.id + ' Copy buttons');
      }
      if (topic.kind === 'recipe') {
        const steps = full.ways.flatMap((w) => w.steps).filter((s) => s.text != null).length;
        h.eq(view.querySelectorAll('.code-row .copy-btn').length, steps, topic.id + ' Copy buttons');
      }
    }
    return index.topics.length + ' topics';
  });

  await t('recipes: the group has sections, and a recipe says where and copies', async () => {
    await openHelp(h);
    await help.showGroup('recipes');
    const box = panel().querySelector('.help-group[data-group="recipes"] + .help-topics');
    h.eq(box.querySelectorAll('.help-subhead').length, 8, 'section headings');
    h.eq(box.querySelectorAll('.help-row').length, 41, 'recipes');
    await help.showTopic('want-red-text');
    const view = shownView();
    const text = view.textContent;
    for (const words of ['Make my text red', 'Inline style: just one tag', 'Style block: all paragraphs on this page',
      'Style file: all paragraphs on all your pages', 'just before </head>', 'style.css', 'What you see']) {
      h.assert(text.includes(words), 'the recipe does not say ' + JSON.stringify(words));
    }
    const copies = [...view.querySelectorAll('.copy-btn')];
    h.eq(copies.length, 5, 'Copy buttons');
    run.lastCopied = 'p {\n  color: red;\n}';
    await h.invoke('copy_text', { text: 'nothing copied yet' });
    copies[3].click();
    h.eq(copies[3].textContent, 'Copied!', 'after the click');
    h.assert(copies[3].classList.contains('done'), 'no done class');
    h.eq(await clipboardText(), run.lastCopied, 'the clipboard after Copy');
    await h.until(() => copies[3].textContent === 'Copy', 'Copy to come back', 2500);
  });

  await t('a recipe has a lesson to learn from, and search shows recipes first', async () => {
    h.showRight('help');
    await help.showTopic('want-red-text');
    const learn = [...shownView().querySelectorAll('.topic-foot button')].find((b) => b.textContent === 'Learn how it works');
    h.assert(learn, 'no Learn how it works');
    learn.click();
    await h.until(() => shownView()?.dataset.topic === 'colors', 'the lesson on colours');
    await openHelp(h);
    typeSearch('red');
    h.eq(shownResults()[0]?.querySelector('.help-row-title').textContent, 'Make my text red', 'the first result');
    typeSearch('');
  });

  await t('E2: a goes to Links, and a recipe word opens the recipe', async () => {
    h.showRight('help');
    await help.showWord('a');
    h.eq(shownView()?.dataset.topic, 'links', 'a');
    h.assert(shownTitle().includes('Links'), 'the title of a');
    await help.showWord('hotpink');
    h.eq(shownTitle(), 'Color names', 'hotpink');
    await help.showWord('highlight');
    h.eq(shownTitle(), 'Put color behind my text', 'highlight');
  });

  await t('new pages and samples say charset, and no hint comes from it', async () => {
    await h.flows.__openContent(await h.invoke('new_project', { style: 'inline' }), 'new');
    h.showRight('page');
    h.assert(h.doc().includes(CHARSET), 'the starter has no charset line');
    await h.wait(1000);
    h.assert(!h.activeTab().view.dom.querySelector('.hint-box'), 'the starter shows a hint');
    const added = await h.invoke('new_file', { kind: 'html', stem: 'about', css: null });
    h.assert(added?.text?.includes(CHARSET), 'a page from + has no charset line');
    const samples = (await h.invoke('samples')).filter((s) => s.group !== 'template');
    for (const sample of samples) {
      const content = await h.invoke('open_sample', { id: sample.id });
      for (const file of content.files.filter((f) => f.name.endsWith('.html'))) {
        h.assert(file.code.includes(CHARSET), sample.id + '/' + file.name + ' has no charset line');
      }
    }
    const bones = await h.invoke('help_topic', { id: 'bones' });
    h.assert(bones.code[0].text.includes(CHARSET), 'the first code of bones');
    h.assert(bones.legend.some((e) => e.word.includes(CHARSET)), 'the legend of bones');
  });

  await t('Try it twice jumps to the copy, with the changes', async () => {
    await openHelp(h);
    await help.showTopic('headings');
    shownView().querySelector('.btn-try').click();
    await h.until(() => h.activeTab()?.topicId === 'headings', 'the practice tab');
    await h.settle();
    h.eq(h.$('page-label').textContent, 'Showing the practice page', 'the page label');
    h.assert(h.$('tab-list').textContent.includes('Practice'), 'no tab labelled Practice');
    h.eq(h.$('page-hint').textContent, 'This is a practice copy', 'the hint');
    h.assert(h.$('practice-bar').textContent.includes('Your turn:'), 'the practice bar says no "Your turn:"');
    const path = h.activeTab().path;
    h.typeAfter('<h2>My dog', ' and cat');
    await openHelp(h);
    await help.showTopic('headings');
    shownView().querySelector('.btn-try').click();
    await h.until(() => h.S.rightView === 'page', 'the page side');
    h.eq(h.activeTab().path, path, 'the same copy');
    h.eq(h.S.tabs.length, 1, 'tabs');
    h.assert(h.doc().includes('My dog and cat'), 'the change is gone');
    h.assert(h.S.prefs.tried.includes('headings'), 'not counted as tried');
  });

  // Our own row: a double click on Try it while the first copy is still opening.
  await t('Try it twice at once opens one practice copy', async () => {
    await openHelp(h);
    await help.showTopic('headings');
    const button = shownView().querySelector('.btn-try');
    button.click();
    button.click();
    await h.until(() => h.activeTab()?.topicId === 'headings', 'the practice tab');
    await h.wait(500);
    await h.flows.tryIt('headings');
    const practice = [...h.S.projects.values()].filter((p) => p.kind === 'practice');
    h.eq(practice.length, 1, 'practice projects');
    h.eq(h.S.tabs.filter((tab) => tab.topicId === 'headings').length, 1, 'practice tabs');
    h.eq(h.S.prefs.tried.filter((id) => id === 'headings').length, 1, 'the topic in the tried list');
  });

  await t('Style file example: three tabs, and saving keeps the link working', async () => {
    await h.flows.tryIt('style-file');
    await h.until(() => h.activeTab()?.topicId === 'style-file', 'the practice tab');
    const project = h.activeProject();
    h.eq(h.tabsOf(project).length, 3, 'tabs');
    await h.settle();
    await h.flows.__firstSaveTo(project, h.parent, h.freshFolder());
    await h.settle();
    h.eq((await h.probe('h1', 'color')).value, 'rgb(128, 0, 128)', 'h1 after the first save');
    h.assert(visible(h.$('practice-bar')), 'the practice bar went away');
  });

  await t('Add to my code: at the cursor, undoable, off with a reason', async () => {
    h.eq(h.flows.canAdd('html').reason, 'Open a page first.', 'with no tab');
    await h.openContent('Add', [
      ['page.html', '<!doctype html>\n<body>\n    <h1>Hi</h1>\n    \n</body>\n'],
      ['style.css', 'h1 { color: teal; }\n'],
    ]);
    const project = h.activeProject();
    await h.switchTo(h.tabNamed(project, 'page.html').path);
    h.eq(h.flows.canAdd('css').reason, 'Open a CSS file first.', 'css on a page');
    h.eq(h.flows.canAdd('html').ok, true, 'html on a page');
    await h.switchTo(h.tabNamed(project, 'style.css').path);
    h.eq(h.flows.canAdd('html').reason, 'Open an HTML page first.', 'html on a style file');
    await h.switchTo(h.tabNamed(project, 'page.html').path);
    const before = h.doc();
    const at = before.indexOf('</h1>\n    ') + '</h1>\n    '.length;
    h.view.dispatch({ selection: { anchor: at } });
    h.flows.addToCode({ lang: 'html', text: '<p>One</p>\n<p>Two</p>' });
    h.assert(h.doc().includes('\n    <p>One</p>\n    <p>Two</p>'), 'the lines do not take the indent: ' + JSON.stringify(h.doc()));
    h.E.undo(h.S.ed.view);
    h.eq(h.doc(), before, 'after one undo');
  });

  await t('Add to my code with the caret still at the start goes where the tag belongs', async () => {
    const place = (doc, text, lang, at = 0) => h.flows.placeForBlock(doc, { from: at, to: at }, text, lang);
    const page = '<!doctype html>\n<html>\n  <head>\n    <meta charset="utf-8">\n  </head>\n  <body>\n    <h1>Hi</h1>\n  </body>\n</html>\n';
    const title = place(page, '<title>Mine</title>', 'html');
    h.eq(title.at, page.indexOf('  </head>'), 'a title before the end of the head');
    h.eq(title.text, '    <title>Mine</title>\n', 'the title line');
    const para = place(page, '<p>One</p>', 'html');
    h.eq(para.at, page.indexOf('  </body>'), 'a paragraph before the end of the body');
    const noHead = '<!doctype html>\n<html>\n<body>\n<h1>Hi</h1>\n</body>\n</html>\n';
    h.eq(place(noHead, '<title>Mine</title>', 'html').at, noHead.indexOf('<html>') + '<html>\n'.length, 'a title after <html>');
    const css = 'h1 { color: teal; }\n';
    h.eq(JSON.stringify(place(css, 'p { color: red; }', 'css')), JSON.stringify({ at: css.length, text: '\np { color: red; }\n' }), 'css at the end after a blank line');
    h.eq(place(page, '<p>One</p>', 'html', 5), null, 'a placed caret');
    h.eq(place('<h1>Hi</h1>\n', '<p>One</p>', 'html'), null, 'a fragment page');
  });

  await t('Add to my code on a lesson with a picture adds the code shown and brings the picture, new or saved', async () => {
    const code = '<img src="mars.jpg" alt="The red planet Mars">';
    const page = '<!doctype html>\n<html>\n<head>\n<meta charset="utf-8">\n</head>\n<body>\n<h1>Space</h1>\n</body>\n</html>\n';
    const addPictures = async () => {
      await openHelp(h);
      await help.showTopic('pictures');
      h.assert(shownView().querySelector('.code-block')?.textContent.includes(code), 'the lesson does not show ' + code);
      shownView().querySelector('.btn-add').click();
      await h.until(() => h.doc().includes(code), () => 'the example in the code: ' + JSON.stringify(h.doc()));
      h.showRight('page');
      await h.settle();
    };
    const pictureShows = (where) => h.until(async () => (await h.probe('img')).natural > 0, 'mars.jpg to show ' + where);
    const listed = (folder) => h.invoke('test_list_folder', { path: folder });
    const open = async (folder) => {
      const path = folder + '/index.html';
      await h.flows.__openList([path]);
      await h.until(() => h.activeTab()?.path === path, 'the page to open');
    };

    await h.openContent('Space', [['index.html', page]]);
    await addPictures();
    await pictureShows('in a new project');
    const project = h.activeProject();
    await h.flows.__firstSaveTo(project, h.parent, h.freshFolder());
    h.assert((await listed(project.folder)).includes('mars.jpg'), 'the first save left mars.jpg out');

    const saved = await h.disk(null, [['index.html', page]]);
    await open(saved.folder);
    await addPictures();
    await pictureShows('in a saved project');
    h.assert((await listed(saved.folder)).includes('mars.jpg'), 'mars.jpg is not in the saved folder');

    // A picture of that name that the learner has stays as it is.
    const own = await h.disk(null, [['index.html', page]]);
    h.assert(await h.invoke('test_write_bytes', { path: own.folder + '/mars.jpg', bytes: [1, 2, 3] }), 'mars.jpg was not written');
    await open(own.folder);
    await addPictures();
    await h.wait(300);
    const kept = await h.invoke('test_read_bytes', { path: own.folder + '/mars.jpg' });
    h.eq(kept.length + ' bytes: ' + kept.slice(0, 3).join(' '), '3 bytes: 1 2 3', "the learner's own mars.jpg");
  });

  await t('search finds inline and margin, and shows the empty text for xyz', async () => {
    await openHelp(h);
    typeSearch('inline');
    h.assert(shownResults().some((r) => r.textContent.includes('Inline style')), 'no Inline style for inline');
    typeSearch('MARGIN');
    h.assert(shownResults().some((r) => r.textContent.includes('The box')), 'no The box for MARGIN');
    typeSearch('xyz');
    h.eq(panel().querySelector('.help-result-line').textContent, 'No topics found for "xyz"', 'the result line');
    const nothing = panel().querySelector('.help-nothing');
    h.assert(visible(nothing), 'the note does not show');
    h.eq(nothing.textContent, 'Try a word like color, link or picture.', 'the note');
    h.eq(shownResults().length, 0, 'rows for xyz');
    typeSearch('');
  });

  await t('E2: table opens Tables, margin opens Give things room, xyz opens search', async () => {
    h.showRight('help');
    await help.showWord('table');
    h.eq(shownTitle(), 'Tables', 'table');
    await help.showWord('margin');
    h.eq(shownTitle(), 'Give things room', 'margin');
    await help.showWord('xyz');
    h.eq(searchField()?.value, 'xyz', 'the search field');
    h.assert(visible(searchField()), 'the search field does not show');
    typeSearch('');
  });
}
