// Platform rules from the user-agent text, one table per rule.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { platformFrom } from '../../ui/shell/platform.js';

const UA = {
  mac: 'Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko)',
  windows: 'Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Edg/120.0',
  linux: 'Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/18.0 Safari/605.1.15',
};

test('words and addresses per platform', () => {
  const cases = [
    ['mac', 'Safari', 'The Mac', 'Finder', 'preview://localhost/'],
    ['windows', 'your browser', 'The computer', 'File Explorer', 'http://preview.localhost/'],
    ['linux', 'your browser', 'The computer', 'your file manager', 'preview://localhost/'],
  ];
  for (const [name, browser, computer, files, base] of cases) {
    const p = platformFrom(UA[name]);
    assert.equal(p.platform, name);
    assert.equal(p.browserName, browser);
    assert.equal(p.computerName, computer);
    assert.equal(p.fileManager, files);
    assert.equal(p.previewBase, base);
  }
  assert.equal(platformFrom(UA.linux).schemeBase('gallery'), 'gallery://localhost/');
  assert.equal(platformFrom('').platform, 'linux');
});

const key = (key, mods = {}) => ({ key, ctrlKey: false, metaKey: false, ...mods });

test('commandKey: Command on the Mac, Control elsewhere, never both', () => {
  const cases = [
    // [event, mac, linux]
    [key('s', { metaKey: true }), true, false],
    [key('s', { ctrlKey: true }), false, true],
    [key('s', { ctrlKey: true, metaKey: true }), false, false],
    [key('s'), false, false],
  ];
  const mac = platformFrom(UA.mac);
  const linux = platformFrom(UA.linux);
  for (const [event, onMac, onLinux] of cases) {
    assert.equal(mac.commandKey(event), onMac, JSON.stringify(event));
    assert.equal(linux.commandKey(event), onLinux, JSON.stringify(event));
  }
});

test('browserOnlyKey: F3, F5, F7 and Control with r, p or u, never on the Mac', () => {
  const cases = [
    [key('F5'), true],
    [key('F3'), true],
    [key('F7'), true],
    [key('F6'), false],
    [key('r', { ctrlKey: true }), true],
    [key('P', { ctrlKey: true }), true],
    [key('u', { ctrlKey: true }), true],
    [key('r'), false],
    [key('s', { ctrlKey: true }), false],
  ];
  const mac = platformFrom(UA.mac);
  for (const name of ['linux', 'windows']) {
    const p = platformFrom(UA[name]);
    for (const [event, swallowed] of cases) assert.equal(p.browserOnlyKey(event), swallowed, `${name} ${JSON.stringify(event)}`);
  }
  for (const [event] of cases) assert.equal(mac.browserOnlyKey(event), false);
});
