// The build's rewrite of morphdom: every member it reads from a page node goes
// through the helper's saved accessors, and a member it does not know fails the build.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import { parser } from '@lezer/javascript';
import { safeMorphdomSource } from '../../scripts/safe-morphdom.mjs';
import { ELEMENT_GETTERS, ELEMENT_METHODS, NAMED_GETTERS, NODE_GETTERS, NODE_METHODS } from '../../ui-src/page-helper/node-members.js';

const MORPHDOM = new URL('../../node_modules/morphdom/dist/morphdom-esm.js', import.meta.url);
const MEMBERS = new Set([...NODE_GETTERS, ...NODE_METHODS, ...ELEMENT_GETTERS, ...ELEMENT_METHODS, ...NAMED_GETTERS, 'actualize']);

test('the rewritten morphdom reads no node member straight from a node', () => {
  const out = safeMorphdomSource(readFileSync(MORPHDOM, 'utf8'), './node.js');
  const direct = [];
  parser.parse(out).iterate({
    enter(n) {
      if (n.name !== 'MemberExpression') return;
      const name = out.slice(n.node.lastChild.from, n.node.lastChild.to);
      const object = out.slice(n.node.firstChild.from, n.node.firstChild.to);
      const written = n.node.parent.name === 'AssignmentExpression' && n.node.parent.firstChild.from === n.from;
      if (MEMBERS.has(name) && object !== '$node' && !written) direct.push(object + '.' + name);
    },
  });
  assert.deepEqual(direct, []);
  assert.match(out, /^import \{ node as \$node \} from "\.\/node\.js";/);
  assert.match(out, /\$node\.nextSibling\(curFromNodeChild\)/);
  assert.match(out, /\$node\.insertBefore\(fromEl, matchingFromEl, curFromNodeChild\)/);
  assert.match(out, /\$node\.hasMethod\(curToNodeChild, "isSameNode"\) && \$node\.isSameNode\(curToNodeChild, curFromNodeChild\)/);
});

test('a member the rewrite does not know, or a node member written, fails the build', () => {
  const cases = [
    ['var a = el.lastElementChild;', /reads \.lastElementChild/],
    ['el.firstChild = x;', /writes \.firstChild/],
    ['var b = el?.parentNode;', /reads \?\.parentNode/],
  ];
  for (const [src, wanted] of cases) assert.throws(() => safeMorphdomSource(src, './node.js'), wanted, src);
  assert.equal(safeMorphdomSource('x.value.trim(d);', './n.js').split('\n')[1], 'x.value.trim(d);', 'a field value stays as written');
});

test('the helper has a saved accessor for every member the rewrite sends to it', async () => {
  // Just enough of the DOM's prototypes for node.js to take its accessors from.
  const getters = new Set([...NODE_GETTERS, ...ELEMENT_GETTERS, ...NAMED_GETTERS]);
  const fake = () => {
    const proto = {};
    for (const name of [...MEMBERS, 'click']) {
      if (getters.has(name)) Object.defineProperty(proto, name, { get() { return name; } });
      else proto[name] = function () { return name; };
    }
    return { prototype: proto };
  };
  Object.assign(globalThis, { Node: fake(), Element: fake(), Attr: fake(), HTMLElement: fake() });
  const { node } = await import('../../ui-src/page-helper/node.js');
  const missing = [...MEMBERS, 'hasMethod'].filter((name) => typeof node[name] !== 'function');
  assert.deepEqual(missing, []);
  assert.equal(node.firstChild({}), 'firstChild', 'a getter is read from the prototype');
  assert.equal(node.getAttribute({}, 'id'), 'getAttribute', 'a method is called from the prototype');
});
