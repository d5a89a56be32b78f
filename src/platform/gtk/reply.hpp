// Answers to the page's commands on WebKitGTK: plain objects built in the context of the page's
// message, handed to the engine's reply. When and how often an answer goes is CommandReply's part.
#pragma once

#include <jsc/jsc.h>
#include <webkit2/webkit2.h>

#include <string>
#include <string_view>

#include "lib/command_reply.hpp"
#include "platform/gtk/gobject_ref.hpp"

namespace tavorin::gtk {

// A plain object under construction.
class JsObject {
 public:
  explicit JsObject(JSCContext* context)
      : context_(context), value_(adopt(jsc_value_new_object(context, nullptr, nullptr))) {}

  JsObject& text(const char* name, std::string_view value) {
    g_autoptr(GBytes) bytes = g_bytes_new(value.data(), value.size());
    return put(name, jsc_value_new_string_from_bytes(context_, bytes));
  }
  JsObject& number(const char* name, double value) {
    return put(name, jsc_value_new_number(context_, value));
  }
  JsObject& boolean(const char* name, bool value) {
    return put(name, jsc_value_new_boolean(context_, value ? TRUE : FALSE));
  }
  JsObject& null(const char* name) { return put(name, jsc_value_new_null(context_)); }
  JsObject& object(const char* name, const JsObject& value) {
    jsc_value_object_set_property(value_.get(), name, value.get());
    return *this;
  }
  JsObject& value(const char* name, JSCValue* owned) { return put(name, owned); }
  JSCValue* get() const { return value_.get(); }
  JSCContext* context() const { return context_; }

 private:
  JsObject& put(const char* name, JSCValue* owned) {
    GRef<JSCValue> held = adopt(owned);
    jsc_value_object_set_property(value_.get(), name, held.get());
    return *this;
  }

  JSCContext* context_;
  GRef<JSCValue> value_;
};

// Hands a command's answer to the web engine: a plain object, or an error that rejects the page's
// promise. Holds the engine's reply object and the page's script context until it goes.
class JscReplyChannel {
 public:
  JscReplyChannel(WebKitScriptMessageReply* reply, JSCContext* context)
      : reply_(webkit_script_message_reply_ref(reply)), context_(retain(context)) {}
  ~JscReplyChannel() { webkit_script_message_reply_unref(reply_); }
  JscReplyChannel(const JscReplyChannel&) = delete;
  JscReplyChannel& operator=(const JscReplyChannel&) = delete;

  void value(const JsObject& value) {
    webkit_script_message_reply_return_value(reply_, value.get());
  }
  void error(const std::string& message) {
    webkit_script_message_reply_return_error_message(reply_, message.c_str());
  }
  JSCContext* context() const { return context_.get(); }

 private:
  WebKitScriptMessageReply* reply_;
  GRef<JSCContext> context_;
};

// The answer to one command (once only, see CommandReply), built in the page's script context.
class Reply : public CommandReply<JscReplyChannel> {
 public:
  Reply(WebKitScriptMessageReply* reply, JSCContext* context) : CommandReply(reply, context) {}

  JSCContext* context() const { return channel().context(); }
  JsObject object() const { return JsObject(context()); }
};

}  // namespace tavorin::gtk
