// The page's copy of the file-kind and language lookups against the native side's case table.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';

const table = JSON.parse(readFileSync(new URL('../cases/kinds.json', import.meta.url), 'utf8'));
const config = table.appConfig;
const stateUrl = new URL('../../ui/state.js', import.meta.url);

test('the case table names only kinds and languages the configuration has', () => {
  const kindIds = new Set(config.kinds.map((k) => k.id));
  const languageIds = new Set(config.languages.map((l) => l.id));
  assert.equal(config.languages.length, 26);
  assert.equal(config.scriptPolicy, 'blocked');
  for (const row of table.kindForPath) {
    for (const id of [row.kind, row.pageKind]) if (id != null) assert.ok(kindIds.has(id), row.name);
  }
  for (const row of table.languageForName) assert.ok(languageIds.has(row.language), row.name);
});

test('the page lookups agree with the native ones', { skip: !existsSync(stateUrl) && 'ui/state.js is not there yet' }, async () => {
  const state = await import(stateUrl.href);
  state.S.config = config;
  for (const k of [...config.kinds, config.codeKind]) {
    if (state.S.kinds instanceof Map) state.S.kinds.set(k.id, k);
    else if (state.S.kinds) state.S.kinds[k.id] = k;
  }
  for (const row of table.kindForPath) {
    const want = row.pageKind !== undefined ? row.pageKind : row.kind;
    assert.equal(state.kindForName(row.name)?.id ?? null, want, row.name);
  }
  for (const row of table.languageForName) assert.equal(state.languageForName(row.name).id, row.language, row.name);
  for (const row of table.languageIdFor) assert.equal(state.languageIdFor(row.name), row.languageId, row.name);
});
