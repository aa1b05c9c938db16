// Own tests of the tabs and the live preview: samples open as tabs, typing
// reaches the page by morph, the hold, the scroll place, style swaps.
import { wait, nextFrame } from '../test-kit.js';

const frames = async (n) => {
  for (let i = 0; i < n; i++) await nextFrame();
};

// One editor change marked as typing, at `at`.
function typeAt(h, at, text) {
  h.view.dispatch({ changes: { from: at, insert: text }, selection: { anchor: at + text.length }, userEvent: 'input.type' });
}

async function typeSlowly(h, at, text, gap = 30) {
  for (let i = 0; i < text.length; i++) {
    typeAt(h, at + i, text[i]);
    await wait(gap);
  }
}

const paragraphs = (n, word) => Array.from({ length: n }, (_, i) => `<p>${word} ${i} with words enough to fill a line or two of the page</p>`).join('\n');

// The page's answer without waiting for the pane to settle (a hold keeps it busy on purpose).
async function peek(h, sel, prop) {
  const answer = await h.preview.__probe(sel, prop);
  if (!answer) throw new Error('no answer from the page for ' + sel);
  return answer;
}

// 1, before everything else.
export async function firstTests(h) {
  const { t } = h;

  await t('three tabs open, colored by language', async () => {
    const project = await h.sample('space-club');
    h.eq(h.tabsOf(project).length, 3, 'tabs');
    h.eq(h.$('tab-list').children.length, 3, 'tab elements');
    await h.until(() => h.view.contentDOM.querySelector('.c-tag'), 'HTML tag colouring');
    h.switchTo(h.tabNamed(project, 'style.css').path);
    await h.until(() => h.view.contentDOM.querySelector('.c-prop'), 'CSS property colouring');
    await h.until(() => h.view.contentDOM.querySelector('.cm-css-color-picker-wrapper'), 'a colour swatch');
  });
}

// 3, after the divider.
export async function activeEditorTests(h) {
  const { t } = h;

  await t('only the active tab editor is drawn, at the top of its box', async () => {
    const project = await h.sample('space-club');
    const host = h.$('editor-host');
    const order = [...h.tabsOf(project), h.tabsOf(project)[0]];
    for (const tab of order) {
      h.switchTo(tab.path);
      await frames(2);
      // Hidden boxes stay laid out (so a switch shows a measured view), only clipped away.
      const drawn = (el) =>
        getComputedStyle(el).visibility !== 'hidden' && getComputedStyle(el.parentElement).clipPath === 'none';
      const shown = [...host.querySelectorAll('.cm-editor')].filter(drawn);
      h.eq(shown.length, 1, 'editors drawn on ' + tab.name);
      h.assert(shown[0] === tab.view.dom, 'the drawn editor is not the one of ' + tab.name);
      const box = host.getBoundingClientRect();
      const hit = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2)?.closest('.cm-editor');
      h.assert(hit === tab.view.dom, 'the pointer reaches another editor than the one of ' + tab.name);
      h.eq(host.scrollTop, 0, 'the editor host scrolled on ' + tab.name);
      h.eq(Math.round(shown[0].getBoundingClientRect().top), Math.round(host.getBoundingClientRect().top), 'editor top on ' + tab.name);
    }
  });
}

