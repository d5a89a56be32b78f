// Answers to the page's commands: plain objects built in the context of the page's message, sent
// once, possibly later than the message arrived (a write that runs on a worker thread).
#pragma once

#include <jsc/jsc.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <string>
#include <string_view>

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

// The answer to one command. Copies share it; it is sent once. An answer never sent turns into
// an error when the last copy goes, so the page's promise always settles.
class Reply {
 public:
  Reply(WebKitScriptMessageReply* reply, JSCContext* context)
      : state_(std::make_shared<State>(reply, context)) {}

  JSCContext* context() const { return state_->context.get(); }
  JsObject object() const { return JsObject(context()); }

  void send(const JsObject& value) const {
    if (!state_->answered) {
      state_->answered = true;
      webkit_script_message_reply_return_value(state_->reply, value.get());
    }
  }
  void fail(const std::string& message) const {
    if (!state_->answered) {
      state_->answered = true;
      webkit_script_message_reply_return_error_message(state_->reply, message.c_str());
    }
  }

 private:
  struct State {
    State(WebKitScriptMessageReply* r, JSCContext* c)
        : reply(webkit_script_message_reply_ref(r)), context(retain(c)) {}
    ~State() {
      if (!answered) {
        webkit_script_message_reply_return_error_message(reply, "no answer");
      }
      webkit_script_message_reply_unref(reply);
    }
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    WebKitScriptMessageReply* reply;
    GRef<JSCContext> context;
    bool answered = false;
  };
  std::shared_ptr<State> state_;
};

}  // namespace tavorin::gtk
