// Smoke steps of files that are not web pages: a Python file, the no-page
// side, a JSON file and a script that a page of its folder uses, each written
// to the scratch folder and dropped on the window.
import { invoke } from '../../shell/api.js';
import { must, probe } from './smoke-kit.js';

const GAME_PY = 'class Player:\n    def jump(self):\n        if self.ready:\n            self.y += 1\n';
// Two levels written with no indents at all, for Tidy to line up.
const LEVELS_JSON = '{\n"levels": [\n{\n"name": "Pond",\n"coins": 3\n},\n{\n"name": "River",\n"coins": 5\n}\n]\n}\n';
const FROG_PAGE = '<!doctype html>\n<html>\n<head>\n<meta charset="utf-8">\n<title>Frog</title>\n</head>\n<body>\n<h1>Frog Jump</h1>\n<script src="game.js"></script>\n</body>\n</html>\n';
const GAME_JS = 'let jumps = 0;\n';

const NO_PAGE = 'This file has no page to show.';
const NO_PAGE_LINE = 'game.py is not a web page. My page shows web pages made with HTML, and this folder has none.';
const PYTHON_TIDY_OFF = 'Tidy is off for Python files, because spaces change what the code means.';

const bytesOf = (text) => [...new TextEncoder().encode(text)];
const indentOf = (line) => /^[ \t]*/.exec(line)[0].length;

function insideText($) {
  const row = $('inside-line');
  const crumbs = [...row.querySelectorAll('.inside-crumb')].map((b) => b.textContent);
  if (row.querySelector('.inside-more')) crumbs.unshift('…');
  return crumbs.join(' › ');
}

