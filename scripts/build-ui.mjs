#!/usr/bin/env node
// Builds the page into one folder (default build/ui-dist): the hand-written files
// of ui/ as they stand, plus what is generated from npm packages and ui-src/.
import { cpSync, mkdirSync, rmSync, copyFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { buildEditor } from './build-editor.mjs';
import { buildIcons } from './build-icons.mjs';
import { checkImports } from './check-imports.mjs';
import { writeDialogShadow } from './draw-dialog-shadow.mjs';
import { preloadBootModules } from './preload-boot-modules.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const outArg = process.argv.indexOf('--out');
const out = resolve(outArg > 0 ? process.argv[outArg + 1] : join(root, 'build', 'ui-dist'));

rmSync(out, { recursive: true, force: true });
mkdirSync(out, { recursive: true });
cpSync(join(root, 'ui'), out, { recursive: true });

// One variable WOFF2 per family, under our own names and @font-face rules.
const fonts = join(root, 'node_modules', '@fontsource-variable');
mkdirSync(join(out, 'fonts'), { recursive: true });
copyFileSync(join(fonts, 'atkinson-hyperlegible-next', 'files', 'atkinson-hyperlegible-next-latin-wght-normal.woff2'),
  join(out, 'fonts', 'atkinson-next.woff2'));
copyFileSync(join(fonts, 'atkinson-hyperlegible-mono', 'files', 'atkinson-hyperlegible-mono-latin-wght-normal.woff2'),
  join(out, 'fonts', 'atkinson-mono.woff2'));

writeDialogShadow(join(out, 'dialog-shadow.png'));

// Generated modules; each step writes into `out`.
const steps = [buildEditor, buildIcons];
for (const step of steps) await step(out);

// Last, over everything built: an import of a name nobody exports fails the build.
const problems = await checkImports(out);
if (problems.length) {
  for (const p of problems) console.error(`imports: ${p}`);
  process.exit(1);
}
await preloadBootModules(out);
