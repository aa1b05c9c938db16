// Bundles the code editor: editor.bundle.js, one module per editor language
// under editor/, and the chunks they share. Everything CodeMirror keeps in
// module state (facets, fields, compartments) must exist once, so the build
// fails when @codemirror/state lands in more than one output file.
import { build } from 'esbuild';
import { readdirSync } from 'node:fs';
import { dirname, join, relative, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const src = join(root, 'ui-src', 'editor');

export function editorEntryPoints() {
  const entries = { 'editor.bundle': join(src, 'editor.js') };
  for (const file of readdirSync(join(src, 'langs'))) {
    if (file.endsWith('.js')) entries[`editor/${file.slice(0, -3)}`] = join(src, 'langs', file);
  }
  return entries;
}

// Output files (relative to the output folder) that hold a copy of the state package.
export function stateCopies(metafile, outdir) {
  const copies = [];
  for (const [file, output] of Object.entries(metafile.outputs)) {
    if (Object.keys(output.inputs).some((input) => /(^|\/)@codemirror\/state\//.test(input))) {
      copies.push(relative(outdir, resolve(root, file)).split(sep).join('/'));
    }
  }
  return copies;
}

export async function buildEditor(out, { minify = true } = {}) {
  const result = await build({
    absWorkingDir: root,
    entryPoints: editorEntryPoints(),
    bundle: true,
    splitting: true,
    format: 'esm',
    target: 'safari16',
    outdir: out,
    chunkNames: 'editor/chunk-[hash]',
    minify,
    legalComments: 'none',
    metafile: true,
    logLevel: 'warning',
  });
  const copies = stateCopies(result.metafile, out);
  if (copies.length !== 1) {
    throw new Error(`@codemirror/state must be bundled exactly once, found in: ${copies.join(', ') || 'nothing'}`);
  }
  return result;
}

export default buildEditor;
