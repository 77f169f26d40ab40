#include "platform/shell/transport_script.hpp"

namespace velmora::shell {

namespace {

constexpr std::string_view script_head = R"js((function () {
  "use strict";
  if (window.__VELMORA_IPC__) return;
  const key = ")js";

constexpr std::string_view script_tail = R"js(";
  const channel = window.webkit.messageHandlers.velmora;
  const callbacks = new Map();
  let nextCallback = 1;
  function toBase64(bytes) {
    let text = "";
    for (let i = 0; i < bytes.length; i += 0x8000)
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }
  function invoke(cmd, args) {
    // The key goes first: the shell checks it before it reads anything else.
    const message = { key: key, cmd: String(cmd) };
    if (args instanceof ArrayBuffer) message.bytes = toBase64(new Uint8Array(args));
    else if (ArrayBuffer.isView(args))
      message.bytes = toBase64(new Uint8Array(args.buffer, args.byteOffset, args.byteLength));
    else message.args = args === undefined ? {} : args;
    let text;
    try {
      text = JSON.stringify(message);
    } catch (error) {
      return Promise.reject(String(error));
    }
    return channel.postMessage(text).then(function (reply) {
      const answer = JSON.parse(reply);
      if (answer.ok) return answer.value;
      throw answer.error;
    });
  }
  function registerCallback(callback) {
    const id = nextCallback++;
    callbacks.set(id, callback);
    return id;
  }
  function unregisterCallback(id) {
    callbacks.delete(id);
  }
  function deliver(id, event) {
    const callback = callbacks.get(id);
    if (callback) callback(event);
  }
  Object.defineProperty(window, "__VELMORA_IPC__", {
    value: Object.freeze({ invoke, registerCallback, unregisterCallback, deliver }),
  });
})();
)js";

} // namespace

std::string transport_script(std::string_view invoke_key)
{
    // The key is hex digits only, so it needs no escaping inside the string literal.
    std::string script(script_head);
    script += invoke_key;
    script += script_tail;
    return script;
}

} // namespace velmora::shell
