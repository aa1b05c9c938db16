#!/usr/bin/env node
// Fails when a page module imports a name that the module it names does not
// export, or a module that is not there, or when modules import each other
// round a circle (on demand or not): the arrows between page modules go one
// way. The application loads a test mode only on demand, never in an import
// of its own. A module loaded on demand with import() may be missing (it is built by
// a later step, or the page copes without it); when it is there, it is checked too.
import { existsSync, readdirSync } from 'node:fs';
import { dirname, isAbsolute, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import * as esbuild from 'esbuild';

const relativeSpec = (path) => path.startsWith('./') || path.startsWith('../') || path.startsWith('/');

const tolerateMissingOnDemand = {
  name: 'on-demand-may-be-missing',
  setup(build) {
    build.onResolve({ filter: /.*/ }, (args) => {
      if (!relativeSpec(args.path))
        return { errors: [{ text: `"${args.path}" is not a file of the page: the web view cannot load bare module names` }] };
      if (args.kind !== 'dynamic-import') return undefined;
      const target = isAbsolute(args.path) ? args.path : resolve(args.resolveDir, args.path);
      return existsSync(target) ? undefined : { path: args.path, external: true };
    });
  },
};

// One line per circle ("import circle: a.js -> b.js -> a.js"), the shortest
// from each module in path order; a module already named in one starts none.
export function circles(metafile) {
  const edges = new Map();
  for (const [path, input] of Object.entries(metafile.inputs))
    edges.set(path, [...new Set(input.imports.filter((i) => !i.external).map((i) => i.path))].sort());
  const found = [];
  const seen = new Set();
  for (const start of [...edges.keys()].sort()) {
    if (seen.has(start)) continue;
    const way = wayBack(edges, start);
    if (!way) continue;
    found.push(`import circle: ${[start, ...way].join(' -> ')}`);
    for (const path of way) seen.add(path);
  }
  return found;
}

const TEST_MODES = 'test-modes/';

// A module outside test-modes/ that imports one inside, not on demand.
export function testModesReached(metafile) {
  const found = [];
  for (const [path, input] of Object.entries(metafile.inputs)) {
    if (path.startsWith(TEST_MODES)) continue;
    for (const i of input.imports)
      if (!i.external && i.kind !== 'dynamic-import' && i.path.startsWith(TEST_MODES))
        found.push(`${path}: imports ${i.path}; the application loads a test mode only on demand`);
  }
  return found.sort();
}

// The shortest road of imports from start back to start, or null.
function wayBack(edges, start) {
  const cameFrom = new Map();
  let level = [start];
  while (level.length) {
    const next = [];
    for (const path of level) {
      for (const to of edges.get(path) ?? []) {
        if (to === start) {
          const way = [start];
          for (let at = path; at !== start; at = cameFrom.get(at)) way.unshift(at);
          return way;
        }
        if (cameFrom.has(to)) continue;
        cameFrom.set(to, path);
        next.push(to);
      }
    }
    level = next;
  }
  return null;
}

// Every problem as one line "file:line: text"; empty when the imports agree.
export async function checkImports(dir) {
  const entryPoints = readdirSync(dir, { recursive: true })
    .filter((name) => name.endsWith('.js'))
    .map((name) => join(dir, name));
  if (entryPoints.length === 0) return [];
  const line = (m) => (m.location ? `${m.location.file}:${m.location.line}: ${m.text}` : m.text);
  // A namespace import used with a name the module lacks is only a warning to esbuild.
  const undefinedNames = (warnings) => warnings.filter((w) => w.id === 'import-is-undefined').map(line);
  try {
    const result = await esbuild.build({
      entryPoints,
      absWorkingDir: dir,
      bundle: true,
      write: false,
      format: 'esm',
      platform: 'browser',
      outdir: join(dir, '.import-check'),
      logLevel: 'silent',
      metafile: true,
      plugins: [tolerateMissingOnDemand],
    });
    return [...new Set(undefinedNames(result.warnings)), ...circles(result.metafile), ...testModesReached(result.metafile)];
  } catch (failure) {
    if (!failure.errors) throw failure;
    // A module that is an entry and also imported is reported once.
    return [...new Set([...failure.errors.map(line), ...undefinedNames(failure.warnings)])];
  }
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const root = resolve(dirname(fileURLToPath(import.meta.url)), '..');
  const dir = resolve(process.argv[2] ?? join(root, 'ui'));
  const problems = await checkImports(dir);
  for (const p of problems) console.error(`imports: ${p}`);
  process.exit(problems.length ? 1 : 0);
}
