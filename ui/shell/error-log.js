// The page's error log: every uncaught error and rejection, kept and sent to the native log.
import { invoke } from './api.js';

function detailOf(value) {
  try {
    const stack = value?.stack;
    if (typeof stack !== 'string' || stack === '') return String(value);
    // WebKit's stack lists only the calls; keep the message in front of them.
    const head = String(value);
    return stack.startsWith(head) ? stack : `${head}\n${stack}`;
  } catch {
    return Object.prototype.toString.call(value);
  }
}

export function errorRecord(kind, value, now = new Date()) {
  return `${now.toISOString()} ${kind}: ${detailOf(value)}`;
}

// Returns the reporter, for errors the boot catches itself.
export function installErrorHook(win) {
  const list = (win.__trelvikErrors = []);
  const report = (kind, value) => {
    const text = errorRecord(kind, value);
    list.push(text);
    // A broken log must never cause a record of its own.
    Promise.resolve()
      .then(() => invoke('log_error', { text }))
      .catch(() => {});
  };
  win.addEventListener('error', (e) => report('error', e.error ?? e.message));
  win.addEventListener('unhandledrejection', (e) => report('promise', e.reason));
  return report;
}
