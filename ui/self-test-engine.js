// Own tests of the engine check: it judges CSS and HTML as this web view does,
// and all the built-in content passes it.
import { invoke } from './api.js';
import { checkCss, checkHtml, checkFiles, checkTopic, counted, resetCounted } from './engine-check.js';

// [what, check, text, the problems wanted]
const CASES = [
  ['display grid', checkCss, 'p { display: grid }', []],
  ['a keyword no engine has', checkCss, 'p { display: gird }', ['w: display: gird (in p)']],
  ['prefixed and standard backdrop filter', checkCss,
    'p { -webkit-backdrop-filter: blur(4px); backdrop-filter: blur(4px) }', []],
  ['a var() defined nowhere under a known property', checkCss, 'p { color: var(--nowhere) }', []],
  ['the same var() under a misspelt property', checkCss, 'p { colr: var(--nowhere) }', ['w: colr: var(--nowhere) (in p)']],
  ['a rule inside a rule', checkCss, '.card { color: red; .title { color: blue } }',
    ['w: a rule inside a rule (CSS nesting) in .card']],
  ['a width condition', checkCss, '@media (min-width: 600px) { p { color: red } }', []],
  ['a media list the engine turns into "not all"', checkCss, '@media screen and { p { color: red } }',
    ['w: @media screen and never matches here']],
  ['an at-rule the engine drops', checkCss, '@nonsense x { p { color: red } }', ['w: @nonsense x is not understood here']],
  ['a selector the engine drops', checkCss, 'p::nonsense, a { color: red } b { color: red }',
    ['w: the selector p::nonsense, a is not understood here']],
  ['a known input type', checkHtml, '<input type="date">', []],
  ['an input type the engine lacks', checkHtml, '<input type="colour">', ['w: <input type="colour"> is a plain text box here']],
  ['a tag the engine lacks', checkHtml, '<blink>hi</blink>', ['w: <blink> is not a tag here']],
  ['a custom element and svg', checkHtml, '<my-card><svg><circle r="2"/><feFlood/></svg></my-card>', []],
  ['a style attribute', checkHtml, '<p style="colr: red">x</p>', ['w: colr: red (in a style attribute)']],
  ['a style element', checkHtml, '<style>p { colr: red }</style>', ['w <style>: colr: red (in p)']],
];

// `least` holds the runner's MIN_SAMPLES, MIN_TOPICS and MIN_ENGINE.
export async function engineTests(h, helpIndex, least) {
  const { MIN_SAMPLES, MIN_TOPICS, MIN_ENGINE } = least;
  await h.t('the engine check judges CSS and HTML the way this web view does', () => {
    for (const [what, check, text, wanted] of CASES) h.eq(JSON.stringify(check(text, 'w')), JSON.stringify(wanted), what);
  });

  await h.t('every template, sample and Help topic uses only CSS and HTML this WebKit understands', async () => {
    resetCounted();
    const problems = [];
    const all = await invoke('samples');
    const shown = all.filter((s) => s.group !== 'template' || h.flows.shownHere(s));
    const templates = shown.filter((s) => s.group === 'template').length;
    for (const summary of shown) {
      const sample = await invoke('open_sample', { id: summary.id });
      h.assert(sample, 'no sample ' + summary.id);
      problems.push(...checkFiles(sample.files.filter((f) => !f.picture), summary.id));
    }
    const index = await helpIndex();
    const ids = (index?.topics ?? []).map((topic) => topic.id);
    for (const id of ids) problems.push(...checkTopic(await invoke('help_topic', { id })));
    h.assert(!problems.length, problems.length + ' problems: ' + problems.slice(0, 12).join(' | '));
    h.assert(!counted.unread.length, 'unread snippets: ' + counted.unread.join(' | '));
    h.assert(ids.length >= MIN_TOPICS, ids.length + ' topics, wanted ' + MIN_TOPICS);
    const read = `${shown.length} samples, ${ids.length} topics, ${counted.pages} pages, ${counted.sheets} sheets, ${counted.snippets} snippets`;
    // The minimums count the gallery's templates: a build without any can only
    // show what it read.
    if (!templates) return 'no gallery templates here, so the least counts wait: ' + read;
    h.assert(shown.length >= MIN_SAMPLES, read + '; wanted ' + MIN_SAMPLES + ' samples');
    for (const key of ['pages', 'sheets', 'snippets']) {
      h.assert(counted[key] >= MIN_ENGINE[key], read + '; wanted ' + MIN_ENGINE[key] + ' ' + key);
    }
    return read;
  });
}