// 8 to 18, then our own rows of the live page.
export async function liveTests(h) {
  const { t } = h;

  await t('undo in one tab does not touch another', async () => {
    const project = await h.sample('space-club');
    const page = h.tabNamed(project, 'my-page.html');
    const other = h.tabNamed(project, 'planets.html');
    h.switchTo(page.path);
    h.typeAfter('Space is very big', ' AAA');
    h.switchTo(other.path);
    const before = h.doc();
    h.typeAfter('My planets', ' BBB');
    h.E.undo(h.S.ed.view);
    h.eq(h.doc(), before, 'planets.html after its undo');
    h.assert(page.state.doc.toString().includes('Space is very big AAA'), 'my-page.html lost its change');
  });

  await t('switching HTML tabs switches the preview by morph, no full load', async () => {
    const project = await h.sample('space-club');
    await h.settle();
    const loadId = h.P.loadId;
    h.switchTo(h.tabNamed(project, 'planets.html').path);
    h.eq((await h.probe('h1')).text, 'My planets', 'h1 on planets.html');
    h.switchTo(h.tabNamed(project, 'my-page.html').path);
    h.eq((await h.probe('h1')).text, 'Welcome to space!', 'h1 on my-page.html');
    h.eq(h.P.loadId, loadId, 'the load id');
  });

  await t('a switch between two pages of a folder draws the focused code at once, and the header names the page shown', async () => {
    const project = await h.sample('space-club');
    await h.settle();
    const from = h.S.ed.view;
    from.focus();
    await h.until(() => from.dom.classList.contains('cm-focused'), 'the code to look focused');
    h.switchTo(h.tabNamed(project, 'planets.html').path);
    const to = h.S.ed.view;
    h.assert(to !== from && to.hasFocus, 'the code of planets.html has the focus');
    h.assert(to.dom.classList.contains('cm-focused'), 'the code of planets.html looks focused right after the switch');
    h.assert(!from.dom.classList.contains('cm-focused'), 'the code left behind looks focused after the switch');
    h.assert(h.P.out !== null, 'planets.html is on its way to the page');
    h.eq(h.$('page-label').textContent, 'Showing my-page.html', 'the header while the page still shows my-page.html');
    h.eq((await h.probe('h1')).text, 'My planets', 'h1 on planets.html');
    const header = h.$('page-header').textContent;
    h.eq(h.$('page-label').textContent, 'Showing planets.html', 'the header once the page shows planets.html');
    h.preview.updateHeader();
    h.eq(h.$('page-header').textContent, header, 'the header against one drawn afresh');
  });

  await t('a CSS tab keeps the page, and unsaved CSS shows live', async () => {
    const project = await h.sample('space-club');
    await h.settle();
    const showing = h.P.showing;
    h.switchTo(h.tabNamed(project, 'style.css').path);
    h.eq(h.P.showing, showing, 'the page shown');
    h.replace('color: gold', 'color: red');
    h.eq((await h.probe('h1', 'color')).value, 'rgb(255, 0, 0)', 'h1 colour');
    h.eq(h.$('page-label').textContent, 'Showing my-page.html', 'the label');
    h.view.dispatch({ selection: { anchor: h.view.state.doc.length } });
    h.preview.updateHeader();
    h.eq(h.$('page-hint').textContent, 'style.css changes how this page looks', 'the hint');
  });

  await t('typing updates the page without saving', async () => {
    const project = await h.sample('space-club');
    await h.settle();
    const loadId = h.P.loadId;
    h.typeAfter('Space is very big', ' and quiet');
    h.assert((await h.probe('p')).text.includes('Space is very big and quiet'), 'the page did not change');
    h.eq(h.P.loadId, loadId, 'the load id');
    h.eq(project.folder, null, 'the project was saved');
    h.assert(h.$('status-text').textContent.startsWith('Sample copy'), 'the status line: ' + h.$('status-text').textContent);
  });

  await t('scroll stays while typing, and returns per page', async () => {
    const project = await h.openContent('Scroll', [
      ['long.html', '<!doctype html>\n<h1>Long</h1>\n' + paragraphs(300, 'Row') + '\n'],
      ['other.html', '<!doctype html>\n<h1>Other</h1>\n'],
    ]);
    const long = h.tabNamed(project, 'long.html');
    h.switchTo(long.path);
    await h.settle();
    h.preview.postToPage({ t: 'scroll', y: 800 });
    await h.until(() => long.pageY >= 700, () => 'the page y is ' + long.pageY);
    h.typeAfter('<h1>Long', '!');
    const typed = await h.probe('h1');
    h.assert(typed.y >= 700, 'typing moved the page to ' + typed.y);
    h.switchTo(h.tabNamed(project, 'other.html').path);
    await h.settle();
    h.switchTo(long.path);
    const back = await h.probe('h1');
    h.assert(Math.abs(back.y - typed.y) <= 2, 'the page came back at ' + back.y + ', not ' + typed.y);
  });

  await t('typing <h2 above a paragraph does not make it vanish', async () => {
    await h.openContent('Hold', [['hold.html', '<!doctype html>\n\n<p id="keep">Stay here</p>\n']]);
    await h.settle();
    const at = h.doc().indexOf('<p id');
    typeAt(h, at, '<');
    await wait(30);
    typeAt(h, at + 1, 'h');
    await wait(30);
    h.assert(h.P.hold, 'no hold after "<h"');
    typeAt(h, at + 2, '2');
    await wait(30);
    h.assert(h.P.hold, 'no hold after "<h2"');
    h.assert((await peek(h, '#keep')).found, 'the paragraph vanished');
    typeAt(h, at + 3, '>');
    h.assert(!h.P.hold, 'the hold stayed after ">"');
    h.assert((await h.probe('h2')).found, 'no h2 on the page');
    h.assert((await h.probe('#keep')).found, 'the paragraph vanished after ">"');
  });

  await t('a lone < typed at the end of a line is held back, never shown as text', async () => {
    await h.openContent('Lone', [['lone.html', '<!doctype html>\n<body>\n  <h1>Hi</h1>\n  \n</body>\n']]);
    await h.settle();
    const at = h.doc().indexOf('</h1>\n  ') + '</h1>\n  '.length;
    typeAt(h, at, '<');
    await wait(300);
    h.assert(h.P.hold, 'no hold after a lone "<"');
    const body = await peek(h, 'body');
    h.assert(!body.text.includes('<'), 'the page shows ' + JSON.stringify(body.text.trim()));
    await typeSlowly(h, at + 1, 'p>Yes');
    h.assert(!h.P.hold, 'the hold stayed after ">"');
    await h.settle();
    h.eq((await h.probe('p')).text.trim(), 'Yes', 'the new paragraph');
  });

  await t('changing blue inside a style attribute updates on every key', async () => {
    await h.openContent('Colour', [['colour.html', '<!doctype html>\n<p style="color: blue">Hi</p>\n']]);
    await h.settle();
    const at = h.doc().indexOf('blue');
    h.view.dispatch({ changes: { from: at, to: at + 4 }, selection: { anchor: at }, userEvent: 'delete' });
    for (const [i, letter] of [...'red'].entries()) {
      typeAt(h, at + i, letter);
      h.assert(!h.P.hold, 'a hold after ' + letter);
      await h.settle();
    }
    h.eq((await h.probe('p', 'color')).value, 'rgb(255, 0, 0)', 'the colour');
  });

  await t('3 < 4 in the text never holds', async () => {
    await h.openContent('Sum', [['sum.html', '<!doctype html>\n<p>Sum: </p>\n']]);
    await h.settle();
    const at = h.doc().indexOf('Sum: ') + 5;
    for (const [i, c] of [...'3 < 4'].entries()) {
      typeAt(h, at + i, c);
      h.assert(!h.P.hold, 'a hold after ' + JSON.stringify('3 < 4'.slice(0, i + 1)));
      await wait(10);
    }
    h.eq((await h.probe('p')).text, 'Sum: 3 < 4', 'the text');
  });

  await t('a key during a full load is not lost', async () => {
    await h.sample('space-club');
    await h.settle();
    h.preview.load();
    h.typeAfter('Space is very big', ' LOADED');
    h.assert((await h.probe('p')).text.includes('Space is very big LOADED'), 'the key was lost');
  });

  await t('CSS key, then a quick switch to an HTML tab ends with the latest style', async () => {
    const project = await h.sample('space-club');
    await h.settle();
    h.switchTo(h.tabNamed(project, 'style.css').path);
    h.replace('color: gold', 'color: lime');
    h.switchTo(h.tabNamed(project, 'planets.html').path);
    h.eq((await h.probe('h1', 'color')).value, 'rgb(0, 255, 0)', 'h1 colour on planets.html');
  });

  await t('switching back to a long wrapped page keeps the top line', async () => {
    const long = Array.from({ length: 400 }, (_, i) => `<p>Line ${i}: ${'a rather long line that wraps in the editor '.repeat(4)}</p>`).join('\n');
    const project = await h.openContent('Wrapped', [
      ['wrapped.html', '<!doctype html>\n' + long + '\n'],
      ['other.html', '<!doctype html>\n<h1>Other</h1>\n'],
    ]);
    const page = h.tabNamed(project, 'wrapped.html');
    h.switchTo(page.path);
    const view = page.view;
    view.scrollDOM.scrollTop = view.lineBlockAt(view.state.doc.line(200).from).top;
    await frames(3);
    const topLine = () => view.state.doc.lineAt(view.lineBlockAtHeight(view.scrollDOM.scrollTop + 1).from).number;
    const before = topLine();
    h.switchTo(h.tabNamed(project, 'other.html').path);
    await frames(2);
    h.switchTo(page.path);
    await frames(3);
    h.assert(Math.abs(topLine() - before) <= 1, 'the top line is ' + topLine() + ', not ' + before);
  });

  await t('named elements that shadow document methods do not stop the live page', async () => {
    await h.openContent('Names', [[
      'names.html',
      '<!doctype html>\n<img name="querySelectorAll" alt="">\n<form name="createElement"></form>\n' +
        '<img name="getElementById" alt="">\n<h1 id="top">Names</h1>\n',
    ]]);
    await h.settle();
    const loadId = h.P.loadId;
    h.typeAfter('>Names', ' live');
    h.eq((await h.probe('h1')).text, 'Names live', 'the heading');
    h.typeAfter('</h1>', '\n<p>New</p>');
    h.eq((await h.probe('p')).text, 'New', 'a new paragraph');
    h.eq(h.P.loadId, loadId, 'the load id');
  });

  await t('a link address outside the preview is not followed', async () => {
    await h.openContent('Away', [['away.html', '<!doctype html>\n<h1>Stay</h1>\n']]);
    await h.settle();
    const { loadId, navSeq, showing } = h.P;
    h.preview.__nav('https://example.com/away.html');
    h.preview.__nav('file:///etc/passwd');
    await h.settle();
    h.eq(h.P.showing, showing, 'the page shown');
    h.eq(h.P.navSeq, navSeq, 'links followed');
    h.eq(h.P.loadId, loadId, 'the load id');
  });

  await t('a file that is no web page shows the page that uses it, a page of the folder, or no page', async () => {
    const project = await h.openContent('Others', [
      ['page.html', '<!doctype html>\n<h1>Uses</h1>\n<a href="data.json">Data</a>\n'],
      ['data.json', '{ "a": 1 }\n'],
      ['notes.txt', 'Notes\n'],
    ]);
    h.S.sideManual = 'shown';
    h.switchTo(h.tabNamed(project, 'data.json').path);
    await h.until(() => h.$('page-label').textContent === 'Showing page.html, which uses data.json',
      () => 'the label: ' + h.$('page-label').textContent);
    h.switchTo(h.tabNamed(project, 'notes.txt').path);
    await h.until(() => h.$('page-hint').textContent === 'A page from this folder', () => 'the hint: ' + h.$('page-hint').textContent);
    h.eq((await h.probe('h1')).text, 'Uses', 'the page shown');
    // Without a page the pane never goes live, so no settle.
    const alone = await h.flows.__openContent({ id: 'test', name: 'Alone', files: [{ name: 'alone.txt', code: 'Alone\n', hidden: false }] }, 'new');
    h.eq(h.S.activePath, h.tabsOf(alone)[0].path, 'the active tab');
    if (!h.S.sideShown) h.runCommand('toggle-side');
    await h.until(() => !h.$('page-none').hidden, 'the no-page state');
    h.assert(h.$('page-panel').classList.contains('no-page'), 'the page panel is not marked no-page');
    h.assert(h.$('page-none-line').textContent.startsWith('alone.txt is not a web page.'), h.$('page-none-line').textContent);
  });

  await t('the menu moves between tabs: tab 2, next wraps to the first, previous to the last', async () => {
    const project = await h.openContent('Menu', [
      ['a.html', '<!doctype html>\n<h1>A</h1>\n'],
      ['b.html', '<!doctype html>\n<h1>B</h1>\n'],
      ['c.css', 'h1 { color: red; }\n'],
    ]);
    const [a, b, c] = h.tabsOf(project);
    h.runCommand('tab-2');
    h.eq(h.S.activePath, b.path, 'after tab-2');
    h.runCommand('tab-9');
    h.eq(h.S.activePath, b.path, 'after tab-9 with three tabs');
    h.runCommand('next-tab');
    h.eq(h.S.activePath, c.path, 'after next-tab');
    h.runCommand('next-tab');
    h.eq(h.S.activePath, a.path, 'next-tab from the last');
    h.runCommand('prev-tab');
    h.eq(h.S.activePath, c.path, 'prev-tab from the first');
    h.eq([...h.$('tab-list').querySelectorAll('.tab.active')].map((el) => el.dataset.path).join(), c.path, 'the strip');
  });
}

