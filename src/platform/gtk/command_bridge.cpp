#include "platform/gtk/command_bridge.hpp"

#include <string>
#include <string_view>

#include "lib/log.hpp"

namespace tavorin::gtk {
namespace {

constexpr std::string_view kChannel = "tavorin";

}  // namespace

bool CommandBridge::attach(WebKitUserContentManager* manager) {
  const std::string channel(kChannel);
  if (!webkit_user_content_manager_register_script_message_handler_with_reply(
          manager, channel.c_str(), nullptr)) {
    return false;
  }
  const std::string detailed = "script-message-with-reply-received::" + channel;
  g_signal_connect(manager, detailed.c_str(), G_CALLBACK(on_script_message), this);
  return true;
}

gboolean CommandBridge::on_script_message(WebKitUserContentManager* /*manager*/, JSCValue* message,
                                          WebKitScriptMessageReply* reply, gpointer self) {
  auto* bridge = static_cast<CommandBridge*>(self);
  g_autoptr(JSCValue) cmd =
      jsc_value_is_object(message) ? jsc_value_object_get_property(message, "cmd") : nullptr;
  if (cmd == nullptr || !jsc_value_is_string(cmd)) {
    webkit_script_message_reply_return_error_message(reply, "malformed command");
    return TRUE;
  }
  g_autofree char* name = jsc_value_to_string(cmd);
  g_autoptr(JSCValue) args = jsc_value_object_get_property(message, "args");
  const Reply answer(reply, jsc_value_get_context(message));
  if (bridge->commands_.dispatch(bridge->config_, name, args, answer) != Dispatch::kHandled) {
    log_line(std::string("refused command ") + name);
  }
  return TRUE;
}

}  // namespace tavorin::gtk
