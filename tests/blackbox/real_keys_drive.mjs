// The hands and eyes of the real-key check: starts the application with its key
// probe, sends X key and pointer events with xdotool, and asks the probe what
// the editor holds and what the page shows. Every key sent is kept in a log, so
// that a failing scenario can name what was typed.
import { execFileSync, spawn } from 'node:child_process';
import { existsSync, readFileSync, renameSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const wait = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const PROBE_FILTER = 'real-key-probe';
// A learner's pace: a steady key every 45 ms, slower around Return.
export const KEY_MS = 45;

export class App {
  constructor(binary, logDir) {
    this.binary = binary;
    this.answerFile = join(logDir, 'keys-answer.json');
    this.n = 0;
    this.sent = [];
  }

  async start() {
    this.proc = spawn(this.binary, [`--self-test=${PROBE_FILTER}`], { stdio: 'ignore' });
    this.exited = new Promise((resolve) => this.proc.on('exit', (code, signal) => {
      this.gone = `the application ended (${signal ?? code})`;
      resolve(code);
    }));
    const first = await this.answer(0, 60000);
    this.inbox = first.inbox;
    this.win = xdo(['search', '--sync', '--onlyvisible', '--name', '^Trelvik$']).split('\n')[0];
    xdo(['windowfocus', '--sync', this.win]);
  }

  async answer(n, ms) {
    const end = Date.now() + ms;
    for (;;) {
      if (existsSync(this.answerFile)) {
        try {
          const reply = JSON.parse(readFileSync(this.answerFile, 'utf8'));
          if (reply.n === n) return reply;
        } catch {
          // being written: read again
        }
      }
      if (this.gone) throw new Error(this.gone);
      if (Date.now() > end) throw new Error(`the probe did not answer question ${n} in ${ms} ms`);
      await wait(20);
    }
  }

  // One question to the probe; its answer, or an Error when it failed.
  async ask(cmd, args = {}, ms = 20000) {
    const n = ++this.n;
    const tmp = this.inbox + '.tmp';
    writeFileSync(tmp, JSON.stringify({ n, cmd, ...args }));
    renameSync(tmp, this.inbox);
    const reply = await this.answer(n, ms);
    if (!reply.ok) throw new Error(`${cmd}: ${reply.error}`);
    return reply;
  }

  state() {
    return this.ask('state');
  }

  // Polls the editor's state until test(state) holds.
  async until(test, what, ms = 10000) {
    const end = Date.now() + ms;
    let last = null;
    for (;;) {
      last = await this.state();
      if (test(last)) return last;
      if (Date.now() > end) throw new Error(`timed out waiting for ${what}; the editor holds ${JSON.stringify(last.text)}`);
      await wait(30);
    }
  }

  // The probe reports every page error since the start.
  async quit() {
    try {
      await this.ask('quit', {}, 10000);
    } catch {
      // the process is ended below either way
    }
    const code = await Promise.race([this.exited, wait(15000).then(() => null)]);
    if (code === null) this.proc.kill('SIGKILL');
    return code;
  }

  // ---- Keys and pointer, each logged ----

  log(line) {
    this.sent.push(line);
  }

  type(text, delay = KEY_MS) {
    this.log(`type ${JSON.stringify(text)}`);
    xdo(['type', '--delay', String(delay), '--', text]);
  }

  key(...names) {
    this.log(`key ${names.join(' ')}`);
    xdo(['key', '--delay', String(KEY_MS), ...names]);
  }

  // A click at a point of the window (the editor's side is the left half).
  click(x, y) {
    this.log(`click ${x},${y}`);
    xdo(['mousemove', '--window', this.win, String(x), String(y), 'click', '1']);
  }

  async pause(ms) {
    this.log(`pause ${ms} ms`);
    await wait(ms);
  }

  keysSent() {
    return this.sent.join('; ');
  }
}

function xdo(args) {
  return execFileSync('xdotool', args, { encoding: 'utf8', timeout: 60000 }).trim();
}

// Where two texts part, shown as a few characters on each side.
export function whereTheyPart(got, want) {
  if (got === want) return 'the same';
  let i = 0;
  while (i < got.length && i < want.length && got[i] === want[i]) i++;
  const around = (s) => JSON.stringify(s.slice(Math.max(0, i - 30), i + 30));
  return `they part at ${i}: got ${around(got)}, wanted ${around(want)} (lengths ${got.length} and ${want.length})`;
}
