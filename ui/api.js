// The page end of the command bridge: named commands and native events.
const bridge = window.__TRELVIK_IPC__;

export function invoke(cmd, args = {}) {
  return bridge.invoke(cmd, args);
}

export function listen(event, handler) {
  return bridge.listen(event, handler);
}
