// Smoke steps of seeing the code and the page together: folding, Show the
// Boxes, Point and the "You are inside" row, on the Space club sample, with
// real clicks through the smoke test's input helpers.
import { must } from './smoke-kit.js';

const dialog = () => document.getElementById('dialog-root');
const dialogSays = (text) => !dialog().hidden && dialog().textContent.replace(/\s+/g, ' ').includes(text);

// The fold mark beside a code line of the shown editor; the gutter's hidden spacer is never it.
function gutterMarkBeside(view, line) {
  if (!view || !line) return null;
  const box = line.getBoundingClientRect();
  const middle = box.top + box.height / 2;
  for (const cell of view.dom.querySelectorAll('.cm-foldGutter .cm-gutterElement')) {
    if (cell.style.visibility === 'hidden') continue;
    const r = cell.getBoundingClientRect();
    if (r.top <= middle && middle < r.bottom) return cell.querySelector('.fold-mark');
  }
  return null;
}

// What the "You are inside" row shows: its crumbs with the separator, "…" first when some were dropped.
function insideText($) {
  const row = $('inside-line');
  const none = row.querySelector('.inside-none');
  if (none) return none.textContent;
  const crumbs = [...row.querySelectorAll('.inside-crumb')].map((b) => b.textContent);
  if (row.querySelector('.inside-more')) crumbs.unshift('…');
  return crumbs.join(' › ');
}

export async function seeSteps(bag) {
  const { step, clickOn, clickAfter, lineWith, until, assert, eq, S, preview, $, byText } = bag;
  const view = () => S.ed?.view;
  const activeName = () => S.tabs.find((t) => t.path === S.activePath)?.name;
  const inspect = async () => {
    const answer = await preview.__probe(null);
    if (answer == null) throw new Error('the page panel did not answer about its state');
    return answer.inspect;
  };
  const ulMark = () => gutterMarkBeside(view(), lineWith('<ul>'));
  const pressed = (id) => $(id).getAttribute('aria-pressed') === 'true';

  await step('Space club opens for the folding steps', async () => {
    await clickOn(must($('btn-new'), 'the toolbar New'), 'the toolbar New');
    await until(() => dialogSays('Space club website'), 'the New dialog listing Space club website');
    await clickOn(must(byText('Space club website', dialog()), 'Space club website'), 'Space club website');
    await until(() => dialog().hidden, 'the New dialog to close');
    await until(() => activeName() === 'my-page.html', () => 'my-page.html to be the active tab, not ' + activeName());
    await until(() => ulMark(), 'a fold arrow on the <ul> line');
  });

  await step('A fold arrow folds a part', async () => {
    const mark = must(ulMark(), 'the fold arrow of the <ul> line');
    eq(mark.title, 'Fold this part', 'the arrow title');
    await clickOn(mark, 'the fold arrow');
    const pill = await until(() => view().dom.querySelector('.fold-pill'), 'a fold pill');
    await until(() => pill.textContent === '3 lines folded', () => 'the pill to say 3 lines folded, not ' + JSON.stringify(pill.textContent));
    for (const item of ['The Moon up close', 'A shooting star', 'The rings of Saturn'])
      assert(!lineWith(item), 'the list item "' + item + '" still shows');
    const folded = await until(() => (ulMark()?.classList.contains('folded') ? ulMark() : null), 'the arrow to show folded');
    eq(folded.title, 'Unfold this part', 'the folded arrow title');
  });

  await step('The fold pill unfolds it', async () => {
    const pill = must(view().dom.querySelector('.fold-pill'), 'the fold pill');
    await clickOn(pill, 'the fold pill');
    await until(() => !view().dom.querySelector('.fold-pill'), 'the pill to go');
    for (const item of ['The Moon up close', 'A shooting star', 'The rings of Saturn'])
      await until(() => lineWith(item), 'the list item "' + item + '" to show again');
    await until(() => ulMark() && !ulMark().classList.contains('folded'), 'the arrow to show unfolded');
  });

  await step('Show the Boxes', async () => {
    await clickOn(must($('btn-boxes'), 'the Show the Boxes button'), 'the Show the Boxes button');
    assert(pressed('btn-boxes'), 'the Show the Boxes button is not pressed');
    await until(async () => {
      const state = await inspect();
      return state.boxes === true && state.boxCount > 0;
    }, 'the page to show its boxes');
  });

  await step('Show the Boxes off', async () => {
    await clickOn(must($('btn-boxes'), 'the Show the Boxes button'), 'the Show the Boxes button');
    assert(!pressed('btn-boxes'), 'the Show the Boxes button is still pressed');
    await until(async () => (await inspect()).boxes === false, 'the boxes to go from the page');
  });

  await step('Point picks a tag on the page', async () => {
    await clickOn(must($('btn-point'), 'the Point button'), 'the Point button');
    assert(pressed('btn-point'), 'the Point button is not pressed');
    await until(async () => (await inspect()).point === true, 'the page to report Point on');
    const answer = await preview.__pickAt('h1');
    assert(answer?.picked, 'the page did not pick the h1');
    const code = view().state.doc.toString();
    const name = code.indexOf('<h1>') + 1;
    await until(() => {
      const sel = view().state.selection.main;
      return sel.from === name && sel.to === name + 2;
    }, 'the h1 tag name to be selected');
    await until(() => !pressed('btn-point'), 'the Point button to turn off');
  });

  await step('A You are inside name selects its tag', async () => {
    await clickAfter('Welcome to', 'in the heading');
    await until(() => insideText($) === 'html › body › h1', () => 'the row to read html › body › h1, not ' + JSON.stringify(insideText($)));
    const body = [...$('inside-line').querySelectorAll('.inside-crumb')].find((b) => b.textContent === 'body');
    await clickOn(must(body, 'the body name'), 'the body name');
    const code = view().state.doc.toString();
    const from = code.indexOf('<body>');
    const to = code.indexOf('</body>') + '</body>'.length;
    await until(() => {
      const sel = view().state.selection.main;
      return sel.from === from && sel.to === to;
    }, () => {
      const sel = view().state.selection.main;
      return 'the body element to be selected (' + from + '-' + to + '), not ' + sel.from + '-' + sel.to;
    });
    await until(() => view().hasFocus, 'the focus to return to the code');
  });
}
