// Boot: ask for the launch flags, then for the window.
import { invoke } from './api.js';

const flags = await invoke('get_launch_flags');
window.__launchFlags = flags;
await invoke('show_window');
