// Bundles the modules the rest of the page's boot loads (those app.js imports
// statically) into one, loaded after the first frame; the first frame's own
// modules (shell/first-frame.js and its imports) stay files of their own, shared
// with the bundle, and are named with the icon sprite, which the first frame
// waits for, in built index.html as module preloads, so the web view asks for
// all of them at once as the page starts.
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { join, relative } from 'node:path';
import * as esbuild from 'esbuild';
import { BOOT_BUNDLE, bundleBoot } from './bundle-boot.mjs';

const BOOT_ENTRY = 'app.js';
const FIRST_ENTRY = 'shell/first-frame.js';
const ALSO_AT_BOOT = ['icons.js'];

// The modules entry imports statically, entry itself included: paths relative
// to dir, in the order esbuild met them.
async function staticGraph(dir, entry) {
  if (!existsSync(join(dir, entry))) return [];
  const result = await esbuild.build({
    entryPoints: [join(dir, entry)],
    absWorkingDir: dir,
    bundle: true,
    write: false,
    format: 'esm',
    outdir: join(dir, '.boot-modules'),
    logLevel: 'silent',
    metafile: true,
    // Loaded on demand, after the window shows: not part of the boot.
    plugins: [{ name: 'on-demand', setup: (b) => b.onResolve({ filter: /.*/ }, (a) => (a.kind === 'dynamic-import' ? { path: a.path, external: true } : undefined)) }],
  });
  return Object.keys(result.metafile.inputs).map((p) => relative(dir, join(dir, p)));
}

// The first frame's modules: each its own file, the bundle importing them by path.
export const firstModules = (dir) => staticGraph(dir, FIRST_ENTRY);

// The bundle's modules, the entry and the first frame's own left out.
export async function bootModules(dir) {
  const first = new Set(await firstModules(dir));
  return (await staticGraph(dir, BOOT_ENTRY)).filter((p) => p !== BOOT_ENTRY && !first.has(p));
}

export async function preloadBootModules(dir) {
  const page = join(dir, 'index.html');
  const html = readFileSync(page, 'utf8');
  const script = html.match(/^.*<script type="module" src="shell\/first-frame\.js"><\/script>.*$/m);
  if (!script) throw new Error(`index.html has no module script ${FIRST_ENTRY} to preload for`);
  const first = await firstModules(dir);
  await bundleBoot(dir, BOOT_ENTRY, await bootModules(dir), first);
  const links = [...first.filter((p) => p !== FIRST_ENTRY), ...ALSO_AT_BOOT]
    .map((p) => `<link rel="modulepreload" href="${p}">`)
    .join('\n');
  writeFileSync(page, html.replace(script[0], `${links}\n${script[0]}`));
}
