// The self-test suite of mistake hints for JSON, JavaScript and TypeScript files.
import { scratchKit } from './self-test-code.js';
import { folderWith } from './self-test-flows.js';

const HINT_WAIT_MS = 800;

export async function codeHintTests(h) {
  const { t, eq, assert, until, wait } = h;
  const withScratch = scratchKit(h);
  const box = (tab) => tab.view.dom.querySelector('.hint-box');
  const underlined = (tab) => tab.view.dom.querySelector('.cm-mistake')?.textContent ?? null;

  // Shows the hint, checks its words and actions, then fixes the code and waits for the hint to go.
  async function hintThenFixed(tab, words, fix) {
    await until(() => box(tab), 'the hint box', 3000);
    eq(box(tab).querySelector('.hint-title').textContent, words.title, 'title');
    eq(box(tab).querySelector('.hint-text').textContent, words.text, 'text');
    const acts = [...box(tab).querySelectorAll('.hint-link')].map((b) => b.dataset.act).join(' ');
    eq(acts, 'hide', 'a hide action and no learn action');
    if (words.marked) eq(underlined(tab), words.marked, 'the marked code');
    eq(tab.view.dom.querySelectorAll('.hint-box').length, 1, 'one hint box');
    fix(tab.view);
    await until(() => !box(tab) && !h.S.ed.hintActive(tab.view.state), 'the hint to go once fixed', 3000);
  }
  const insertAt = (view, needle, text, after = true) => {
    const doc = view.state.doc.toString();
    const at = doc.indexOf(needle) + (after ? needle.length : 0);
    view.dispatch({ changes: { from: at, insert: text }, userEvent: 'input.type' });
  };

  await t('WP6: a missing comma in JSON shows the hint, and it goes when the comma is there', async () => {
    // A real tab, so that the box and the lines are laid out.
    const folder = await folderWith(h, [['levels.json', '{\n  "name": "Jump",\n  "level": 2\n  "coins": 5\n}\n']]);
    await h.flows.__openList([folder + '/levels.json']);
    const tab = h.activeTab();
    eq(tab?.name, 'levels.json', 'the open tab');
    await until(() => box(tab), 'the hint box', 3000);
    const lineBox = (needle) => [...tab.view.dom.querySelectorAll('.cm-line')]
      .find((l) => l.textContent.includes(needle)).getBoundingClientRect();
    const lack = lineBox('"level": 2'), next = lineBox('"coins"'), after = lineBox('}');
    const place = box(tab).getBoundingClientRect();
    assert(lack.height > 0 && place.height > 0, 'the lines and the box are laid out');
    // The box goes under the line where the marked item ends: the next item, below the line without the comma.
    assert(lack.bottom <= next.top + 1 && place.top >= next.bottom - 1 && place.bottom <= after.top + 1,
      'the hint sits under the next item: line 3 ' + lack.top + '-' + lack.bottom + ', line 4 ' + next.top + '-' + next.bottom
      + ', the box ' + place.top + '-' + place.bottom + ', line 5 from ' + after.top);
    await hintThenFixed(tab, {
      title: 'Oops, a comma is missing.',
      text: 'Put a , at the end of line 3. Each item in a list needs a comma before the next one.',
      marked: '"coins"',
    }, (view) => insertAt(view, '"level": 2', ','));
  });

  await t('WP6: a JSON bracket that never closes shows the hint, and it goes when closed', async () => {
    await withScratch('levels.json', 'json', '{\n  "levels": [1, 2, 3\n}\n', async (tab) => {
      await hintThenFixed(tab, { title: 'Oops, this bracket never closes.', text: 'Add ] where it should end.', marked: '[' },
        (view) => insertAt(view, '1, 2, 3', ']'));
    });
  });

  await t('WP6: a JSON quote that never closes shows the hint, and it goes when closed', async () => {
    await withScratch('levels.json', 'json', '{\n  "name": "Jump\n}\n', async (tab) => {
      await hintThenFixed(tab, { title: 'Oops, this quote never closes.', text: 'Add " at the end of the text.', marked: '"Jump' },
        (view) => insertAt(view, '"Jump', '"'));
    });
  });

  await t('WP6: a JavaScript bracket that never closes shows the hint, and it goes when closed', async () => {
    await withScratch('game.js', 'javascript', 'function jump() {\n  let y = 1;\n\nlet score = 0;\n', async (tab) => {
      await hintThenFixed(tab, { title: 'Oops, this bracket never closes.', text: 'Add } where it should end.', marked: '{' },
        (view) => insertAt(view, 'let y = 1;', '\n}'));
    });
  });

  await t('WP6: a JavaScript quote that never closes shows the hint, and it goes when closed', async () => {
    await withScratch('game.js', 'javascript', "let name = 'Frog;\nlet score = 0;\n", async (tab) => {
      await hintThenFixed(tab, { title: 'Oops, this quote never closes.', text: "Add ' at the end of the text.", marked: "'Frog;" },
        (view) => insertAt(view, "'Frog", "'"));
    });
  });

  await t('WP6: a TypeScript bracket that never closes shows the hint, and it goes when closed', async () => {
    await withScratch('game.ts', 'typescript', 'function jump(height: number {\n  return height;\n}\n', async (tab) => {
      await hintThenFixed(tab, { title: 'Oops, this bracket never closes.', text: 'Add ) where it should end.', marked: '(' },
        (view) => insertAt(view, 'height: number', ')'));
    });
  });

  await t('WP6: ten files with no mistake show no hint (JSON, JavaScript, TypeScript, mixed with a page)', async () => {
    // Brackets and quotes inside strings, comments, regular expressions, template literals and JSX.
    const files = [
      ['levels.json', 'json', '{\n  "text": "a ( [ { quote \\" here, and a comma",\n  "list": [1, 2, {"a": "}"}]\n}\n'],
      ['empty.json', 'json', '[]\n'],
      ['deep.json', 'json', '{"deep": {"deeper": {"deepest": ["]", "}", "[{"]}}}\n'],
      ['game.js', 'javascript', "// a ( comment with ' and {\nlet re = /[(]'/g;\nlet s = 'a ) b';\n"],
      ['more.js', 'javascript', 'let t = `line ${1 + (2)} and ( [ {`;\n/* { [ ( " */\nlet half = 4 / 2;\n'],
      ['jump.mjs', 'javascript', 'const up = (y) => y + 1;\nexport const say = `${`in ${up(1)}`} }`;\n'],
      ['ui.jsx', 'javascript', 'const App = () => <p title="(">Jump (up) [now], it\'s {"{"} fun</p>;\n'],
      ['game.ts', 'typescript', "let name: string = 'it\\'s';\nfunction f(a: number): number { return a; }\n"],
      ['types.ts', 'typescript', 'type P = { x: number; y: number };\nconst r = /\\{/;\n'],
      ['ui.tsx', 'typescript', 'const A = (): JSX.Element => <p title="(">{`[`} and ( here</p>;\n'],
    ];
    await h.openContent('Fine', [['index.html', '<!doctype html>\n<h1>Frogs</h1>\n<script src="game.js"></script>\n'],
      ...files.map(([name, , text]) => [name, text])]);
    const shown = [];
    for (const [name, language] of files) {
      const tab = h.S.tabs.find((x) => x.name === name);
      eq(tab?.language, language, name + ' language');
      await h.switchTo(tab.path);
      await wait(HINT_WAIT_MS + 300);
      if (box(tab) || h.S.ed.hintActive(tab.view.state)) shown.push(name + ': ' + (box(tab)?.textContent ?? 'a mistake'));
    }
    eq(shown.join('; '), '', 'no hint in any of the ten files');
  });

  await t('WP6: a JSON mistake inside a folded part turns the pill Oops, and its click shows the hint', async () => {
    const text = '{\n  "levels": [\n    {"coins": 1}\n    {"coins": 2}\n  ],\n  "name": "Jump"\n}\n';
    await withScratch('levels.json', 'json', text, async (tab) => {
      const { view } = tab;
      await until(() => h.S.ed.hintActive(view.state), 'the mistake', 3000);
      view.dispatch({ selection: { anchor: text.indexOf('[') } });
      assert(h.E.foldHere(view), 'the levels list folds');
      const pill = await until(() => view.dom.querySelector('.fold-pill.oops'), 'an Oops pill', 3000);
      eq(pill.title, 'Something is wrong in here. Click to see it.', 'the Oops title');
      pill.click();
      await until(() => box(tab), 'the hint after the click', 3000);
    });
  });
}
