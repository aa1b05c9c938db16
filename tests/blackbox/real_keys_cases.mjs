// The real-key scenarios: a learner types markup key by key into the real
// window, with Typing Helpers on and off, beside mistake hints, with Return,
// Backspace and Undo. Each one compares the editor's text and the saved file
// with the expected text byte for byte, and the live page with a fresh load.
// Run inside a display: node real_keys_cases.mjs BINARY LOG_DIR SITE_DIR
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { App, whereTheyPart } from './real_keys_drive.mjs';

const [binary, logDir, site] = process.argv.slice(2);
const root = join(dirname(fileURLToPath(import.meta.url)), '../..');
const help = JSON.parse(readFileSync(join(root, 'content/help.json'), 'utf8'));
const samples = JSON.parse(readFileSync(join(root, 'content/samples.json'), 'utf8'));

const lessonCode = (id, lang = 'html') => help.topics.find((t) => t.id === id).code.find((c) => c.lang === lang).text;
const samplePage = (id, name) => samples.find((s) => s.id === id).files.find((f) => f.name === name).code;

const HINT_LINE_PAGE = '<!doctype html>\n<html>\n<body>\n<div>Hi\n</body>\n</html>\n';
const withHintLine = (tail) => HINT_LINE_PAGE.replace('<div>Hi\n', `<div>Hi${tail}\n`);
const BODY_PAGE = (inside) => `<!doctype html>\n<html>\n  <body>\n${inside}\n  </body>\n</html>\n`;
const indent = (text, by) => text.split('\n').map((line) => (line ? by + line : line)).join('\n');

class Failure extends Error {}

let folders = 0;
let app = null;

// ---- What every scenario does ----

async function openFile(name, text) {
  const folder = join(site, `s${++folders}`);
  mkdirSync(folder, { recursive: true });
  const path = join(folder, name);
  writeFileSync(path, text);
  await app.ask('open', { path });
  // Into the editor with the pointer, as a learner starts.
  app.click(320, 420);
  await app.until((s) => s.focused, 'the editor to take the focus');
  return path;
}

async function helpers(on) {
  app.log(`Typing Helpers ${on ? 'on' : 'off'}`);
  await app.ask('helpers', { on });
}

async function expectText(want, label) {
  let last = null;
  try {
    last = await app.until((s) => s.text === want, label, 3000);
  } catch {
    last = await app.state();
  }
  if (last.text !== want) throw new Failure(`${label}: the editor's text is wrong, ${whereTheyPart(last.text, want)}`);
}

async function waitHint(shown, label) {
  app.log(shown ? 'wait for the hint' : 'wait for the hint to go');
  try {
    await app.until((s) => s.hint === shown, shown ? 'the hint box' : 'the hint box to go', 5000);
  } catch {
    throw new Failure(`${label}: the hint box did not ${shown ? 'show' : 'go'}`);
  }
}

// Ctrl+S, then the bytes on disk must be the expected text.
async function saveAndCompare(path, want) {
  app.key('ctrl+s');
  try {
    await app.until((s) => s.saved, 'the save', 8000);
  } catch {
    throw new Failure('Ctrl+S did not save');
  }
  const bytes = readFileSync(path);
  if (!bytes.equals(Buffer.from(want, 'utf8'))) {
    throw new Failure(`the saved file is wrong, ${whereTheyPart(bytes.toString('utf8'), want)}`);
  }
}

async function pageMatchesFreshLoad() {
  const { live, fresh } = await app.ask('page');
  if (live == null || fresh == null) throw new Failure('the page could not be read');
  if (live !== fresh) throw new Failure(`the live page is not what a fresh load shows, ${whereTheyPart(live, fresh)}`);
}

