// Own tests of the engine check: it judges CSS and HTML as this web view does,
// and all the built-in content passes it.
import { invoke } from '../../shell/api.js';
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

// Whole files and topics the engine check must judge as a whole: known-bad
// ones, each fault with its own sentence, beside good ones of the same shapes.
const BAD_SITE = [
  {
    name: 'style.css',
    code: ':root {\n  --accent: teal;\n}\nh1 {\n  color: var(--accent);\n  colr: navy;\n  margin: 0 0 8px;\n}\n' +
      '@nonsense screen {\n  p { color: red; }\n}\n',
  },
  {
    name: 'index.html',
    code: '<!doctype html>\n<html>\n<head>\n<meta charset="utf-8">\n<link rel="stylesheet" href="style.css">\n' +
      '<style>\np { font-weight: bold; text-algin: center; }\n</style>\n</head>\n<body>\n<h1>Our band</h1>\n' +
      '<p style="color: bluish; padding: 4px">We play on Fridays.</p>\n<blink>New songs soon!</blink>\n</body>\n</html>\n',
  },
  { name: 'about.html', code: '<!doctype html>\n<h1 style="color: var(--accent)">About us</h1>\n' },
];
const BAD_SITE_PROBLEMS = [
  'band/style.css: colr: navy (in h1)',
  'band/style.css: @nonsense screen is not understood here',
  'band/index.html <style>: text-algin: center (in p)',
  'band/index.html: color: bluish (in a style attribute)',
  'band/index.html: <blink> is not a tag here',
];
const GOOD_SITE = [
  {
    name: 'style.css',
    code: ':root {\n  --accent: teal;\n}\nh1 {\n  color: var(--accent);\n  -webkit-backdrop-filter: blur(2px);\n' +
      '  backdrop-filter: blur(2px);\n}\n@media (max-width: 500px) {\n  p { color: red; }\n}\n',
  },
  {
    name: 'index.html',
    code: '<!doctype html>\n<html>\n<head>\n<meta charset="utf-8">\n<link rel="stylesheet" href="style.css">\n' +
      '<style>\np { font-weight: bold; text-align: center; }\n</style>\n</head>\n<body>\n<h1>Our band</h1>\n' +
      '<p style="color: teal; padding: 4px">We play on Fridays.</p>\n<my-badge><svg><circle r="4"/></svg></my-badge>\n</body>\n</html>\n',
  },
];
const BAD_TOPIC = {
  id: 'bad-topic',
  lang: 'css',
  code: [{ lang: 'css', text: 'h2 {\n  colour: purple;\n}' }, { lang: 'js', text: 'alert("hi")' }],
  insert: { lang: 'html', text: '<sparkle>Hi</sparkle>' },
  ways: [{ title: 'Inline style', steps: [{ lang: 'html', text: 'style="font-size: huge"' }, { lang: 'css', text: 'font-wieght: bold' }] }],
  files: [{ name: 'my-page.html', code: '<p style="margin: lots">Hi</p>\n' }, { name: 'photo.jpg', picture: true }],
  rows: [{ code: 'color: red', means: 'red text' }, { code: 'colour: red', means: 'red text, misspelt' }],
};
const BAD_TOPIC_PROBLEMS = [
  'help bad-topic code: colour: purple (in h2)',
  'help bad-topic insert: <sparkle> is not a tag here',
  'help bad-topic Inline style: font-size: huge (in a style attribute)',
  'help bad-topic Inline style: font-wieght: bold (in a style attribute)',
  'help bad-topic/my-page.html: margin: lots (in a style attribute)',
  'help bad-topic "red text, misspelt": colour: red (in a style attribute)',
];
const GOOD_TOPIC = {
  id: 'good-topic',
  lang: 'css',
  code: [{ lang: 'css', text: 'h2 {\n  color: purple;\n}' }, { lang: 'html', text: '<h2>Hi</h2>' }],
  insert: { lang: 'html', text: '<p>Hi</p>' },
  ways: [{ title: 'Inline style', steps: [{ lang: 'html', text: 'style="font-size: 2em"' }, { lang: 'css', text: 'font-weight: bold' }] }],
  files: [{ name: 'my-page.html', code: '<p style="margin: 8px">Hi</p>\n' }, { name: 'photo.jpg', picture: true }],
  rows: [{ code: 'color: red', means: 'red text' }],
};

// `least` holds the runner's MIN_SAMPLES, MIN_TOPICS and MIN_ENGINE.
export async function engineTests(h, helpIndex, least) {
  const { MIN_SAMPLES, MIN_TOPICS, MIN_ENGINE } = least;
  await h.t('the engine check judges CSS and HTML the way this web view does', () => {
    for (const [what, check, text, wanted] of CASES) h.eq(JSON.stringify(check(text, 'w')), JSON.stringify(wanted), what);
  });

  await h.t('the engine check reports each fault of known-bad files and topics in its own words, and nothing of good ones', () => {
    resetCounted();
    const same = (got, wanted, what) => h.eq(JSON.stringify(got, null, 1), JSON.stringify(wanted, null, 1), what);
    same(checkFiles(BAD_SITE, 'band'), BAD_SITE_PROBLEMS, 'the bad site');
    same(checkFiles(GOOD_SITE, 'band'), [], 'the good site');
    same(checkTopic(BAD_TOPIC), BAD_TOPIC_PROBLEMS, 'the bad topic');
    same(checkTopic(GOOD_TOPIC), [], 'the good topic');
    same(counted, { sheets: 2, pages: 5, snippets: 12, unread: ['help bad-topic code (lang "js")'] }, 'what was read');
    resetCounted();
  });

  await h.t('every template, sample and Help topic uses only CSS and HTML this WebKit understands', async () => {
    resetCounted();
    const problems = [];
    const all = await invoke('samples');
    const shown = all.filter((s) => s.group !== 'template' || h.flows.shownHere(s));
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
    h.assert(shown.length >= MIN_SAMPLES, read + '; wanted ' + MIN_SAMPLES + ' samples');
    for (const key of ['pages', 'sheets', 'snippets']) {
      h.assert(counted[key] >= MIN_ENGINE[key], read + '; wanted ' + MIN_ENGINE[key] + ' ' + key);
    }
    return read;
  });
}
