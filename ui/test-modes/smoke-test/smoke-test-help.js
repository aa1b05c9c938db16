// Smoke steps of the Help panel, worked through the window: Help from the
// toolbar, a topic, Try it and back, Next, Add to my code, Tidy, search.
import { shown, must, byText, clickOn, typeText } from './smoke-kit.js';
import { previewQuiet } from '../test-kit.js';

const $ = (id) => document.getElementById(id);
const panel = () => $('help-panel');
const shownView = () => [...(panel()?.children ?? [])].find((v) => !v.hidden) ?? null;
const firstShown = (selector) => [...(panel()?.querySelectorAll(selector) ?? [])].find(shown) ?? null;
const titleShown = () => shownView()?.querySelector('.topic-title')?.textContent ?? null;

export async function welcomeHelpSteps({ step, until }) {
  await step('Help from Welcome', async () => {
    await clickOn(must($('seg-help'), 'the toolbar Help'), 'the toolbar Help');
    await until(() => shown(panel()) && (firstShown('.help-group') || firstShown('.help-row')), 'Help groups or topic rows');
  });

  await step('Back to My page on Welcome', async () => {
    await clickOn(must($('seg-page'), 'the toolbar My page'), 'the toolbar My page');
    await until(() => !shown(panel()) && shown($('welcome-start')) && shown($('welcome-how')), 'the Welcome screen again');
  });
}

export async function helpSteps({ step, until, assert, eq, S, preview }) {
  const settled = () => until(() => previewQuiet(preview?.state), 'the page to settle');
  const doc = () => S.ed?.view.state.doc.toString() ?? '';

  await step('Help home', async () => {
    await clickOn(must($('seg-help'), 'the toolbar Help'), 'the toolbar Help');
    if (!firstShown('.help-search-bar input')) {
      const back = firstShown('.topic-head .back');
      if (back) await clickOn(back, 'the back link');
    }
    await until(() => firstShown('.help-group'), 'the Help groups');
  });

  let topicTitle = null;
  await step('A Help topic opens', async () => {
    if (!firstShown('.help-row')) await clickOn(must(firstShown('.help-group'), 'the first group'), 'the first group');
    await clickOn(must(firstShown('.help-row'), 'the first topic row'), 'the first topic row');
    await until(() => firstShown('.btn-try'), 'a Try it button');
    topicTitle = titleShown();
  });

  await step('Try it opens a practice page', async () => {
    const before = S.tabs.length;
    await clickOn(must(firstShown('.btn-try'), 'Try it'), 'Try it');
    await until(() => S.tabs.length > before, 'a new tab');
    await until(() => shown($('practice-bar')), 'the practice bar');
    await settled();
  });

  await step('Back to the topic', async () => {
    await clickOn(must($('btn-back-help'), 'Back to Help'), 'Back to Help');
    await until(() => shown(panel()) && titleShown() === topicTitle, 'the topic ' + JSON.stringify(topicTitle));
  });

  await step('Next topic', async () => {
    const before = titleShown();
    await clickOn(must(firstShown('.topic-foot .next'), 'the Next button'), 'the Next button');
    await until(() => titleShown() && titleShown() !== before, 'a topic with another title');
  });

  await step('Add to my code', async () => {
    for (let i = 0; i < 6 && !firstShown('.btn-add'); i++) {
      const before = titleShown();
      await clickOn(must(firstShown('.topic-foot .next'), 'the Next button'), 'the Next button');
      await until(() => titleShown() !== before, 'the next topic');
    }
    const add = must(firstShown('.btn-add'), 'an Add to my code button');
    const before = doc();
    await clickOn(add, 'Add to my code');
    await until(() => doc() !== before || S.dialogOpen, 'the code to change or a question');
    if (S.dialogOpen) {
      const answer = byText('Cancel', $('dialog-root')) ?? byText('OK', $('dialog-root')) ??
        $('dialog-root').querySelector('.btn-primary');
      await clickOn(must(answer, 'an answer to the question'), 'the answer');
      await until(() => !S.dialogOpen, 'the question to close');
    }
    if (before.startsWith('<!doctype')) assert(doc().startsWith('<!doctype'), 'the page no longer begins with its doctype');
  });

  await step('Tidy', async () => {
    await clickOn(must($('seg-page'), 'My page'), 'My page');
    const before = doc();
    await clickOn(must($('btn-tidy'), 'Tidy'), 'Tidy');
    eq(doc().replace(/\s+/g, ''), before.replace(/\s+/g, ''), 'the code apart from white space');
  });

  await step('Help search', async () => {
    await clickOn(must($('seg-help'), 'the toolbar Help'), 'the toolbar Help');
    const back = firstShown('.topic-head .back');
    if (back && !firstShown('.help-search-bar input')) await clickOn(back, 'the back link');
    const field = await until(() => firstShown('input[aria-label="Search help"]'), 'the search box "Search help"');
    await clickOn(field, 'the search box');
    typeText('color');
    const first = await until(() => firstShown('.help-row.result'), 'a search result');
    await clickOn(first, 'the first result');
    await until(() => !firstShown('.help-search-bar input') && titleShown(), 'a topic in place of the search box');
  });

  await step('My page again', async () => {
    await clickOn(must($('seg-page'), 'My page'), 'My page');
    await until(() => shown($('page-panel')) && !shown(panel()), 'My page');
  });
}
