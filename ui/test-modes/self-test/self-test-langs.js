// The self-test suite of the editor languages beyond HTML and CSS: labels, tab letters, folding and
// Tidy for every language, typing helpers and hovers outside the teaching editor, code paths in the
// "You are inside" row, and Tidy where spaces matter.
import { folderWith } from './self-test-flows.js';
import { insideRowText } from '../test-kit.js';

// One small file per language row: `fold` starts a line that opens a foldable block (null where the
// language has no folding, "" for plain text), and `text` is indented wrongly so Tidy has work to do.
export const SAMPLES = {
  javascript: {
    file: 'game.js',
    fold: 'function jump',
    text: 'function jump(frog) {\nif (frog.y > 0) {\nfrog.y -= 1;\n      }\n}\n',
  },
  typescript: {
    file: 'game.ts',
    fold: 'function score',
    text: 'function score(stars: number): number {\n  const twice = stars * 2;\n      return twice;\n}\n',
  },
  json: {
    file: 'levels.json',
    fold: '"levels"',
    text: '{\n"levels": [\n1,\n        2\n]\n}\n',
  },
  markdown: {
    file: 'notes.md',
    fold: '# My game',
    text: '# My game\n\nJump over the logs.\n   Catch the stars.\n\n## Keys\n\nSpace jumps.\n',
  },
  xml: {
    file: 'game.xml',
    fold: '<game>',
    text: '<game>\n<level number="1">\n<star/>\n</level>\n</game>\n',
  },
  scss: {
    file: 'game.scss',
    fold: '.frog {',
    text: '.frog {\ncolor: green;\n.hat {\ncolor: red;\n}\n}\n',
  },
  sass: {
    file: 'game.sass',
    fold: '.frog',
    text: '.frog\n  color: green\n  .hat\n     color: red\n',
  },
  less: {
    file: 'game.less',
    fold: '.frog {',
    text: '@green: #3a3;\n.frog {\ncolor: @green;\n}\n',
  },
  yaml: {
    file: 'game.yaml',
    fold: 'frog:',
    text: 'frog:\n  name: Hoppy\n  lives: 3\n',
  },
  python: {
    file: 'game.py',
    fold: 'def jump',
    text: 'def jump(frog):\n    if frog.y > 0:\n          frog.y -= 1\n',
  },
  php: {
    file: 'game.php',
    fold: 'function jump',
    text: '<?php\nfunction jump($y) {\nreturn $y - 1;\n}\n',
  },
  sql: {
    file: 'game.sql',
    fold: 'SELECT',
    text: 'SELECT name,\nscore\nFROM frogs\nWHERE score > 10;\n',
  },
  cpp: {
    file: 'game.c',
    fold: 'int jump',
    text: 'int jump(int y) {\nreturn y - 1;\n}\n',
  },
  java: {
    file: 'Game.java',
    fold: 'class Game',
    text: 'class Game {\nint jump(int y) {\nreturn y - 1;\n}\n}\n',
  },
  go: {
    file: 'game.go',
    fold: 'func jump',
    text: 'package main\n\nfunc jump(y int) int {\nreturn y - 1\n}\n',
  },
  rust: {
    file: 'game.rs',
    fold: 'fn jump',
    text: 'fn jump(y: i32) -> i32 {\ny - 1\n}\n',
  },
  csharp: {
    file: 'Game.cs',
    fold: null,
    text: 'class Game {\nint Jump(int y) {\nreturn y - 1;\n}\n}\n',
  },
  kotlin: {
    file: 'Game.kt',
    fold: null,
    text: 'fun jump(y: Int): Int {\nreturn y - 1\n}\n',
  },
  swift: {
    file: 'Game.swift',
    fold: 'func jump',
    text: 'func jump(y: Int) -> Int {\nreturn y - 1\n}\n',
  },
  lua: {
    file: 'game.lua',
    fold: 'function jump',
    text: 'function jump(y)\n     return y - 1\nend\n',
  },
  shell: {
    file: 'run.sh',
    fold: 'jump() {',
    text: 'jump() {\necho "up"\n}\n',
  },
  powershell: {
    file: 'run.ps1',
    fold: 'function Jump',
    text: 'function Jump {\nWrite-Output "up"\n}\n',
  },
  ruby: {
    file: 'game.rb',
    fold: 'def jump',
    text: 'def jump\n     puts "up"\nend\n',
  },
  toml: {
    file: 'game.toml',
    fold: '[frog]',
    text: '[frog]\n   name = "Hoppy"\n   lives = 3\n',
  },
  ini: {
    file: 'game.ini',
    fold: '[frog]',
    text: '[frog]\n   name=Hoppy\n',
  },
  text: {
    file: 'notes.txt',
    fold: '',
    text: 'Jump over the logs.\n   Catch the stars.\n',
  },
};

