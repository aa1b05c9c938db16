// Puts the code of every module the boot loads into one file, boot.js, so the
// web view fetches and links one module instead of thirty; each module's own
// file stays at its path, as a facade that re-exports its names from boot.js.
// A test mode or an import() that names a module by its path so gets the one
// instance the page runs, with its live bindings.
import { readFileSync, writeFileSync } from 'node:fs';
import { dirname, join, relative, resolve } from 'node:path';
import * as esbuild from 'esbuild';

export const BOOT_BUNDLE = 'boot.js';

const FACADE_HEAD = `// Built: this module's code runs in /${BOOT_BUNDLE}; its names are re-exported from there.\n`;

const toUrlPath = (path) => path.split('\\').join('/');
const fromFileIn = (from, to) => {
  const path = toUrlPath(relative(dirname(from), to));
  return path.startsWith('.') ? path : `./${path}`;
};

// The names a module exports, as the module itself declares them.
async function exportsOf(dir, file) {
  const source = readFileSync(join(dir, file), 'utf8');
  // A star re-export's names are not known without its target: say so, not guess.
  if (/^\s*export\s*\*/m.test(source)) throw new Error(`${file}: "export *" cannot be re-exported from ${BOOT_BUNDLE}`);
  const result = await esbuild.build({
    entryPoints: [join(dir, file)],
    absWorkingDir: dir,
    bundle: false,
    write: false,
    format: 'esm',
    outdir: join(dir, '.boot-exports'),
    metafile: true,
    logLevel: 'silent',
  });
  return Object.values(result.metafile.outputs)[0].exports;
}

// `modules`: paths relative to dir, `entry` first (it runs first, so every
// module runs in the order the page's own imports give). `shared`: modules
// loaded before the bundle, left files of their own that it imports by path.
export async function bundleBoot(dir, entry, modules, shared = []) {
  const sharedPaths = new Set(shared.map((file) => resolve(dir, file)));
  const names = new Map();
  const lines = [];
  for (const [n, file] of [entry, ...modules].entries()) {
    const exported = await exportsOf(dir, file);
    names.set(file, exported.map((name) => [name, `m${n}$${name === 'default' ? 'default' : name}`]));
    const list = names.get(file).map(([name, alias]) => `${name === 'default' ? 'default' : name} as ${alias}`);
    lines.push(`export { ${list.join(', ')} } from './${file}';`);
    if (!list.length) lines.push(`import './${file}';`);
  }
  const bundlePath = join(dir, BOOT_BUNDLE);
  const result = await esbuild.build({
    stdin: { contents: lines.join('\n'), resolveDir: dir, sourcefile: BOOT_BUNDLE, loader: 'js' },
    absWorkingDir: dir,
    bundle: true,
    write: false,
    format: 'esm',
    target: 'esnext',
    outfile: bundlePath,
    logLevel: 'silent',
    plugins: [
      {
        // Loaded on demand, after the window shows, or before the bundle, with
        // the first frame: each stays a module of its own, named from boot.js's folder.
        name: 'on-demand',
        setup: (b) =>
          b.onResolve({ filter: /.*/ }, (a) =>
            a.kind === 'dynamic-import' || sharedPaths.has(resolve(a.resolveDir, a.path))
              ? { path: fromFileIn(bundlePath, resolve(a.resolveDir, a.path)), external: true }
              : undefined,
          ),
      },
    ],
  });
  writeFileSync(bundlePath, result.outputFiles[0].text);
  for (const [file, pairs] of names) {
    const target = fromFileIn(join(dir, file), bundlePath);
    const list = pairs.map(([name, alias]) => `${alias} as ${name}`);
    const body = list.length ? `export { ${list.join(', ')} } from '${target}';\n` : `import '${target}';\n`;
    writeFileSync(join(dir, file), FACADE_HEAD + body);
  }
}