// Types a piece line by line as a learner who reads the screen: after Return
// the editor indents; the learner then fixes the indent to the one the piece
// shows (Backspace or spaces) and types the rest of the line. `think` pauses at
// the marked places of a line until the hint shows (or surely does not).
async function typeLines(text, { think = null, expectHint = false } = {}) {
  const lines = text.split('\n');
  const lineOf = (s) => s.text.slice(0, s.head).split('\n').length;
  const first = lineOf(await app.state());
  for (let i = 0; i < lines.length; i++) {
    const line = lines[i];
    const want = /^[ \t]*/.exec(line)[0];
    for (let tries = 0; ; tries++) {
      // The keys sent so far have all arrived once the cursor is on this line.
      const s = await app.until((s) => lineOf(s) === first + i, `the cursor on line ${i + 1} of the piece`, 5000)
        .catch(() => app.state());
      const lineStart = s.text.lastIndexOf('\n', s.head - 1) + 1;
      const have = s.text.slice(lineStart, s.head);
      if (have === want) break;
      if (tries > 8 || /\S/.test(have)) throw new Failure(`line ${i + 1} starts with ${JSON.stringify(have)}`);
      if (have.length > want.length) app.key('BackSpace');
      else app.type(want.slice(have.length));
    }
    let rest = line.slice(want.length);
    const at = think ? rest.search(think) : -1;
    if (at >= 0) {
      const m = think.exec(rest.slice(at))[0];
      app.type(rest.slice(0, at + m.length));
      rest = rest.slice(at + m.length);
      if (expectHint) await waitHint(true, `a pause after ${JSON.stringify(m)}`);
      else await app.pause(1100);
    }
    if (rest) app.type(rest);
    if (i < lines.length - 1) app.key('Return');
  }
}

// ---- The scenarios ----

