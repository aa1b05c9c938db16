// The page end of the command bridge: the only way to the native side.
const bridge = globalThis.__TRELVIK_IPC__;

// A lone surrogate would make the whole message unreadable as JSON on the
// native side, so every text travels well formed (U+FFFD in its place).
const LONE_SURROGATE = /[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/g;

function wellFormedText(text) {
  return text.toWellFormed ? text.toWellFormed() : text.replace(LONE_SURROGATE, '\uFFFD');
}

export function wellFormed(value) {
  if (typeof value === 'string') return wellFormedText(value);
  if (Array.isArray(value)) return value.map(wellFormed);
  if (value && typeof value === 'object' && Object.getPrototypeOf(value) === Object.prototype) {
    const copy = {};
    for (const [key, item] of Object.entries(value)) copy[key] = wellFormed(item);
    return copy;
  }
  return value;
}

// The names of the first commands sent, in order: the boot's own test reads them.
const FIRST_CALLS = 32;
export const firstCalls = [];

// While the speed check times a flow: each command's send and reply and the
// flow's own marks, in page time; null otherwise.
let traced = null;

export function traceCalls(list) {
  traced = list;
}

export function traceMark(name) {
  traced?.push({ name, at: performance.now() });
}

// Fulfils with the command's JSON reply; rejects with its bare error text.
export function invoke(cmd, args) {
  if (firstCalls.length < FIRST_CALLS) firstCalls.push(cmd);
  const reply = args === undefined ? bridge.invoke(cmd) : bridge.invoke(cmd, wellFormed(args));
  if (traced) {
    const entry = { name: cmd, at: performance.now(), back: null };
    traced.push(entry);
    const back = () => {
      entry.back = performance.now();
    };
    reply.then(back, back);
  }
  return reply;
}

// Calls fn with each event's payload alone.
export function listen(name, fn) {
  return bridge.listen(name, fn);
}