export async function langSteps(bag) {
  const { step, clickOn, clickAfter, until, assert, eq, S, preview, $, scratch, flows, snapshot } = bag;
  const view = () => S.ed?.view;
  const code = () => view().state.doc.toString();
  const tabEl = (path) => [...$('tab-list').querySelectorAll('.tab')].find((el) => el.dataset.path === path) ?? null;
  const sideButton = () => must($('btn-side'), 'the side button');
  const rowIs = (text) =>
    until(() => insideText($) === text, () => 'the row to read ' + text + ', not ' + JSON.stringify(insideText($)));
  const gameFolder = scratch ? scratch + '/Game' : null;
  const frogFolder = scratch ? scratch + '/Frog' : null;

  async function dropNew(folder, name, text, what) {
    if (!folder) throw new Error('no temp folder for ' + what);
    await invoke('test_make_folder', { path: folder });
    const path = folder + '/' + name;
    await invoke('test_write_bytes', { path, bytes: bytesOf(text) });
    await flows.droppedFiles([path]);
    await until(() => S.activePath === path && view(), name + ' to open as the active tab');
    return path;
  }

  // The tab's letters and the footer's language label, which sits left of Tidy.
  function language(path, letters, label) {
    const drawn = tabEl(path)?.querySelector('.tab-letters');
    eq(drawn?.textContent, letters, 'the tab letters');
    const shown = must($('lang-label'), 'the language label');
    eq(shown.textContent, label, 'the language label');
    const tidy = must($('btn-tidy'), 'the Tidy button');
    assert(shown.getBoundingClientRect().right <= tidy.getBoundingClientRect().left, 'the language label is not left of Tidy');
    return tidy;
  }

  await step('A Python file shows its language, and Tidy says why it is off', async () => {
    const path = await dropNew(gameFolder, 'game.py', GAME_PY, 'the Python file');
    await until(() => !S.sideShown, 'the side to hide by itself');
    eq(S.sideManual, null, 'the side choice by hand');
    const tidy = language(path, 'PY', 'Python');
    eq(tidy.getAttribute('aria-disabled'), 'true', 'Tidy is off');
    assert(Number(getComputedStyle(tidy).opacity) < 1, 'Tidy is not greyed');
    eq(tidy.title, PYTHON_TIDY_OFF, 'the Tidy title');
    const before = code();
    await clickOn(tidy, 'Tidy');
    eq(code(), before, 'the code after a click on Tidy');
    await clickAfter('if self.ready:', 'on the if line');
    await rowIs('class Player › def jump › if');
    await snapshot('python-side-hidden-by-itself');
  });

  await step('With no page in its folder, the side says so, and Hide this side hides it', async () => {
    const none = $('page-none');
    if (!S.sideShown) await clickOn(sideButton(), 'the side button');
    await until(() => S.sideShown && !none.hidden, 'the no-page side');
    eq(must(none.querySelector('.none-title'), 'the no-page title').textContent, NO_PAGE, 'the no-page title');
    eq(must($('page-none-line'), 'the no-page line').textContent, NO_PAGE_LINE, 'the no-page line');
    eq(must($('page-none-help'), 'the Open Help link').textContent.trim(), 'Open Help', 'the link');
    const hide = must($('btn-hide-side'), 'Hide this side');
    eq(hide.textContent.trim(), 'Hide this side', 'the button');
    await clickOn(hide, 'Hide this side');
    await until(() => !S.sideShown, 'the side to hide');
    await clickOn(sideButton(), 'the side button');
    await until(() => S.sideShown && shownNoPage(), 'the no-page side again');
  });

  function shownNoPage() {
    const none = $('page-none');
    return !none.hidden && none.getBoundingClientRect().width > 0;
  }

  await step('A JSON file shows its key path, and Tidy fixes its indents', async () => {
    const path = await dropNew(gameFolder, 'levels.json', LEVELS_JSON, 'the JSON file');
    const tidy = language(path, 'JSON', 'JSON');
    assert(tidy.getAttribute('aria-disabled') !== 'true', 'Tidy is off');
    await clickAfter('"coins": 5', 'on the second coins line');
    await rowIs('levels › 1 › coins');
    const before = code().split('\n');
    await clickOn(tidy, 'Tidy');
    await until(() => code() !== before.join('\n'), 'Tidy to change the indents');
    const after = code().split('\n');
    eq(after.length, before.length, 'the number of lines');
    after.forEach((line, i) => eq(line.trimStart(), before[i].trimStart(), 'line ' + (i + 1) + ' besides its indent'));
    const levels = after.find((line) => line.includes('"levels"'));
    const coins = after.filter((line) => line.includes('"coins"'));
    eq(coins.length, 2, 'the coins entries');
    eq(indentOf(coins[0]), indentOf(coins[1]), 'the indents of the two coins entries');
    assert(indentOf(coins[0]) > indentOf(levels), 'the coins entries are not deeper than "levels"');
  });

  await step('A script file shows the page that uses it, with the script note', async () => {
    if (!frogFolder) throw new Error('no temp folder for the script file');
    await invoke('test_make_folder', { path: frogFolder });
    await invoke('test_write_bytes', { path: frogFolder + '/index.html', bytes: bytesOf(FROG_PAGE) });
    await dropNew(frogFolder, 'game.js', GAME_JS, 'the script file');
    assert(!S.tabs.some((t) => t.path === frogFolder + '/index.html'), 'index.html opened as a tab');
    if (S.sideShown) {
      await clickOn(sideButton(), 'the side button');
      await until(() => !S.sideShown, 'the side to hide');
    }
    await clickOn(sideButton(), 'the side button');
    await until(() => S.sideShown, 'the side to show');
    await until(() => $('page-label').textContent === 'Showing index.html, which uses game.js',
      () => 'the label to read Showing index.html, which uses game.js, not ' + JSON.stringify($('page-label').textContent), 6000);
    await until(() => $('page-hint').title === preview.SCRIPT_HINT, () => 'the script note, not ' + JSON.stringify($('page-hint').title));
    eq((await probe(preview, 'h1')).text, 'Frog Jump', 'the page heading');
    assert(!S.tabs.some((t) => t.path === frogFolder + '/index.html'), 'index.html opened as a tab');
  });
}
