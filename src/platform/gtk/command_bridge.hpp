// The page's command channel on WebKitGTK: the "tavorin" script message handler that
// src/lib/scripts/bridge.js posts { cmd, args } to. Each message goes through the command table,
// which checks the window's permissions; the answer is the message's reply.
#pragma once

#include <jsc/jsc.h>
#include <webkit2/webkit2.h>

#include "lib/command_table.hpp"
#include "lib/config.hpp"
#include "platform/gtk/reply.hpp"

namespace tavorin::gtk {

class CommandBridge {
 public:
  using Table = CommandTable<JSCValue*, Reply>;

  // `config` must outlive this object, which must outlive the content manager it is attached to.
  explicit CommandBridge(const Config& config) : config_(config) {}

  Table& commands() { return commands_; }

  // Registers the channel on `manager`; false when the engine refuses it.
  bool attach(WebKitUserContentManager* manager);

 private:
  static gboolean on_script_message(WebKitUserContentManager* manager, JSCValue* message,
                                    WebKitScriptMessageReply* reply, gpointer self);

  const Config& config_;
  Table commands_;
};

}  // namespace tavorin::gtk
