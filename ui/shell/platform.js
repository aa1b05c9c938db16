// What differs between desktop systems, worked out once from the user-agent text.

// Pure, so each platform's rules can be checked from anywhere.
export function platformFrom(ua) {
  const isMac = ua.includes('Macintosh');
  const isWindows = ua.includes('Windows');
  const platform = isMac ? 'mac' : isWindows ? 'windows' : 'linux';
  // Windows' web view reaches a custom scheme only as a plain-HTTP host name.
  const schemeBase = (name) => (isWindows ? `http://${name}.localhost/` : `${name}://localhost/`);
  return {
    isMac,
    isWindows,
    platform,
    schemeBase,
    previewBase: schemeBase('preview'),
    browserName: isMac ? 'Safari' : 'your browser',
    computerName: isMac ? 'The Mac' : 'The computer',
    fileManager: isMac ? 'Finder' : isWindows ? 'File Explorer' : 'your file manager',
    commandKey: isMac ? (e) => e.metaKey && !e.ctrlKey : (e) => e.ctrlKey && !e.metaKey,
    // Keys only a browser would act on (reload, print, view source, caret browsing...).
    browserOnlyKey: isMac
      ? () => false
      : (e) => e.key === 'F3' || e.key === 'F5' || e.key === 'F7' || (e.ctrlKey && /^[rpu]$/i.test(e.key)),
  };
}

const here = platformFrom(globalThis.navigator?.userAgent ?? '');

export const {
  isMac,
  isWindows,
  platform,
  schemeBase,
  previewBase,
  browserName,
  computerName,
  fileManager,
  commandKey,
  browserOnlyKey,
} = here;

// The style sheet keys on this.
if (globalThis.document) document.documentElement.dataset.platform = platform;
