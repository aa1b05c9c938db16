#!/usr/bin/env node
// Builds the template gallery folder from gallery/: templates.json with every page's text,
// the pictures, and one folder per template for the screenshot step.
// Usage: node scripts/build-gallery.mjs GALLERY_OUT PAGES_OUT
import { mkdirSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { drawGalleryPicture } from './draw-gallery-pictures.mjs';
import { styleSheet } from '../gallery/frames.mjs';

export const CATEGORIES = ['fun', 'professional', 'industrial', 'creative', 'science', 'effects'];

const indent = (text, spaces) =>
  text
    .trim()
    .split('\n')
    .map((line) => (line ? ' '.repeat(spaces) + line : ''))
    .join('\n');

// One page: the same head, menu and footer on every page of a site, so the menu
// always marks the page it is on.
export function pageText(site, page) {
  const menu = site.pages
    .map((p) => {
      const here = p.file === page.file ? ' aria-current="page"' : '';
      return `      <a href="${p.file}"${here}>${p.menu}</a>`;
    })
    .join('\n');
  return `<!doctype html>
<html lang="en">
<head>
  <meta charset="utf-8">
  <meta name="viewport" content="width=device-width, initial-scale=1">
  <title>${page.title}</title>
  <link rel="stylesheet" href="style.css">
</head>
<body>
  <header class="top">
    <p class="site">${site.site}</p>
    <nav class="menu">
${menu}
    </nav>
  </header>
  <main>
    <h1>${page.h1}</h1>
${indent(page.body, 4)}
  </main>
  <footer>
    <p>${site.footer}</p>
  </footer>
</body>
</html>
`;
}

export async function loadTemplates() {
  const all = [];
  for (const category of CATEGORIES) {
    const { templates } = await import(`../gallery/templates/${category}.mjs`);
    for (const t of templates) all.push({ ...t, category });
  }
  return all;
}

// The files of one template in the order they open: index.html, style.css, the
// other pages, then its pictures (hidden).
export function templateFiles(t) {
  const [home, ...rest] = t.pages;
  const page = (p) => ({ name: p.file, code: pageText(t, p), hidden: false, picture: false });
  return [
    page(home),
    { name: 'style.css', code: styleSheet(t), hidden: false, picture: false },
    ...rest.map(page),
    ...(t.pictures ?? []).map((name) => ({ name, code: '', hidden: true, picture: true })),
  ];
}

export function templateRecord(t) {
  return {
    id: 'template-' + t.name,
    title: t.title,
    name: t.project ?? t.title,
    style: 'file',
    blurb: t.blurb,
    group: 'template',
    category: t.category,
    accent: t.colors.accent,
    shows: t.shows,
    layout: t.layout,
    needs: [...new Set(['display: grid', 'gap: 16px', ...(t.needs ?? [])])],
    files: templateFiles(t),
  };
}

async function main() {
  const [galleryOut, pagesOut] = process.argv.slice(2);
  if (!galleryOut || !pagesOut) {
    console.error('usage: build-gallery.mjs GALLERY_OUT PAGES_OUT');
    process.exit(2);
  }
  const templates = await loadTemplates();
  const records = templates.map(templateRecord);
  rmSync(pagesOut, { recursive: true, force: true });
  mkdirSync(join(galleryOut, 'pictures'), { recursive: true });
  const pictures = new Map();
  for (const name of new Set(templates.flatMap((t) => t.pictures ?? []))) {
    pictures.set(name, drawGalleryPicture(name));
    writeFileSync(join(galleryOut, 'pictures', name), pictures.get(name));
  }
  const jobs = [];
  for (const record of records) {
    const folder = join(pagesOut, record.id.slice('template-'.length));
    mkdirSync(folder, { recursive: true });
    for (const file of record.files)
      writeFileSync(join(folder, file.name), file.picture ? pictures.get(file.name) : file.code);
    jobs.push([join(folder, 'index.html'), record.id.slice('template-'.length), JSON.stringify(record.needs)].join('\t'));
  }
  writeFileSync(join(galleryOut, 'templates.json'), JSON.stringify(records, null, 1) + '\n');
  writeFileSync(join(pagesOut, 'jobs.tsv'), jobs.join('\n') + '\n');
}

if (import.meta.url === `file://${process.argv[1]}`) await main();
