// Rewrites morphdom as the page helper bundles it, so that every member it reads
// from a page node goes through the helper's saved prototype accessors
// (ui-src/page-helper/node.js): a form's named fields hide the form's own
// members, and the learner's page is full of forms. The build fails when
// morphdom reads a member this file does not know, so an upgrade cannot slip one past.
import { parser } from '@lezer/javascript';
import {
  ABSENT,
  ELEMENT_GETTERS,
  ELEMENT_METHODS,
  NAMED_GETTERS,
  NODE_GETTERS,
  NODE_METHODS,
} from '../ui-src/page-helper/node-members.js';

const GETTERS = new Set([...NODE_GETTERS, ...ELEMENT_GETTERS, ...NAMED_GETTERS, ...ABSENT]);
const METHODS = new Set([...NODE_METHODS, ...ELEMENT_METHODS]);

// Members morphdom reads from things that are no page node, or from page nodes
// that cannot be forms; each group says why it is left as written.
const LEFT_AS_WRITTEN = new Set([
  // strings, arrays and attribute lists
  'charCodeAt', 'toUpperCase', 'trim', 'push', 'length',
  // the options object, its own handler table and Object.create
  'addChild', 'getNodeKey', 'childrenOnly', 'onBeforeElChildrenUpdated', 'onBeforeElUpdated', 'onBeforeNodeAdded',
  'onBeforeNodeDiscarded', 'onElUpdated', 'onNodeAdded', 'onNodeDiscarded', 'skipFromChildren', 'TEXTAREA', 'create',
  // the helper's own document, and what morphdom makes from a string (the helper always gives nodes)
  'body', 'createContextualFragment', 'createElement', 'createElementNS', 'createRange', 'selectNode', 'content',
  'querySelector',
  // a fragment given as the new node (the helper never gives one), and morphdom's own key
  // function (the helper gives its own)
  'firstElementChild', 'id',
  // form fields, text and comment nodes, and attributes: none of them is a form
  'value', 'selected', 'selectedIndex', 'placeholder', 'nodeValue', 'name',
]);
// Written, never rewritten: on elements morphdom made from a string, on fields and on text.
const ASSIGNED = new Set(['innerHTML', 'nodeValue', 'value', 'selectedIndex']);


const propertyOf = (member, src) => {
  const last = member.lastChild;
  return last?.name === 'PropertyName' ? src.slice(last.from, last.to) : null;
};

const isAssigned = (member) => {
  const parent = member.parent;
  return (parent?.name === 'AssignmentExpression' || parent?.name === 'UpdateExpression') && parent.firstChild?.from === member.from;
};

const EXPORT_DEFAULT = 'var morphdom = morphdomFactory(morphAttrs);\n\nexport default morphdom;';

// The source of morphdom's ES module with its node reads rewritten; `accessors`
// is the import path of node.js. The factory and the table of form field handlers
// are exported in place of the default morph, so the helper gives its own
// attribute copy and field handlers.
export function safeMorphdomSource(src, accessors) {
  if (src.includes('export default')) {
    if (!src.includes(EXPORT_DEFAULT) || !src.includes('var specialElHandlers = {')) {
      throw new Error('morphdom: its default export or its field handlers changed');
    }
    src = src.replace(EXPORT_DEFAULT, 'export { morphdomFactory, specialElHandlers };');
  }
  const tree = parser.parse(src);
  const problems = [];

  const print = (n) => {
    if (n.name === 'MemberExpression') {
      const name = propertyOf(n, src);
      if (name !== null) {
        const object = n.firstChild;
        const op = src.slice(object.to, n.lastChild.from).trim();
        if (isAssigned(n)) {
          if (!ASSIGNED.has(name)) problems.push('morphdom writes .' + name);
        } else if (GETTERS.has(name) || METHODS.has(name)) {
          if (op !== '.') problems.push('morphdom reads ' + op + name);
          else if (GETTERS.has(name)) return '$node.' + name + '(' + print(object) + ')';
          // A method read without a call is a test whether the node has it.
          else return '$node.hasMethod(' + print(object) + ', ' + JSON.stringify(name) + ')';
        } else if (!LEFT_AS_WRITTEN.has(name)) {
          problems.push('morphdom reads .' + name + ': say in scripts/safe-morphdom.mjs whether pages can hide it');
        }
      }
    }
    if (n.name === 'CallExpression' && n.firstChild.name === 'MemberExpression') {
      const callee = n.firstChild;
      const name = propertyOf(callee, src);
      if (name !== null && (METHODS.has(name) || ABSENT.includes(name))) {
        const args = print(n.lastChild).slice(1, -1).trim();
        return '$node.' + name + '(' + print(callee.firstChild) + (args ? ', ' + args : '') + ')';
      }
    }
    let out = '';
    let at = n.from;
    for (let child = n.firstChild; child; child = child.nextSibling) {
      out += src.slice(at, child.from) + print(child);
      at = child.to;
    }
    return out + src.slice(at, n.to);
  };

  const body = print(tree.topNode);
  if (problems.length) throw new Error([...new Set(problems)].join('\n'));
  return `import { node as $node } from ${JSON.stringify(accessors)};\n${body}`;
}

// The esbuild plugin that serves morphdom's module rewritten.
export function safeMorphdomPlugin(accessors) {
  return {
    name: 'safe-morphdom',
    setup(build) {
      build.onLoad({ filter: /[\\/]morphdom[\\/]dist[\\/]morphdom-esm\.js$/ }, async ({ path }) => {
        const { readFile } = await import('node:fs/promises');
        return { contents: safeMorphdomSource(await readFile(path, 'utf8'), accessors), loader: 'js' };
      });
    },
  };
}
