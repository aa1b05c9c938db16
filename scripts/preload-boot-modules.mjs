// Names every module the page's boot loads in built index.html as a module
// preload, so the web view asks for them all at once instead of one import
// level after another. The boot's modules are those app.js imports statically,
// and the icon sprite, which the boot waits for before anything else.
import { readFileSync, writeFileSync } from 'node:fs';
import { join, relative } from 'node:path';
import * as esbuild from 'esbuild';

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
  return [...statics.filter((p) => p !== BOOT_ENTRY), ...ALSO_AT_BOOT];
}

export async function preloadBootModules(dir) {
  const page = join(dir, 'index.html');
  const html = readFileSync(page, 'utf8');
  const script = html.match(/^.*<script type="module" src="app\.js"><\/script>.*$/m);
  if (!script) throw new Error('index.html has no module script app.js to preload for');
  const links = (await bootModules(dir)).map((p) => `<link rel="modulepreload" href="${p}">`).join('\n');
  writeFileSync(page, html.replace(script[0], `${links}\n${script[0]}`));
}
