// Own rows for pages slower than the pane's base wait for an answer: the page's
// answers are held back here as a slow machine would hold them, and an update
// that takes no longer than the page's own times is waited for, not reloaded.
// Holds the page's messages of type `t` back by `delay` ms (or rewrites them) while `body` runs.
async function slowAnswers(h, rules, body) {
  const frame = h.$('preview');
  const ours = new WeakSet();
  const hold = (e) => {
    if (ours.has(e) || e.source !== frame.contentWindow || !e.data || typeof e.data !== 'object') return;
    const rule = rules[e.data.t];
    if (!rule) return;
    e.stopImmediatePropagation();
    const data = { ...e.data, ...rule.fields };
    setTimeout(() => {
      const again = new MessageEvent('message', { data, source: frame.contentWindow });
      ours.add(again);
      window.dispatchEvent(again);
    }, rule.delay ?? 0);
  };
  window.addEventListener('message', hold, true);
  try {
    return await body();
  } finally {
    window.removeEventListener('message', hold, true);
  }
}

export async function slowPageTests(h) {
  const { t } = h;

  await t('a page slower than the base wait is waited for: after a slow update, and after a slow load', async () => {
    await h.openContent('Slow', [['slow.html', '<!doctype html>\n<h1>Slow</h1>\n']]);
    await h.settle();
    const heading = async () => (await h.probe('h1')).text;

    // The page reports an update as taking 700 ms; the next answer comes after 1700 ms.
    await slowAnswers(h, { done: { fields: { ms: 700 } } }, async () => {
      h.typeAfter('<h1>Slow', ' a');
      await h.settle();
    });
    h.eq(h.P.lastMs, 700, "the page's update time");
    let loadId = h.P.loadId;
    await slowAnswers(h, { done: { delay: 1700 } }, async () => {
      h.typeAfter('<h1>Slow a', 'b');
      await h.settle();
    });
    h.eq(h.P.loadId, loadId, 'loads after a slow update');
    h.eq(await heading(), 'Slow ab', 'the heading');

    // A quick update, then a page that takes 900 ms to load: its first update may take as long.
    h.typeAfter('<h1>Slow ab', 'c');
    await h.settle();
    h.assert(h.P.lastMs < 100, 'a quick update took ' + h.P.lastMs + ' ms');
    await slowAnswers(h, { ready: { delay: 900 }, done: { delay: 1700 } }, async () => {
      h.preview.load();
      await h.settle();
      loadId = h.P.loadId;
      h.typeAfter('<h1>Slow abc', 'd');
      await h.settle();
    });
    h.eq(h.P.loadId, loadId, 'loads after a slow load');
    h.eq(await heading(), 'Slow abcd', 'the heading after the load');
  });
}
