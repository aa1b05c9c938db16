// Self-test rows for the "preview" scheme in the real web view: a page from the
// edit buffers in a sandboxed frame, its policy, its navigation and the bridge.
// The native preview trace shows which addresses the frame asked for.
import { previewBase as BASE } from '../../shell/platform.js';

const PROJECT = '__new/serving-test/';

async function trace(h) {
  return h.invoke('test_preview_trace');
}

function requested(lines, name) {
  return lines.some((line) => line.split(' ')[1] === 'req' && line.includes(BASE + PROJECT + name));
}

// A sandboxed frame like the preview pane's; resolves once it has loaded, and counts its loads.
function frameFor(h, path) {
  const frame = document.createElement('iframe');
  frame.setAttribute('sandbox', 'allow-scripts');
  frame.style.cssText = 'position: fixed; left: 0; top: 0; width: 320px; height: 200px; opacity: 0; pointer-events: none;';
  frame.loads = 0;
  // The helper inside the page answers its parent once the page is ready.
  frame.messages = [];
  const listener = (e) => {
    if (e.source === frame.contentWindow) frame.messages.push(e.data);
  };
  window.addEventListener('message', listener);
  frame.stopListening = () => window.removeEventListener('message', listener);
  const loaded = new Promise((resolve) =>
    frame.addEventListener('load', () => {
      frame.loads++;
      resolve();
    }),
  );
  frame.src = BASE + PROJECT + path + '?v=1';
  document.body.appendChild(frame);
  return { frame, loaded: h.until(() => loaded.then(() => true), 'the frame to load ' + path) };
}

const PAGE = [
  '<!doctype html><html><head>',
  '</head><body><img src="sun.jpg">',
  "<script>new Image().src = 'script-ran.png';</script>",
  '<img src="x.png" onerror="this.src = \'handler-ran.png\'">',
  '</body></html>',
].join('');