// 21 to 24.
export async function pageLinkTests(h) {
  const { t } = h;

  await t('click a link to a picture, then type in CSS: back to the page with the new style', async () => {
    const project = await h.sample('gallery');
    await h.settle();
    const page = h.pageTabOf(project);
    // As a learner would, look at the picture before typing: a navigation still under way
    // could take the place of the next load, which is then only retried after its wait.
    let pictureShown = false;
    h.$('preview').addEventListener('load', () => (pictureShown = true), { once: true });
    h.preview.__nav(h.preview.urlFor(page.path.replace(/[^/]*$/, 'sun.jpg'), 0));
    await h.until(() => h.$('page-label').textContent.includes('sun.jpg'), () => 'the label: ' + h.$('page-label').textContent);
    await h.until(() => pictureShown, 'the picture to show');
    h.eq(h.P.phase, 'none', 'the phase with the picture shown');
    h.switchTo(h.tabNamed(project, 'style.css').path);
    h.replace('color: #0b6e69', 'color: red');
    h.eq((await h.probe('h1', 'color')).value, 'rgb(255, 0, 0)', 'h1 colour');
  });

  await t('type <h2 in one tab and switch: the new tab shows at once', async () => {
    const project = await h.sample('space-club');
    await h.settle();
    const at = h.doc().indexOf('<p>Space');
    typeAt(h, at, '<h2');
    h.assert(h.P.hold, 'no hold after "<h2"');
    h.switchTo(h.tabNamed(project, 'planets.html').path);
    h.assert(!h.P.hold, 'the hold stayed after the switch');
    h.eq((await h.probe('h1')).text, 'My planets', 'h1 on planets.html');
  });

  await t('linked CSS, relative picture and a second page work', async () => {
    await h.sample('gallery');
    await h.until(async () => (await h.probe('img')).natural > 0, 'a picture to load');
    h.eq((await h.probe('.gallery', 'display')).value, 'flex', '.gallery display');
  });

  await t('a link to an open page switches to its tab, a page not open loads', async () => {
    const project = await h.sample('space-club');
    const planets = h.tabNamed(project, 'planets.html');
    await h.clickLink('a[href="planets.html"]');
    h.eq(h.S.activePath, planets.path, 'the active tab');
    h.typeAfter('My planets</h1>', '\n<p><a href="nowhere.html">Nowhere</a></p>');
    await h.clickLink('a[href="nowhere.html"]');
    h.eq((await h.probe('h1')).text, 'This page does not exist yet.', 'the page for nowhere.html');
    h.assert(h.$('page-label').textContent.includes('nowhere.html'), 'the label: ' + h.$('page-label').textContent);
    h.typeAfter('>Nowhere', '!');
    h.eq((await h.probe('h1')).text, 'My planets', 'after the next key');
  });
}

