// Bundles the modules the page's boot loads (those app.js imports statically)
// into one, and names it and the icon sprite, which the boot waits for before
// anything else, in built index.html as module preloads, so the web view asks
// for both at once as the page starts.
import { readFileSync, writeFileSync } from 'node:fs';
import { join, relative } from 'node:path';
import * as esbuild from 'esbuild';
import { BOOT_BUNDLE, bundleBoot } from './bundle-boot.mjs';

const BOOT_ENTRY = 'app.js';
const ALSO_AT_BOOT = ['icons.js'];

// Paths relative to dir, in the order esbuild met them; the entry itself left out.
export async function bootModules(dir) {
  const result = await esbuild.build({
    entryPoints: [join(dir, BOOT_ENTRY)],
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
  const statics = Object.keys(result.metafile.inputs).map((p) => relative(dir, join(dir, p)));
  return statics.filter((p) => p !== BOOT_ENTRY);
}

export async function preloadBootModules(dir) {
  const page = join(dir, 'index.html');
  const html = readFileSync(page, 'utf8');
  const script = html.match(/^.*<script type="module" src="app\.js"><\/script>.*$/m);
  if (!script) throw new Error('index.html has no module script app.js to preload for');
  await bundleBoot(dir, BOOT_ENTRY, await bootModules(dir));
  const links = [BOOT_BUNDLE, ...ALSO_AT_BOOT].map((p) => `<link rel="modulepreload" href="${p}">`).join('\n');
  writeFileSync(page, html.replace(script[0], `${links}\n${script[0]}`));
}
