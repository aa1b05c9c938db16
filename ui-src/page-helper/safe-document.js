// Injected by the bundler: every free `document` in the bundle (morphdom's) means the safe one.
export { safeDocument as document } from './dom.js';