// 28 and 29.
export async function projectTests(h) {
  const { t } = h;

  await t('closing the only tab of a project shows the other project', async () => {
    await h.openContent('First', [['first.html', '<!doctype html>\n<h1>First page</h1>\n']]);
    const second = await h.openContent('Second', [['second.html', '<!doctype html>\n<h1>Second page</h1>\n']]);
    await h.flows.closeTabFlow(h.tabsOf(second)[0].path);
    h.eq(h.S.tabs.length, 1, 'tabs left');
    h.eq((await h.probe('h1')).text, 'First page', 'the page shown');
    h.assert(h.$('page-empty').hidden, 'the empty state shows');
  });

  await t('a tab of another project shows its page, and typing updates it', async () => {
    const first = await h.openContent('First', [['first.html', '<!doctype html>\n<h1>First page</h1>\n']]);
    await h.openContent('Second', [['second.html', '<!doctype html>\n<h1>Second page</h1>\n']]);
    h.eq((await h.probe('h1')).text, 'Second page', 'the second project');
    h.switchTo(h.tabsOf(first)[0].path);
    h.eq((await h.probe('h1')).text, 'First page', 'the first project');
    h.typeAfter('First page', ' again');
    h.eq((await h.probe('h1')).text, 'First page again', 'after typing');
  });
}