export async function servingTests(h) {
  const { t } = h;
  const frames = [];
  const open = (path) => {
    const made = frameFor(h, path);
    frames.push(made.frame);
    return made;
  };
  const cleanup = () => {
    for (const frame of frames.splice(0)) {
      frame.stopListening();
      frame.remove();
    }
  };

  await t('a page in a buffer loads in the sandboxed preview frame with the helper in it', async () => {
    try {
      await h.invoke('set_buffers', {
        files: [
          { path: PROJECT + 'index.html', text: PAGE },
          { path: PROJECT + 'sun.jpg', picture: true },
        ],
      });
      const made = open('index.html');
      await made.loaded;
      await h.until(() => made.frame.messages.some((m) => m?.t === 'ready' && m.v === 1), 'the helper in the page to say ready');
      const lines = await h.until(async () => {
        const all = await trace(h);
        return requested(all, 'sun.jpg') ? all : null;
      }, 'the frame to ask for sun.jpg');
      const answer = lines.find((line) => / answer 200 \d+ bytes /.test(line) && line.endsWith(PROJECT + 'index.html?v=1'));
      h.assert(answer, 'no 200 answer for the page in the trace');
      const length = Number(answer.split(' ')[3]);
      const sent = new TextEncoder().encode(PAGE).length;
      h.assert(length > sent, 'the page went out without the helper: ' + length + ' bytes for ' + sent);
      h.assert(lines.some((line) => / answer 200 \d+ bytes /.test(line) && line.endsWith(PROJECT + 'sun.jpg')),
        'sun.jpg was not served from the picture buffers');
    } finally {
      cleanup();
    }
  });

  await t("the learner's own scripts are blocked by the page's policy", async () => {
    try {
      const before = (await trace(h)).length;
      await open('index.html').loaded;
      await h.until(async () => requested((await trace(h)).slice(before), 'x.png'), 'the frame to ask for x.png');
      await h.wait(400);
      const lines = (await trace(h)).slice(before);
      h.assert(!requested(lines, 'script-ran.png'), 'an inline script ran');
      h.assert(!requested(lines, 'handler-ran.png'), 'an event handler attribute ran');
    } finally {
      cleanup();
    }
  });

  await t('a meta refresh in the preview frame stays inside the preview scheme', async () => {
    try {
      const refresh = (to) => '<!doctype html><meta http-equiv="refresh" content="0; url=' + to + '"><p>first</p>';
      await h.invoke('set_buffers', {
        files: [
          { path: PROJECT + 'away.html', text: refresh('data:text/html,<img src=' + BASE + PROJECT + 'left.png>') },
          { path: PROJECT + 'next.html', text: refresh(BASE + PROJECT + 'second.html') },
          { path: PROJECT + 'second.html', text: '<p>second</p>' },
        ],
      });
      const away = open('away.html');
      const next = open('next.html');
      await Promise.all([away.loaded, next.loaded]);
      // A refresh to another preview address is a navigation like any other.
      await h.until(() => next.frame.loads >= 2, 'the refresh to a preview address to load');
      await h.wait(600);
      const lines = await trace(h);
      h.assert(requested(lines, 'second.html'), 'the refresh to a preview address asked for nothing');
      // The data page, had it loaded, would have asked for left.png.
      h.assert(!requested(lines, 'left.png'), 'the frame sent to a data address loaded it');
    } finally {
      cleanup();
    }
  });

  await t('a request the frame gave up on is answered once, and the frame loads the next page', async () => {
    try {
      // Big enough that the frame has moved on before the answer is built.
      const big = '<!doctype html><p>' + 'big page '.repeat(2_000_000);
      await h.invoke('set_buffers', {
        files: [
          { path: PROJECT + 'big.html', text: big },
          { path: PROJECT + 'after.html', text: '<!doctype html><img src="after.png">' },
        ],
      });
      const { frame } = open('big.html');
      // Moves on as soon as the request has arrived, while its answer is being built.
      await h.until(async () => requested(await trace(h), 'big.html'), 'the request for the big page');
      frame.src = BASE + PROJECT + 'after.html?v=2';
      await h.until(async () => requested(await trace(h), 'after.png'), 'the next page to ask for its picture');
      const answersFor = async () =>
        (await trace(h)).filter((line) => line.includes(' answer ') && line.endsWith(PROJECT + 'big.html?v=1'));
      await h.until(async () => (await answersFor()).length, 'the answer for the page given up on');
      // Read again after a pause, so a second answer has the time to show.
      await h.wait(200);
      h.eq((await answersFor()).length, 1, 'answers for the page given up on');
    } finally {
      cleanup();
    }
  });

  await t('a file far bigger than memory inside a root is answered from disk as it is read', async () => {
    const scratch = await h.invoke('test_temp_folder', { name: 'big-file' });
    // tests/blackbox/preview_memory_test.sh leaves a sparse 200 GB file here and
    // watches the process; on its own the row makes a smaller one of real bytes.
    let site = scratch.slice(0, scratch.lastIndexOf('/')) + '/trelvik-big-file-fixture';
    if (!(await h.invoke('test_list_folder', { path: site })).includes('big.mp4')) {
      site = scratch;
      h.assert(await h.invoke('test_write_big', { path: site + '/big.mp4', size: 64 << 20 }), 'the big file was not written');
    }
    const page = '<!doctype html><video src="big.mp4" autoplay muted></video><a href="big.mp4">film</a>';
    h.assert(await h.invoke('test_write_bytes', { path: site + '/index.html', bytes: [...new TextEncoder().encode(page)] }),
      'the page was not written');
    const address = BASE + site.slice(1).split('/').map(encodeURIComponent).join('/') + '/';
    const frame = document.createElement('iframe');
    frame.setAttribute('sandbox', 'allow-scripts');
    frame.style.cssText = 'position: fixed; left: 0; top: 0; width: 320px; height: 200px; opacity: 0; pointer-events: none;';
    await h.invoke('add_root', { folder: site });
    // The black-box check measures the process from here to the end mark.
    const mark = (text) => h.invoke('write_log_file', { name: 'big-file-row.txt', text });
    await mark('started');
    try {
      frame.src = address + 'index.html?v=1';
      document.body.appendChild(frame);
      const answer = await h.until(async () => (await trace(h)).find((line) => line.includes(' answer ') && line.includes(address + 'big.mp4')),
        'the answer for the big file', 20000);
      const [, , status, length] = answer.split(' ');
      h.eq(status, '200', 'the status of the big file');
      h.assert(Number(length) > 5 << 20, 'the big file was answered with ' + length + ' bytes');
      // Time for the frame to read on while the black-box check watches; then
      // the frame itself goes to the file, as a click on the link would.
      await h.wait(2000);
      frame.src = address + 'big.mp4?v=2';
      await h.until(async () => (await trace(h)).some((line) => line.includes(' answer 200 ') && line.endsWith(address + 'big.mp4?v=2')),
        'the answer for the big file opened in the frame', 20000);
      await h.wait(2000);
    } finally {
      await mark('ended');
      frame.remove();
      await h.invoke('remove_root', { folder: site });
      await h.invoke('test_delete_tree', { path: scratch });
    }
  });

  await t('a page without a charset shows its words and its pictures with non-English names on a fresh load', async () => {
    const svg = (width) =>
      '<svg xmlns="http://www.w3.org/2000/svg" width="' + width + '" height="20"><rect width="' + width + '" height="20" fill="teal"/></svg>\n';
    // No meta charset: the page's encoding can come only from the answer.
    const page = '<!doctype html>\n<html><body>\n<h1>Café für Jürgen</h1>\n<img id="cafe" src="café.svg" alt="">\n<img id="cat" src="🐱.svg" alt="">\n</body></html>\n';
    const saved = await h.disk(null, [['index.html', page]]);
    const bytesOf = (text) => [...new TextEncoder().encode(text)];
    for (const [name, width] of [['café.svg', 40], ['🐱.svg', 30]])
      h.assert(await h.invoke('test_write_bytes', { path: saved.folder + '/' + name, bytes: bytesOf(svg(width)) }), name + ' was not written');
    const path = saved.folder + '/index.html';
    await h.flows.__openList([path]);
    await h.until(() => h.S.tabs.some((tab) => tab.path === path), 'the page to open');
    h.showRight('page');
    await h.settle();
    h.eq((await h.probe('h1')).text, 'Café für Jürgen', 'the heading on a fresh load');
    for (const [id, width] of [['cafe', 40], ['cat', 30]]) {
      let natural = null;
      await h.until(async () => (natural = (await h.probe('#' + id)).natural) === width,
        () => 'the picture #' + id + ' ' + width + ' wide, it is ' + natural);
    }
  });

  await t("a frame's message to the bridge without the run's token is refused", async () => {
    const frame = document.createElement('iframe');
    frame.src = 'about:blank';
    document.body.appendChild(frame);
    try {
      const handler = frame.contentWindow.webkit.messageHandlers.trelvik;
      for (const message of [JSON.stringify({ t: 'guess', c: 'get_prefs', a: {} }), JSON.stringify({ c: 'get_prefs' }), 7]) {
        const reply = await handler.postMessage(message);
        h.eq(reply, '{"ok":false,"e":"refused"}', 'the reply to ' + JSON.stringify(message));
      }
    } finally {
      frame.remove();
    }
  });

  await h.invoke('drop_buffers', {
    paths: ['index.html', 'sun.jpg', 'away.html', 'next.html', 'second.html', 'big.html', 'after.html'].map((name) => PROJECT + name),
  });
}
