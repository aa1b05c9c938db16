// Bridge messages and the injected script; kept free of WebKit so both are tested.
#include "main/commands/bridge_script.h"

namespace trelvik {

std::string bridge_script(const std::string& token) {
  const std::string quoted = nlohmann::json(token).dump();
  return R"JS((() => {
  const TOKEN = )JS" + quoted + R"JS(;
  const handler = window.webkit.messageHandlers.trelvik;
  const listeners = new Map();
  const bridge = {
    invoke(cmd, args = {}) {
      let text;
      try {
        text = JSON.stringify({ t: TOKEN, c: String(cmd), a: args ?? {} });
      } catch (e) {
        return Promise.reject(String(e));
      }
      return handler.postMessage(text).then((reply) => {
        const r = JSON.parse(reply);
        if (r.ok) return r.v;
        throw r.e;
      });
    },
    listen(event, fn) {
      if (!listeners.has(event)) listeners.set(event, new Set());
      listeners.get(event).add(fn);
      return Promise.resolve(() => listeners.get(event).delete(fn));
    },
    _emit(event, payload) {
      for (const fn of listeners.get(event) ?? []) {
        try { fn(payload); } catch (e) { setTimeout(() => { throw e; }); }
      }
    },
  };
  Object.defineProperty(window, '__TRELVIK_IPC__', { value: Object.freeze(bridge) });
})();
)JS";
}

BridgeCall parse_bridge_call(const std::string& text, const std::string& token) {
  BridgeCall call;
  // Bodies copy and print their arguments recursively; a value nested far
  // deeper than any real call would overflow a worker's stack.
  bool too_deep = false;
  const nlohmann::json::parser_callback_t depth_guard = [&too_deep](int depth, nlohmann::json::parse_event_t,
                                                                     nlohmann::json&) {
    if (depth > MAX_CALL_DEPTH) too_deep = true;
    return true;
  };
  nlohmann::json msg = nlohmann::json::parse(text, depth_guard, false);
  if (too_deep || !msg.is_object()) return call;
  const auto t = msg.find("t");
  const auto c = msg.find("c");
  if (t == msg.end() || !t->is_string() || c == msg.end() || !c->is_string()) return call;
  const std::string& sent = t->get_ref<const std::string&>();
  // Compare without an early exit, so the token cannot be guessed by timing.
  if (sent.size() != token.size() || token.empty()) return call;
  unsigned char diff = 0;
  for (size_t i = 0; i < token.size(); ++i) diff |= static_cast<unsigned char>(sent[i] ^ token[i]);
  if (diff != 0) return call;
  call.trusted = true;
  call.command = c->get<std::string>();
  const auto a = msg.find("a");
  call.args = a == msg.end() ? nlohmann::json::object() : std::move(*a);
  return call;
}

}  // namespace trelvik