const SCENARIOS = [
  ['typing on a line with a hint keeps the line break after it (x, Backspace, <, Undo), helpers on and off', async () => {
    const path = await openFile('hint.html', HINT_LINE_PAGE);
    app.key('ctrl+Home', 'Down', 'Down', 'Down', 'End');
    for (const on of [true, false]) {
      await helpers(on);
      await waitHint(true, 'on the <div>Hi line');
      app.type('x');
      await expectText(withHintLine('x'), 'x typed at the end of the hint line');
      app.key('BackSpace');
      await expectText(HINT_LINE_PAGE, 'Backspace after x');
      await waitHint(true, 'back on the <div>Hi line');
      app.type('<');
      await expectText(withHintLine('<'), '< typed at the end of the hint line');
      app.key('ctrl+z');
      await expectText(HINT_LINE_PAGE, 'Undo after <');
    }
    await waitHint(true, 'before the fix');
    app.type('</div>');
    await expectText(withHintLine('</div>'), 'the closing tag typed on the hint line');
    await waitHint(false, 'after the fix');
    await saveAndCompare(path, withHintLine('</div>'));
    await pageMatchesFreshLoad();
  }],

  ['closing tags typed by hand are never doubled (Backspace, Undo, completion on </ beside a hint), helpers on and off', async () => {
    const piece = '<h2>Hi</h2>\n<p>One <b>bold</b> word</p>\n<div>Box</div>\n<h2>Hi</h2>';
    const typed = (times) => Array(times).fill(indent(piece, '    ')).join('\n');
    const page = (times, section) => BODY_PAGE(`${typed(times)}\n    <section>Box${section}`);
    const path = await openFile('closing.html', page(0, '').replace('\n\n', '\n    \n'));
    app.key('ctrl+Home', 'Down', 'Down', 'Down', 'End');
    for (const on of [true, false]) {
      await helpers(on);
      if (!on) app.key('Return');
      app.type('<h2>Hi<');
      app.key('BackSpace');
      app.type('</h2>');
      app.key('Return');
      app.type('<p>One <b>bold</b> word</p>');
      app.key('Return');
      app.type('<div>Box</div>');
      app.key('Return');
      // A pause after the tag, so that Undo takes back only what came after it.
      app.type('<h2>');
      await app.pause(700);
      app.type('Hi</h2>');
      await app.pause(700);
      app.key('ctrl+z');
      const undone = on ? '<h2></h2>' : '<h2>';
      await expectText(page(on ? 1 : 2, '').replace(/<h2>Hi<\/h2>(\n    <section>)/, `${undone}$1`), 'Undo of the last typing');
      app.type('Hi</h2>');
      await expectText(page(on ? 1 : 2, ''), `helpers ${on ? 'on' : 'off'}`);
    }
    await helpers(true);
    app.key('Down', 'End');
    await waitHint(true, 'on the <section>Box line');
    app.type('</section>');
    await expectText(page(2, '</section>'), 'a closing tag the editor completes on </');
    await saveAndCompare(path, page(2, '</section>'));
    await pageMatchesFreshLoad();
  }],

  ['three lessons typed into a page: lists with helpers on, links and bold with helpers off and hints on the way', async () => {
    const lists = lessonCode('lists');
    const links = lessonCode('links');
    const bold = lessonCode('bold-italic');
    const pieces = [lists, links, bold].map((p) => indent(p, '    ')).join('\n');
    const path = await openFile('lessons.html', BODY_PAGE('    '));
    app.key('ctrl+Home', 'Down', 'Down', 'Down', 'End');
    await helpers(true);
    await typeLines(indent(lists, '    '), { think: /<li>/ });
    await expectText(BODY_PAGE(indent(lists, '    ')), 'the lists lesson');
    await helpers(false);
    app.key('Return');
    await typeLines(indent(links, '    '), { think: /<a [^>]*>/, expectHint: true });
    app.key('Return');
    await typeLines(indent(bold, '    '));
    await expectText(BODY_PAGE(pieces), 'the links and bold lessons');
    await saveAndCompare(path, BODY_PAGE(pieces));
    await pageMatchesFreshLoad();
  }],

  ['a style sheet lesson typed into style.css with helpers on: closing braces typed by hand', async () => {
    const sheet = lessonCode('colors').match(/<style>\n([\s\S]*)\n<\/style>/)[1].replace(/^ {2}/gm, '');
    const path = await openFile('style.css', '');
    await helpers(true);
    await typeLines(sheet + '\n');
    await expectText(sheet + '\n', 'the colours lesson');
    await saveAndCompare(path, sheet + '\n');
  }],

  ["a sample's page typed from scratch with helpers on, a slip fixed with Backspace", async () => {
    const page = samplePage('space-club', 'my-page.html');
    const path = await openFile('my-page.html', '');
    await helpers(true);
    const [first, ...rest] = page.split('\n');
    app.type(first.replace('html', 'htlm'));
    app.key('Left', 'BackSpace', 'BackSpace', 'BackSpace', 'BackSpace');
    app.type('html');
    app.key('End', 'Return');
    await typeLines(rest.join('\n'), { think: /<h2>/ });
    await expectText(page, 'the space-club page');
    await saveAndCompare(path, page);
    await pageMatchesFreshLoad();
  }],
];

async function main() {
  const only = process.env.REAL_KEYS_ONLY ?? '';
  app = new App(binary, logDir);
  let failed = 0;
  try {
    await app.start();
  } catch (e) {
    console.log(`FAIL the application with its key probe did not start: ${e.message}`);
    app.proc?.kill('SIGKILL');
    process.exit(1);
  }
  for (const [name, body] of SCENARIOS) {
    if (only && !name.includes(only)) continue;
    app.sent = [];
    const started = Date.now();
    const errorsBefore = (await app.state()).errors.length;
    try {
      await body();
      const { errors, stacks } = await app.state();
      if (errors.length > errorsBefore) throw new Failure(`page errors: ${errors.slice(errorsBefore).join(' | ')} ${JSON.stringify(stacks)}`);
      console.log(`PASS ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
    } catch (e) {
      failed++;
      console.log(`FAIL ${name}: ${e.message}\n  keys sent: ${app.keysSent()}`);
    }
  }
  const code = await app.quit();
  if (code !== 0) {
    failed++;
    console.log(`FAIL the application ended with ${code}`);
  }
  process.exit(failed ? 1 : 0);
}

main();
