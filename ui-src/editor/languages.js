// Language modules, loaded on first need and at most once per run.

// One file per language module; ids without one are plain text.
const MODULES = {
  javascript: () => import('./langs/javascript.js'),
  typescript: () => import('./langs/typescript.js'),
  json: () => import('./langs/json.js'),
  markdown: () => import('./langs/markdown.js'),
  xml: () => import('./langs/xml.js'),
  scss: () => import('./langs/scss.js'),
  sass: () => import('./langs/sass.js'),
  less: () => import('./langs/less.js'),
  yaml: () => import('./langs/yaml.js'),
  python: () => import('./langs/python.js'),
  php: () => import('./langs/php.js'),
  sql: () => import('./langs/sql.js'),
  cpp: () => import('./langs/cpp.js'),
  java: () => import('./langs/java.js'),
  go: () => import('./langs/go.js'),
  rust: () => import('./langs/rust.js'),
  swift: () => import('./langs/swift.js'),
  lua: () => import('./langs/lua.js'),
  shell: () => import('./langs/shell.js'),
  powershell: () => import('./langs/powershell.js'),
  ruby: () => import('./langs/ruby.js'),
  toml: () => import('./langs/toml.js'),
  ini: () => import('./langs/ini.js'),
};
export const MODULE_IDS = Object.keys(MODULES);

const BUILT_IN = new Set(['html', 'css', 'text']);
const settled = new Map(); // id -> module, or null for plain text
const inFlight = new Map(); // id -> promise

export function languageLoaded(id) {
  return BUILT_IN.has(id) || settled.has(id);
}

// The settled module of an id, or null (built in, plain text, missing or failed).
export function languageModule(id) {
  return settled.get(id) ?? null;
}

function loadLanguage(id) {
  if (languageLoaded(id)) return Promise.resolve();
  if (inFlight.has(id)) return inFlight.get(id);
  const load = MODULES[id];
  if (!load) {
    settled.set(id, null);
    return Promise.resolve();
  }
  const promise = load().then(
    (mod) => { settled.set(id, typeof mod.support === 'function' ? mod : null); },
    (error) => {
      settled.set(id, null);
      // Outside the promise chain, so that it reaches the page's error log.
      setTimeout(() => { throw error; });
    },
  ).finally(() => inFlight.delete(id));
  inFlight.set(id, promise);
  return promise;
}

export function loadLanguages(ids) {
  return Promise.all([...new Set(ids)].map(loadLanguage)).then(() => undefined);
}
