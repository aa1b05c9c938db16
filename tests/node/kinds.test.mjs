// The page's copy of the file-kind and language lookups against the native side's case table.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { S, kindForName, languageForName, languageIdFor } from '../../ui/shell/state.js';

const table = JSON.parse(readFileSync(new URL('../cases/kinds.json', import.meta.url), 'utf8'));
const config = table.appConfig;

test('the case table names only kinds and languages the configuration has', () => {
  const kindIds = new Set(config.kinds.map((k) => k.id));
  const languageIds = new Set(config.languages.map((l) => l.id));
  for (const row of table.kindForPath) {
    for (const id of [row.kind, row.pageKind]) if (id != null) assert.ok(kindIds.has(id), row.name);
  }
  for (const row of table.languageForName) assert.ok(languageIds.has(row.language), row.name);
});

test('the page lookups agree with the native ones', () => {
  S.config = config;
  for (const k of [...config.kinds, config.codeKind]) S.kinds.set(k.id, k);
  // pageKind marks the one place the rules differ on purpose: a leading only dot.
  for (const row of table.kindForPath) {
    const want = row.pageKind !== undefined ? row.pageKind : row.kind;
    assert.equal(kindForName(row.name)?.id ?? null, want, row.name);
  }
  for (const row of table.languageForName) assert.equal(languageForName(row.name).id, row.language, row.name);
  for (const row of table.languageIdFor) assert.equal(languageIdFor(row.name), row.languageId, row.name);
});
