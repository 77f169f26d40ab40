/*
 * Builds the page side of the transport by splicing three values between fixed JavaScript pieces:
 * the invocation key into a string literal, the byte limit as a number, and the too-large refusal
 * as a string. The script defines window.__VELMORA_IPC__ once per page. Its invoke stamps each
 * call with the key, sends ArrayBuffer and typed-array arguments as base64 "bytes", and refuses
 * any message whose UTF-8 size would pass the limit. It then posts the message to the "velmora"
 * handler, whose reply is either JSON text to parse or an object whose error is thrown.
 */
#include "platform/shell/transport_script.hpp"

#include "platform/shell/page_message.hpp"
#include "platform/shell/reply.hpp"

namespace velmora::shell {

namespace {

// A second injection into the same page returns here. Without that, defineProperty would fail,
// because it left the property non-writable and non-configurable.
constexpr std::string_view script_head = R"js((function () {
  "use strict";
  if (window.__VELMORA_IPC__) return;
  const key = ")js";

// Each piece closes the previous literal and opens the next declaration, so the pieces must be
// appended in this exact order.
constexpr std::string_view script_limit = R"js(";
  const limit = )js";

constexpr std::string_view script_too_large = R"js(;
  const tooLarge = )js";

// toBase64 feeds String.fromCharCode 0x8000 bytes at a time, which keeps the argument count of
// apply bounded. In overLimit, with a limit of 1000, a text of 300 units is at most 900 bytes and
// passes uncounted. A text of 1001 units fails uncounted. A text of 400 units is counted, and that
// loop stops as soon as the count passes 1000.
constexpr std::string_view script_tail = R"js(;
  const channel = window.webkit.messageHandlers.velmora;
  const callbacks = new Map();
  let nextCallback = 1;
  function toBase64(bytes) {
    let text = "";
    for (let i = 0; i < bytes.length; i += 0x8000)
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }
  // Whether the shell would receive more than the limit's bytes of UTF-8. A UTF-16 unit is one
  // to three bytes and a surrogate pair four (a lone surrogate becomes U+FFFD, three), so the
  // length alone decides all but messages near the limit, and those are counted, not encoded.
  function overLimit(text) {
    if (text.length > limit) return true;
    if (text.length * 3 <= limit) return false;
    let bytes = 0;
    for (let i = 0; i < text.length && bytes <= limit; i++) {
      const unit = text.charCodeAt(i);
      if (unit < 0x80) bytes += 1;
      else if (unit < 0x800) bytes += 2;
      else if (unit >= 0xd800 && unit < 0xdc00 && (text.charCodeAt(i + 1) & 0xfc00) === 0xdc00) {
        bytes += 4;
        i++;
      } else bytes += 3;
    }
    return bytes > limit;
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
    // Refused here, the shell's own check notwithstanding: posting copies the whole message out
    // of this process before the shell can look at it.
    if (overLimit(text)) return Promise.reject(tooLarge);
    return channel.postMessage(text).then(function (reply) {
      // An answer is its JSON text; a rejection comes as {error}.
      if (typeof reply === "string") return JSON.parse(reply);
      throw reply.error;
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

std::string transport_script(std::string_view invoke_key, std::size_t message_limit)
{
    // The key is hex digits only, so it needs no escaping inside the string literal.
    std::string script(script_head);
    script += invoke_key;
    script += script_limit;
    // std::to_string yields a plain decimal, which is a valid JavaScript number literal for the
    // page's byte comparison.
    script += std::to_string(message_limit);
    script += script_too_large;
    // json_string quotes and escapes the refusal, so it lands as one string literal and the page
    // rejects with the same text the shell uses.
    script += json_string(message_too_large_text(message_limit));
    script += script_tail;
    return script;
}

} // namespace velmora::shell
