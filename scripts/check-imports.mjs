#!/usr/bin/env node
// Fails when a page module imports a name that the module it names does not
// export, or a module that is not there. A module loaded on demand with
// import() may be missing (it is built by a later step, or the page copes
// without it); when it is there, it is checked too.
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
      plugins: [tolerateMissingOnDemand],
    });
    return [...new Set(undefinedNames(result.warnings))];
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