// 36.
export async function scriptTests(h) {
  const { t } = h;

  await t('a script with while(true) cannot freeze the editor, and the note shows', async () => {
    await h.openContent('Loop', [['loop.html', '<!doctype html>\n<h1>Loop</h1>\n<script>while (true) {}</script>\n']]);
    await h.settle();
    h.preview.updateHeader();
    h.assert(h.$('page-hint').textContent.includes('Scripts do not run here'), 'the hint: ' + h.$('page-hint').textContent);
    h.typeAfter('>Loop', ' on');
    h.eq((await h.probe('h1')).text, 'Loop on', 'the page after typing');
    h.typeAfter('</h1>', '\n<button onclick="while (true) {}">Go</button>\n<a href="javascript:while(true){}">Away</a>');
    await h.settle();
    await h.clickLink('button');
    await h.clickLink('a');
    h.typeAfter('>Loop on', '!');
    h.eq((await h.probe('h1')).text, 'Loop on!', 'the page after the clicks');
  });
}

// 38, which runs after 34 and 35.
export async function unclosedTests(h) {
  const { t } = h;

  await t('an unclosed <style> or <!-- updates once fixed, with no reload', async () => {
    await h.openContent('Unclosed', [['open.html', '<!doctype html>\n<h1>Top</h1>\n<p>Body text</p>\n']]);
    await h.settle();
    const loadId = h.P.loadId;
    for (const [opener, closer] of [['<style>', '</style>'], ['<!--', '-->']]) {
      const at = h.doc().indexOf('<h1>');
      typeAt(h, at, opener);
      await h.settle();
      const end = h.doc().indexOf('<h1>') + '<h1>Top</h1>'.length;
      typeAt(h, end, closer);
      await h.settle();
      h.eq((await h.probe('p')).text, 'Body text', 'the page after ' + closer);
      h.replace(opener + '<h1>Top</h1>' + closer, '<h1>Top</h1>');
      await h.settle();
    }
    h.eq(h.P.loadId, loadId, 'the load id');
  });
}

