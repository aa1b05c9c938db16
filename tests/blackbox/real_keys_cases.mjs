// The real-key scenarios: a learner types markup key by key into the real
// window, with Typing Helpers on and off, beside mistake hints, with Return,
// Backspace and Undo, in two projects shown in turn with Ctrl+Tab, and in a
// project closed with Ctrl+W and opened again onto its kept page. Each one
// compares the editor's text and the saved file with the expected text byte for
// byte, and the live page with a fresh load.
// Run inside a display: node real_keys_cases.mjs BINARY LOG_DIR SITE_DIR
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { basename, dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { App, whereTheyPart } from './real_keys_drive.mjs';

const [binary, logDir, site] = process.argv.slice(2);
const root = join(dirname(fileURLToPath(import.meta.url)), '../..');
const help = JSON.parse(readFileSync(join(root, 'content/help.json'), 'utf8'));
const samples = JSON.parse(readFileSync(join(root, 'content/samples.json'), 'utf8'));

const lessonCode = (id, lang = 'html') => help.topics.find((t) => t.id === id).code.find((c) => c.lang === lang).text;
const samplePage = (id, name) => samples.find((s) => s.id === id).files.find((f) => f.name === name).code;

// A project's page: its heading, lines typed after it, and a picture from its folder.
const SITE_PAGE = (heading, typed = '') =>
  `<!doctype html>\n<html>\n<head>\n<link rel="stylesheet" href="style.css">\n</head>\n<body>\n<h1>${heading}</h1>\n${typed}<img src="dot.svg" alt="dot">\n</body>\n</html>\n`;
const DOT = (width) => `<svg xmlns="http://www.w3.org/2000/svg" width="${width}" height="20"><rect width="${width}" height="20" fill="teal"/></svg>\n`;
const HINT_LINE_PAGE = '<!doctype html>\n<html>\n<body>\n<div>Hi\n</body>\n</html>\n';
const withHintLine = (tail) => HINT_LINE_PAGE.replace('<div>Hi\n', `<div>Hi${tail}\n`);
const BODY_PAGE = (inside) => `<!doctype html>\n<html>\n  <body>\n${inside}\n  </body>\n</html>\n`;
const indent = (text, by) => text.split('\n').map((line) => (line ? by + line : line)).join('\n');

class Failure extends Error {}

let folders = 0;
let app = null;

// ---- What every scenario does ----
// Every key sent is followed by a wait for what it does to reach the editor,
// so a busy machine only makes the run slower, never wrong.

const ARRIVE_MS = 15000;
const lineOf = (s) => s.text.slice(0, s.head).split('\n').length;
const beforeCursor = (s) => s.text.slice(s.text.lastIndexOf('\n', s.head - 1) + 1, s.head);

async function arrived(test, what) {
  try {
    return await app.until(test, what, ARRIVE_MS);
  } catch (e) {
    throw new Failure(e.message);
  }
}

// Types a piece of one line; it has arrived once it stands before the cursor.
async function type(chunk) {
  app.type(chunk);
  await arrived((s) => beforeCursor(s).endsWith(chunk), `${JSON.stringify(chunk)} to reach the editor`);
}

async function pressReturn() {
  const line = lineOf(await app.state());
  app.key('Return');
  await arrived((s) => lineOf(s) === line + 1, 'Return to reach the editor');
}

async function toLineEnd(line) {
  app.key('ctrl+Home', ...Array(line - 1).fill('Down'), 'End');
  await arrived((s) => lineOf(s) === line && /^(\n|$)/.test(s.text.slice(s.head)), `the cursor at the end of line ${line}`);
}

async function openFile(name, text) {
  const folder = join(site, `s${++folders}`);
  mkdirSync(folder, { recursive: true });
  const path = join(folder, name);
  writeFileSync(path, text);
  await app.ask('open', { path }, 30000);
  // Into the editor with the pointer, as a learner starts.
  app.click(320, 420);
  await arrived((s) => s.focused, 'the editor to take the focus');
  return path;
}

async function helpers(on) {
  app.log(`Typing Helpers ${on ? 'on' : 'off'}`);
  await app.ask('helpers', { on });
}

async function expectText(want, label) {
  let last = null;
  try {
    last = await app.until((s) => s.text === want, label, ARRIVE_MS);
  } catch {
    last = await app.state();
  }
  if (last.text !== want) throw new Failure(`${label}: the editor's text is wrong, ${whereTheyPart(last.text, want)}`);
}

async function waitHint(shown, label) {
  app.log(shown ? 'wait for the hint' : 'wait for the hint to go');
  try {
    await app.until((s) => s.hint === shown, shown ? 'the hint box' : 'the hint box to go', ARRIVE_MS);
  } catch {
    throw new Failure(`${label}: the hint box did not ${shown ? 'show' : 'go'}`);
  }
}

// Ctrl+S, then the bytes on disk must be the expected text.
async function saveAndCompare(path, want) {
  app.key('ctrl+s');
  try {
    await app.until((s) => s.saved, 'the save', ARRIVE_MS);
  } catch {
    throw new Failure('Ctrl+S did not save');
  }
  fileHolds(path, want, 'saved with Ctrl+S');
}

// The whole live page (markup, form fields, every element's box and style) beside a
// fresh load of the same text; `page` is the page the preview must show. Answers
// the address the live page's document was loaded at.
async function wholePageAsFresh(page, label) {
  let answer;
  try {
    answer = await app.ask('page', { whole: true }, 60000);
  } catch (e) {
    throw new Failure(`${label}: ${e.message}`);
  }
  const { live, fresh, page: shown, address } = answer;
  if (shown !== page) throw new Failure(`${label}: the preview shows ${basename(shown)}, not ${basename(page)}`);
  if (live == null || fresh == null) throw new Failure(`${label}: the page could not be read`);
  if (live !== fresh) throw new Failure(`${label}: the live page is not what a fresh load shows, ${whereTheyPart(live, fresh)}`);
  return address;
}

// Ctrl+Tab (or with `back` Ctrl+Shift+Tab) once; it has arrived when the tab at `path` is in front.
async function nextTab(path, back = false) {
  const keys = back ? 'ctrl+shift+Tab' : 'ctrl+Tab';
  app.key(keys);
  await arrived((s) => s.path === path, `${keys} to bring ${basename(path)} to the front`);
}

// Ctrl+Tab until the tab at `path` is in front.
async function bringTab(path) {
  for (let guard = 0; (await app.state()).path !== path; guard++) {
    const { tabs, path: front } = await app.state();
    if (guard > tabs.length || !tabs.includes(path)) throw new Failure(`no tab ${basename(path)} to bring to the front`);
    await nextTab(tabs[(tabs.indexOf(front) + 1) % tabs.length]);
  }
}

// The saved file must hold `want`, byte for byte.
function fileHolds(path, want, label) {
  const bytes = readFileSync(path);
  if (!bytes.equals(Buffer.from(want, 'utf8'))) throw new Failure(`${label}: ${basename(path)} is wrong, ${whereTheyPart(bytes.toString('utf8'), want)}`);
}

// A project folder below the site with the files given; answers a path maker for its files.
function writeProject(name, files) {
  const folder = join(site, name);
  mkdirSync(folder, { recursive: true });
  for (const [file, text] of Object.entries(files)) writeFileSync(join(folder, file), text);
  return (file) => join(folder, file);
}

async function pageMatchesFreshLoad() {
  const { live, fresh } = await app.ask('page', {}, 60000);
  if (live == null || fresh == null) throw new Failure('the page could not be read');
  if (live !== fresh) throw new Failure(`the live page is not what a fresh load shows, ${whereTheyPart(live, fresh)}`);
}

// Types a piece line by line as a learner who reads the screen: after Return
// the editor indents; the learner then fixes the indent to the one the piece
// shows (Backspace or spaces) and types the rest of the line. `think` pauses at
// the marked places of a line until the hint shows (or surely does not).
async function typeLines(text, { think = null, expectHint = false } = {}) {
  const lines = text.split('\n');
  for (let i = 0; i < lines.length; i++) {
    const line = lines[i];
    const want = /^[ \t]*/.exec(line)[0];
    for (let tries = 0; ; tries++) {
      const have = beforeCursor(await app.state());
      if (have === want) break;
      if (tries > 8 || /\S/.test(have)) throw new Failure(`line ${i + 1} of the piece starts with ${JSON.stringify(have)}`);
      if (have.length > want.length) {
        app.key('BackSpace');
        await arrived((s) => beforeCursor(s).length < have.length, 'Backspace to reach the editor');
      } else {
        app.type(want.slice(have.length));
        await arrived((s) => beforeCursor(s) === want, 'the indent to reach the editor');
      }
    }
    let rest = line.slice(want.length);
    const at = think ? rest.search(think) : -1;
    if (at >= 0) {
      const m = think.exec(rest.slice(at))[0];
      await type(rest.slice(0, at + m.length));
      rest = rest.slice(at + m.length);
      if (expectHint) await waitHint(true, `a pause after ${JSON.stringify(m)}`);
      else await app.pause(1100);
    }
    if (rest) await type(rest);
    if (i < lines.length - 1) await pressReturn();
  }
}

// Waits until the editor's text has stood still for a second: keys still on
// their way from a scenario that failed must not land in the next one.
async function quiet() {
  const end = Date.now() + 30000;
  let last = (await app.state()).text;
  let since = Date.now();
  while (Date.now() < end && Date.now() - since < 1000) {
    await new Promise((resolve) => setTimeout(resolve, 100));
    const now = (await app.state()).text;
    if (now !== last) {
      last = now;
      since = Date.now();
    }
  }
}

// ---- The scenarios ----

const SCENARIOS = [
  ['typing on a line with a hint keeps the line break after it (x, Backspace, <, Undo), helpers on and off', async () => {
    const path = await openFile('hint.html', HINT_LINE_PAGE);
    await toLineEnd(4);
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
    await type('</div>');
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
    await toLineEnd(4);
    for (const on of [true, false]) {
      await helpers(on);
      if (!on) await pressReturn();
      await type('<h2>Hi<');
      app.key('BackSpace');
      await arrived((s) => beforeCursor(s).endsWith('<h2>Hi'), 'Backspace to reach the editor');
      await type('</h2>');
      await pressReturn();
      await type('<p>One <b>bold</b> word</p>');
      await pressReturn();
      await type('<div>Box</div>');
      await pressReturn();
      // A pause after the tag, so that Undo takes back only what came after it.
      await type('<h2>');
      await app.pause(700);
      await type('Hi</h2>');
      await app.pause(700);
      app.key('ctrl+z');
      const undone = on ? '<h2></h2>' : '<h2>';
      await expectText(page(on ? 1 : 2, '').replace(/<h2>Hi<\/h2>(\n    <section>)/, `${undone}$1`), 'Undo of the last typing');
      await type('Hi</h2>');
      await expectText(page(on ? 1 : 2, ''), `helpers ${on ? 'on' : 'off'}`);
    }
    await helpers(true);
    await toLineEnd(12);
    await waitHint(true, 'on the <section>Box line');
    await type('</section>');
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
    await toLineEnd(4);
    await helpers(true);
    await typeLines(indent(lists, '    '), { think: /<li>/ });
    await expectText(BODY_PAGE(indent(lists, '    ')), 'the lists lesson');
    await helpers(false);
    await pressReturn();
    await typeLines(indent(links, '    '), { think: /<a [^>]*>/, expectHint: true });
    await pressReturn();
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

  ['pages of two projects shown in turn with Ctrl+Tab, typed in and changed on disk meanwhile, are each what a fresh load shows', async () => {
    const alpha = writeProject('alpha', {
      'index.html': SITE_PAGE('Alpha'),
      'about.html': SITE_PAGE('About Alpha', '<input value="ask me">\n'),
      'style.css': 'h1 { color: teal; }\nimg { border: 2px solid navy; }\n',
      'dot.svg': DOT(40),
    });
    const beta = writeProject('beta', {
      'index.html': SITE_PAGE('Beta'),
      'style.css': 'h1 { color: purple; }\n',
      'dot.svg': DOT(40),
    });
    const typedAlpha = '<p>Typed in Alpha</p>';
    const typedAbout = '<p>About typed</p>';
    const typedBeta = '<p>Typed in Beta</p>';
    const paths = [alpha('index.html'), alpha('about.html'), alpha('style.css'), beta('index.html'), beta('style.css')];
    const { tabs, path } = await app.ask('openAll', { paths }, 30000);
    app.click(320, 420);
    await arrived((s) => s.focused, 'the editor to take the focus');
    // From the tab the open brought to the front round to Alpha's page.
    for (let at = tabs.indexOf(path); tabs[at] !== alpha('index.html'); ) {
      at = (at + 1) % tabs.length;
      await nextTab(tabs[at]);
    }
    await wholePageAsFresh(alpha('index.html'), "Alpha's page at first");
    // Each piece typed on a new line after the heading, and the next tab brought at once.
    const typeAfterHeading = async (typed) => {
      await toLineEnd(7);
      await pressReturn();
      await typeLines(typed);
    };
    await typeAfterHeading(typedAlpha);
    await nextTab(alpha('about.html'));
    await wholePageAsFresh(alpha('about.html'), "Alpha's about page");
    await typeAfterHeading(typedAbout);
    await nextTab(alpha('style.css'));
    await wholePageAsFresh(alpha('about.html'), "Alpha's style sheet, beside the about page");
    await nextTab(beta('index.html'));
    await wholePageAsFresh(beta('index.html'), "Beta's page, Alpha's put away");
    await typeAfterHeading(typedBeta);
    await nextTab(beta('style.css'));
    await wholePageAsFresh(beta('index.html'), "Beta's style sheet");
    await nextTab(alpha('index.html'));
    await wholePageAsFresh(alpha('index.html'), "Alpha's page again, Alpha's about page having been shown last");
    // Beta's picture changes on disk while Alpha is in front.
    await app.pause(1100);
    writeFileSync(beta('dot.svg'), DOT(70));
    app.log('dot.svg of Beta written 70 wide');
    await nextTab(beta('style.css'), true);
    await wholePageAsFresh(beta('index.html'), "Beta's page again, its picture changed on disk meanwhile");
    await nextTab(beta('index.html'), true);
    await wholePageAsFresh(beta('index.html'), "Beta's page in front");
    await expectText(SITE_PAGE('Beta', typedBeta + '\n'), "Beta's page");
    await saveAndCompare(beta('index.html'), SITE_PAGE('Beta', typedBeta + '\n'));
    await nextTab(beta('style.css'));
    await nextTab(alpha('index.html'));
    await wholePageAsFresh(alpha('index.html'), "Alpha's page after Beta's save");
    await expectText(SITE_PAGE('Alpha', typedAlpha + '\n'), "Alpha's page");
    await saveAndCompare(alpha('index.html'), SITE_PAGE('Alpha', typedAlpha + '\n'));
    const about = readFileSync(alpha('about.html'), 'utf8');
    const wantAbout = SITE_PAGE('About Alpha', '<input value="ask me">\n').replace('</h1>\n', `</h1>\n${typedAbout}\n`);
    if (about !== wantAbout) throw new Failure(`the saved about page is wrong, ${whereTheyPart(about, wantAbout)}`);
  }],

  ['a project of two pages typed in and saved, closed with Ctrl+W and opened again, shows each page as a fresh load does, on its kept page', async () => {
    const home = SITE_PAGE('Kept home', '<p>Home text</p>\n');
    const about = SITE_PAGE('Kept about', '<input value="ask me">\n');
    const kept = writeProject('kept', {
      'index.html': home,
      'about.html': about,
      'style.css': 'h1 { color: teal; }\nimg { border: 2px solid navy; }\n',
      'dot.svg': DOT(40),
    });
    const paths = [kept('index.html'), kept('about.html'), kept('style.css')];
    const want = { [paths[0]]: home, [paths[1]]: about };
    // A line typed after the heading and saved with Ctrl+S.
    const typeAndSave = async (path, typed) => {
      await bringTab(path);
      await toLineEnd(want[path].slice(0, want[path].indexOf('</h1>')).split('\n').length);
      await pressReturn();
      await typeLines(typed);
      want[path] = want[path].replace('</h1>\n', `</h1>\n${typed}\n`);
      await expectText(want[path], `${basename(path)} typed`);
      await saveAndCompare(path, want[path]);
    };
    await app.ask('openAll', { paths }, 30000);
    app.click(320, 420);
    await arrived((s) => s.focused, 'the editor to take the focus');
    await bringTab(paths[0]);
    await wholePageAsFresh(paths[0], 'the home page at first');
    // The home page closed first leaves the frame on the about page, which the
    // open morphs back out of sight; closed last, it leaves the frame on itself.
    for (const [round, closing] of [
      ['about page shown last', [paths[0], paths[1], paths[2]]],
      ['home page shown last', [paths[1], paths[2], paths[0]]],
    ]) {
      await typeAndSave(paths[0], `<p>Home typed, ${round}</p>`);
      await typeAndSave(paths[1], `<p>About typed, ${round}</p>`);
      const { address } = await app.ask('address');
      for (const path of closing) {
        await bringTab(path);
        app.key('ctrl+w');
        await arrived((s) => !s.tabs.includes(path), `Ctrl+W to close ${basename(path)}`);
      }
      app.log('the three files opened again');
      await app.ask('reopen', { paths }, 30000);
      app.click(320, 420);
      await arrived((s) => s.focused && s.path === paths[0], 'the home page opened again, the editor focused');
      const again = await wholePageAsFresh(paths[0], `the home page opened again (${round})`);
      if (again !== address) throw new Failure(`the home page opened again (${round}) was loaded anew, not kept`);
      for (const path of paths.slice(0, 2)) {
        await bringTab(path);
        await expectText(want[path], `${basename(path)} opened again (${round})`);
        fileHolds(path, want[path], `opened again (${round})`);
      }
      await wholePageAsFresh(paths[1], `the about page opened again (${round})`);
    }
  }],

  ["a sample's page typed from scratch with helpers on, a slip fixed with Backspace", async () => {
    const page = samplePage('space-club', 'my-page.html');
    const path = await openFile('my-page.html', '');
    await helpers(true);
    const [first, ...rest] = page.split('\n');
    await type(first.replace('html', 'htlm'));
    app.key('Left', 'BackSpace', 'BackSpace', 'BackSpace', 'BackSpace');
    await arrived((s) => beforeCursor(s) === '<!doctype ', 'Backspace to reach the editor');
    await type('html');
    app.key('End');
    await arrived((s) => beforeCursor(s) === first, 'End to reach the editor');
    await pressReturn();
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
    if (app.gone) {
      failed++;
      console.log(`FAIL ${name}: not run, ${app.gone}`);
      continue;
    }
    app.sent = [];
    const started = Date.now();
    try {
      await quiet();
      const errorsBefore = (await app.state()).errors.length;
      await body();
      const { errors, stacks } = await app.state();
      const fresh = errors.length - errorsBefore;
      if (fresh > 0) throw new Failure(`page errors: ${errors.slice(-fresh).join(' | ')} (from ${stacks.slice(-fresh).join(' | ')})`);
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
