// Own rows for pages whose form fields are named like node members (a form gives
// each named field a property of that name): hover, pointing, the mark, boxes and
// rule counts work there as on any page.
import { MEMBER_NAMES, memberForm } from './self-test-morph.js';

// The page's messages to the pane while `body` runs.
async function listening(h, body) {
  const frame = h.$('preview');
  const heard = [];
  const listener = (e) => {
    if (e.source === frame.contentWindow && e.data && typeof e.data === 'object') heard.push(e.data);
  };
  window.addEventListener('message', listener);
  try {
    return await body(heard);
  } finally {
    window.removeEventListener('message', listener);
  }
}

const formPage = (names) =>
  '<!doctype html>\n<h1>Sign up</h1>\n' +
  memberForm(names).replace('\n</form>', '\n<p id="deep">Note <b id="inner">this</b></p>\n</form>') + '\n<p>After</p>\n';

const PLAIN_NAMES = MEMBER_NAMES.map((_, i) => 'field' + i);

export async function namedFieldTests(h) {
  const { t } = h;

  await t('form fields named like node members keep hover, pointing, the mark and boxes working', async () => {
    const boxCount = async (page) => {
      await h.openContent('Fields', [['fields.html', page]]);
      await h.settle();
      h.runCommand('boxes');
      try {
        return (await h.until(async () => {
          const answer = await h.probe(null);
          return answer.inspect.boxes && answer.inspect.boxCount > 0 ? answer : null;
        }, 'boxes to be counted')).inspect.boxCount;
      } finally {
        h.runCommand('boxes');
      }
    };
    const plain = await boxCount(formPage(PLAIN_NAMES));
    h.eq(await boxCount(formPage()), plain, 'boxes on the page with member names');

    const { names, pv } = await h.probe(null, null, { names: true });
    const chainNames = (chain) => chain.map((i) => names[i]).join(' ');
    await listening(h, async (heard) => {
      h.assert((await h.preview.__hover('#inner'))?.found, 'the hover found nothing');
      const over = await h.until(() => heard.find((m) => m.t === 'over'), 'an over message');
      h.eq(chainNames(over.chain), 'b p form body html', 'the hover chain');

      h.runCommand('point');
      h.assert((await h.preview.__pickAt('#inner'))?.picked, 'the pick did not happen');
      const pick = await h.until(() => heard.find((m) => m.t === 'pick'), 'a pick message');
      h.eq(chainNames(pick.chain), 'b p form body html', 'the picked chain');
    });

    const form = names.indexOf('form');
    h.preview.postToPage({ t: 'mark', i: form, pv, scroll: false });
    const marked = await h.until(async () => {
      const answer = await h.probe(null);
      return answer.inspect.markShown ? answer : null;
    }, 'the mark to show');
    h.eq(marked.inspect.mark, form, 'the marked element');
  });

  await t('a rule count answers its own ask, though an earlier ask went unanswered', async () => {
    const project = await h.openContent('Counts', [
      ['counts.html', '<!doctype html>\n<link rel="stylesheet" href="look.css">\n<h1>One</h1>\n<p>a</p><p>b</p><p>c</p>\n<ul><li>x</li><li>y</li></ul>\n'],
      ['look.css', 'h1 { color: teal; }\np { color: red; }\nli { color: blue; }\n'],
    ]);
    await h.settle();
    h.switchTo(h.tabNamed(project, 'look.css').path);
    const hint = () => h.$('page-hint').textContent;
    const cursorIn = (needle) => h.view.dispatch({ selection: { anchor: h.doc().indexOf(needle) + 1 } });
    cursorIn('h1 {');
    await h.until(() => hint() === 'This rule styles 1 thing on this page', () => 'the hint for h1: ' + hint());

    // The count for p never reaches the pane, as if that ask had failed in the page.
    const frame = h.$('preview');
    let swallowed = 0;
    const swallow = (e) => {
      if (e.source === frame.contentWindow && e.data?.t === 'ruled' && swallowed === 0) {
        swallowed++;
        e.stopImmediatePropagation();
      }
    };
    window.addEventListener('message', swallow, true);
    try {
      cursorIn('p {');
      await h.until(() => swallowed === 1, 'the count for p');
    } finally {
      window.removeEventListener('message', swallow, true);
    }
    cursorIn('li {');
    await h.until(() => hint() === 'This rule styles 2 things on this page', () => 'the hint for li: ' + hint());
  });
}