const TIDY_OFF_MEANING = (label) => 'Tidy is off for ' + label + ' files, because spaces change what the code means.';
const TIDY_OFF_NO_RULES = (label) => 'Tidy does not know how to tidy ' + label + ' files yet.';

const frames = () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));

export async function langTests(h) {
  const { t, eq, assert, until, wait } = h;
  const row = () => h.$('inside-line');
  const rowText = () => insideRowText(row());
  const insideIs = (text) => until(() => rowText() === text, 'the row ' + JSON.stringify(text) + ', not ' + JSON.stringify(rowText()));

  // Writes the files into a fresh folder and opens them; the first one is the active tab.
  const open = async (files) => {
    const folder = await folderWith(h, files);
    await h.flows.__openList(files.map(([name]) => folder + '/' + name));
    const tab = h.activeTab();
    eq(tab?.name, files[0][0], 'the active tab');
    return tab;
  };
  const openTab = (name, text) => open([[name, text]]);
  const tabNamed = (name) => h.S.tabs.find((tab) => tab.name === name);
  const cursorAt = (tab, needle, offset = 1) => {
    const at = tab.view.state.doc.toString().indexOf(needle);
    if (at < 0) throw new Error(JSON.stringify(needle) + ' not in the code');
    tab.view.dispatch({ selection: { anchor: at + offset } });
  };
  const textOf = (tab) => tab.view.state.doc.toString();
  // The gutter's hidden spacer holds a mark too, for its width.
  const foldLines = (view) => [...view.dom.querySelectorAll('.cm-foldGutter .fold-mark')]
    .filter((m) => m.closest('.cm-gutterElement')?.style.visibility !== 'hidden')
    .map((m) => {
      const box = m.getBoundingClientRect();
      const block = view.lineBlockAtHeight(box.top + box.height / 2 - view.documentTop);
      return view.state.doc.lineAt(block.from).number;
    });
  const leadingSpaceOnly = (before, after) => {
    const a = before.split('\n'), b = after.split('\n');
    return a.length === b.length && a.every((line, i) => line.trimStart() === b[i].trimStart());
  };
  const tidyButton = () => h.$('btn-tidy');

  await t('every language opens with its label, letters, folding and Tidy rule (C21)', async () => {
    const { languages } = await h.invoke('get_app_config');
    eq(languages.length, 26, 'language rows in the configuration');
    const problems = [];
    for (const lang of languages) {
      const sample = SAMPLES[lang.id];
      if (!sample) {
        problems.push(lang.id + ': no sample');
        continue;
      }
      const found = [];
      const check = (ok, what) => {
        if (!ok) found.push(what);
      };
      try {
        const tab = await openTab(sample.file, sample.text);
        eq(tab.language, lang.id, 'the language');
        const label = h.$('lang-label');
        check(!label.hidden && label.textContent === lang.label, 'label ' + JSON.stringify(label.hidden ? '(hidden)' : label.textContent));
        const tabEl = [...h.$('tab-list').querySelectorAll('.tab')].find((el) => el.dataset.path === tab.path);
        const letters = tabEl?.querySelector('.tab-letters')?.textContent ?? null;
        check(letters === lang.letters, 'letters ' + JSON.stringify(letters));

        const view = tab.view;
        h.E.ensureSyntaxTree(view.state, view.state.doc.length, 1000);
        await frames();
        const foldLine = sample.fold
          ? view.state.doc.toString().split('\n').findIndex((line) => line.startsWith(sample.fold)) + 1
          : 0;
        if (sample.fold && !foldLine) check(false, 'the sample has no line starting ' + JSON.stringify(sample.fold));
        let marks = foldLines(view);
        if (foldLine) {
          try {
            await until(() => (marks = foldLines(view)).includes(foldLine), 'a fold arrow', 1500);
          } catch {
            check(false, 'no fold arrow on line ' + foldLine + ' (arrows on ' + (marks.join(',') || 'none') + ')');
          }
        } else {
          check(marks.length === 0, 'fold arrows on ' + marks.join(','));
        }

        const before = textOf(tab);
        const button = tidyButton();
        if (lang.tidy === 'on') {
          check(button.getAttribute('aria-disabled') !== 'true', 'Tidy is marked off');
          await h.runCommand('tidy');
          const once = textOf(tab);
          check(once !== before, 'Tidy changed nothing');
          check(leadingSpaceOnly(before, once), 'Tidy changed more than leading space: ' + JSON.stringify(once));
          await h.runCommand('tidy');
          check(textOf(tab) === once, 'a second Tidy changed ' + JSON.stringify(textOf(tab)));
        } else {
          const sentence = lang.tidy === 'off-meaning' ? TIDY_OFF_MEANING(lang.label) : TIDY_OFF_NO_RULES(lang.label);
          check(button.getAttribute('aria-disabled') === 'true', 'Tidy is not aria-disabled');
          check(!button.disabled, 'Tidy is disabled, so it cannot take focus');
          button.focus();
          check(document.activeElement === button, 'Tidy does not take focus');
          check(button.title === sentence, 'title ' + JSON.stringify(button.title));
          const described = [...(button.getAttribute('aria-describedby') ?? '').split(/\s+/)]
            .map((id) => h.$(id)?.textContent ?? '').join(' ').trim();
          check(described === sentence, 'description ' + JSON.stringify(described));
          button.click();
          await h.runCommand('tidy');
          await wait(50);
          check(textOf(tab) === before, 'the text changed');
        }
      } catch (e) {
        found.push(e.message);
      }
      if (found.length) problems.push(lang.id + ': ' + found.join(', '));
      await h.flows.__closeAllNow();
    }
    eq(problems.join('; '), '', 'problems');
  });

  await t('Typing Helpers off and on with a .py tab: "pri" gives no suggestions (C47)', async () => {
    const suggestions = () => document.querySelector('.cm-tooltip-autocomplete');
    // One character at a time, through the input handlers as a key press would go.
    const typeAt = (view, at, text) => {
      for (const ch of text) {
        view.dispatch({ selection: { anchor: at } });
        const insert = () => view.state.update({ changes: { from: at, insert: ch }, selection: { anchor: at + 1 }, userEvent: 'input.type' });
        const handlers = view.state.facet(h.E.EditorView.inputHandler);
        if (!handlers.some((handler) => handler(view, at, at, ch, insert))) view.dispatch(insert());
        at++;
      }
    };
    const wasOn = h.S.prefs.typingHelpers !== false;
    try {
      if (!wasOn) await h.runCommand('typing-helpers');
      await open([['index.html', '<body>\n\n</body>\n'], ['game.py', 'score = 0\n']]);
      const page = h.activeTab();
      page.view.focus();
      typeAt(page.view, '<body>\n'.length, '<di');
      await until(suggestions, 'suggestions in the page', 2000);
      await h.switchTo(tabNamed('game.py').path);
      await until(() => !suggestions(), 'the page suggestions to go');
      await h.runCommand('typing-helpers');
      eq(h.S.prefs.typingHelpers, false, 'helpers off');
      await h.runCommand('typing-helpers');
      eq(h.S.prefs.typingHelpers, true, 'helpers on again');
      const { view } = tabNamed('game.py');
      view.focus();
      const end = view.state.doc.length;
      typeAt(view, end, 'pri');
      await wait(700);
      eq(suggestions(), null, 'no suggestions after "pri"');
      typeAt(view, end + 3, '(');
      eq(textOf(tabNamed('game.py')), 'score = 0\npri()', '"(" closes');
    } finally {
      if (h.S.prefs.typingHelpers !== wasOn) await h.runCommand('typing-helpers');
    }
  });

  await t('You are inside: function names in JS, a key path in JSON, defs in Python, no row for YAML', async () => {
    let tab = await openTab('game.js', 'class Player {\n  jump() {\n    if (this.y > 0) {\n      this.y -= 1;\n    }\n  }\n}\n'
      + 'const fall = () => {\n  return 1;\n};\n');
    cursorAt(tab, 'this.y -=');
    await insideIs('You are inside: class Player › method jump › if');
    cursorAt(tab, 'return 1');
    await insideIs('You are inside: function fall');
    await h.flows.__closeAllNow();
    tab = await openTab('levels.json', '{\n  "levels": [\n    {"coins": 1},\n    {"coins": 2}\n  ]\n}\n');
    cursorAt(tab, '"coins": 2', 2);
    await insideIs('You are inside: levels › 1 › coins');
    await h.flows.__closeAllNow();
    tab = await openTab('game.py', 'class Player:\n    def jump(self):\n        if self.y > 0:\n            self.y -= 1\n');
    cursorAt(tab, 'self.y -=');
    await insideIs('You are inside: class Player › def jump › if');
    await h.flows.__closeAllNow();
    tab = await openTab('game.yaml', 'player:\n  name: Frog\n');
    cursorAt(tab, 'Frog');
    await until(() => row().hidden && rowText() === '', 'the row to hide for YAML');
  });

  await t('Hover explanations, Help on This Word and the tag row do nothing outside HTML and CSS (C47)', async () => {
    const tip = () => document.querySelector('.explain-tip');
    const hover = (view, needle) => {
      const box = view.coordsAtPos(view.state.doc.toString().indexOf(needle) + 1);
      if (!box) throw new Error(JSON.stringify(needle) + ' is not in view');
      const x = box.left + 1, y = (box.top + box.bottom) / 2;
      const target = document.elementFromPoint(x, y) ?? view.contentDOM;
      target.dispatchEvent(new MouseEvent('mousemove', { bubbles: true, clientX: x, clientY: y }));
    };
    const away = (view) => view.dom.dispatchEvent(new MouseEvent('mouseleave', { relatedTarget: document.body }));
    const markup = '<table>\n  <tr><td>color</td></tr>\n</table>\n';
    await open([
      ['index.html', markup],
      ['game.php', '<?php $title = "Frogs"; ?>\n' + markup],
      ['notes.md', '# Notes\n\n' + markup],
      ['game.js', 'let table = { color: "red" };\n'],
    ]);
    // The page first, so that a quiet file below means something.
    const page = tabNamed('index.html');
    await h.switchTo(page.path);
    cursorAt(page, 'table', 2);
    page.view.focus();
    await insideIs('You are inside: table');
    hover(page.view, 'table');
    await until(tip, 'the explanation in the page', 3000);
    away(page.view);
    await h.runCommand('help-word');
    await until(() => h.S.rightView === 'help', 'Help on This Word to show Help for the page');
    h.showRight('page');

    for (const name of ['game.php', 'notes.md', 'game.js']) {
      const tab = tabNamed(name);
      await h.switchTo(tab.path);
      await until(() => !tip(), 'the explanation to go');
      cursorAt(tab, 'table', 2);
      tab.view.focus();
      assert(tab.view.hasFocus, name + ': the code has the focus');
      await frames();
      // A script has a code path of its own, with nothing around this line; the others none.
      if (name === 'game.js') await until(() => rowText() === '', name + ': an empty row, not ' + JSON.stringify(rowText()));
      else await until(() => row().hidden && rowText() === '', name + ': the row to hide, not ' + JSON.stringify(rowText()));
      hover(tab.view, 'table');
      await wait(1000);
      eq(tip(), null, name + ': an explanation');
      const side = h.S.rightView;
      await h.runCommand('help-word');
      await wait(100);
      eq(h.S.rightView, side, name + ': Help on This Word moved the side');
    }
  });

  await t("Tidy in a JS file re-indents only the selected lines, with the file's own tab", async () => {
    const text = 'function a() {\n\tlet w = 0;\n\treturn w;\n}\nfunction b() {\nlet x = 1;\nreturn x;\n}\nfunction c() {\nreturn 3;\n}\n';
    const tab = await openTab('game.js', text);
    const from = text.indexOf('let x');
    const to = text.indexOf('}\nfunction c');
    tab.view.dispatch({ selection: { anchor: from, head: to } });
    await h.runCommand('tidy');
    eq(textOf(tab), 'function a() {\n\tlet w = 0;\n\treturn w;\n}\nfunction b() {\n\tlet x = 1;\n\treturn x;\n}\nfunction c() {\nreturn 3;\n}\n',
      'only lines 6 and 7 change, indented with a tab');
  });

  await t('Tidy leaves the lines inside a Java text block, a PHP heredoc and a JS template literal alone', async () => {
    const cases = [
      ['Game.java', 'class Game {\nString s = """\n      kept\n  as is\n""";\n}\n',
        'class Game {\n  String s = """\n      kept\n  as is\n""";\n}\n'],
      ['game.php', '<?php\nfunction f() {\n$s = <<<EOT\n      kept\n  as is\nEOT;\n}\n',
        '<?php\nfunction f() {\n  $s = <<<EOT\n      kept\n  as is\nEOT;\n}\n'],
      ['game.js', 'function f() {\nlet s = `\n      kept\n  as is\n`;\n}\n',
        'function f() {\n  let s = `\n      kept\n  as is\n`;\n}\n'],
    ];
    const wrong = [];
    for (const [name, text, want] of cases) {
      const tab = await openTab(name, text);
      await h.runCommand('tidy');
      if (textOf(tab) !== want) wrong.push(name + ' gave ' + JSON.stringify(textOf(tab)));
      await h.flows.__closeAllNow();
    }
    eq(wrong.join('; '), '', 'the tidied files');
  });

  await t('Tidy leaves <pre> alone in a PHP file', async () => {
    const text = '<?php $name = "Hoppy"; ?>\n<div>\n<p>Hi</p>\n<pre>\n      kept\n  as is\n</pre>\n</div>\n';
    const tab = await openTab('page.php', text);
    await h.runCommand('tidy');
    eq(textOf(tab), '<?php $name = "Hoppy"; ?>\n<div>\n  <p>Hi</p>\n  <pre>\n      kept\n  as is\n</pre>\n</div>\n', 'the tidied file');
  });
}