// 62, after the flows' rows 39 to 61.
export async function laterPageTests(h) {
  const { t } = h;

  await t('a page that links a missing style file still shows at once', async () => {
    const lost = h.P.lostLoads;
    const started = performance.now();
    await h.openContent('Missing', [['missing.html', '<!doctype html>\n<link rel="stylesheet" href="gone.css">\n<h1>Still here</h1>\n']]);
    h.eq((await h.probe('h1')).text, 'Still here', 'the heading');
    const ms = performance.now() - started;
    h.assert(ms < 1500, 'the page took ' + Math.round(ms) + ' ms');
    h.eq(h.P.lostLoads, lost, 'lost loads');
  });
}

// 67, after the flows' rows 63 to 66.
export async function helpBehindTests(h) {
  const { t } = h;

  await t('Help: switch keeps the page alive behind it', async () => {
    await h.openContent('Behind', [['behind.html', '<!doctype html>\n<h1>Behind</h1>\n']]);
    await h.settle();
    const { loadId, posted } = h.P;
    h.showRight('help');
    h.assert(h.$('page-panel').classList.contains('behind'), 'the page panel is not behind Help');
    h.typeAfter('>Behind', ' Help');
    await wait(100);
    h.eq(h.P.posted, posted, 'messages sent while Help shows');
    h.showRight('page');
    h.eq((await h.probe('h1')).text, 'Behind Help', 'the page after Help');
    h.eq(h.P.loadId, loadId, 'the load id');
  });

  // The panels are sized by the side alone: the page must still get the whole room, or
  // the learner sees a short strip of it and a click below the strip reaches nothing.
  await t('the page takes all of My page under its header, also after Help and with the side hidden and back', async () => {
    await h.openContent('Room', [['room.html', '<!doctype html>\n<div style="position: fixed; inset: 0"></div>\n']]);
    const takesTheRoom = async (when) => {
      const wrap = h.$('page-frame-wrap');
      const answer = await h.probe('div', 'height');
      const size = [answer.w, Math.round(parseFloat(answer.value))];
      h.eq(JSON.stringify(size), JSON.stringify([wrap.clientWidth, wrap.clientHeight]), 'the page width and height ' + when);
      const box = h.$('preview').getBoundingClientRect();
      const low = document.elementFromPoint(box.left + box.width / 2, wrap.getBoundingClientRect().bottom - 4);
      h.eq(low, h.$('preview'), 'the element at the bottom of My page ' + when);
    };
    await takesTheRoom('at first');
    h.showRight('help');
    h.showRight('page');
    await takesTheRoom('after Help');
    h.runCommand('toggle-side');
    await h.until(() => !h.S.sideShown, 'the side to hide');
    h.runCommand('toggle-side');
    await h.until(() => h.S.sideShown, 'the side to come back');
    await takesTheRoom('after the side came back');
  });

  // A clip that makes a stacking context where there was none repaints the whole
  // window on this engine; on one that is a stacking context already, only its place.
  await t('the side panels and code boxes are stacking contexts in front and behind, so a switch repaints its own place', async () => {
    await h.openContent('Clips', [['one.html', '<!doctype html>\n<h1>One</h1>\n'], ['two.html', '<!doctype html>\n<h1>Two</h1>\n']]);
    for (const tab of h.S.tabs) await h.switchTo(tab.path);
    const looks = (when) => {
      const seen = [...document.querySelectorAll('#right > .panel:not(#welcome-how), #editor-host .editor-box')].map((el) => {
        const behind = el.hidden || el.classList.contains('behind');
        const st = getComputedStyle(el);
        return `${el.id || 'code box'} ${behind ? 'behind' : 'in front'}: ${st.isolation} ${st.clipPath}`;
      });
      const wanted = seen.map((line) => line.replace(/: .*$/, line.includes('behind:') ? ': isolate inset(50%)' : ': isolate none'));
      h.eq(seen.join('; '), wanted.join('; '), 'the panels and boxes ' + when);
    };
    looks('with My page');
    h.showRight('help');
    looks('with Help');
    h.showRight('page');
    await h.switchTo(h.S.tabs[0].path);
    looks('back on My page');
  });
}

// 84.
export async function widthTests(h) {
  const { t } = h;

  await t('E3: width buttons change the width with no reload, and a media query reacts', async () => {
    const css = '@media (max-width: 500px) { p { color: blue; } }\n@media (min-width: 501px) and (max-width: 800px) { p { color: red; } }';
    await h.openContent('Widths', [['widths.html', '<!doctype html>\n<style>\n' + css + '\n</style>\n<p>Size me</p>\n']]);
    await h.settle();
    const loadId = h.P.loadId;
    const frame = h.$('preview');
    try {
      h.preview.setWidth('phone');
      let answer = await h.probe('p', 'color');
      h.eq(answer.w, 375, 'phone width');
      h.eq(answer.value, 'rgb(0, 0, 255)', 'phone colour');
      h.preview.setWidth('tablet');
      answer = await h.probe('p', 'color');
      h.eq(answer.w, 768, 'tablet width');
      h.eq(answer.value, 'rgb(255, 0, 0)', 'tablet colour');
    } finally {
      h.preview.setWidth('full');
    }
    h.eq(frame.style.transform, '', 'the frame transform at full width');
    h.eq(h.P.loadId, loadId, 'the load id');
  });
}
