// The hand-over of a second start without a session bus, over a local socket (the wording and
// decisions are lib/hand_over). It replaces a raise signal: the web engine's garbage collector
// suspends threads with SIGUSR1, so a handler of ours on it left the collector waiting for ever
// and froze the window. No signal is involved here: the owner serves the socket from the main
// loop with asynchronous reads and writes only, and the second start, a short-lived process,
// waits for its answer with a time limit.
#pragma once

#include <gio/gio.h>

#include <functional>
#include <memory>
#include <string>

#include "lib/hand_over.hpp"
#include "platform/gtk/gobject_ref.hpp"

namespace tavorin::gtk {

class HandOverServer {
 public:
  // `has_window` tells whether there is a window to bring forward, `raise` brings it.
  HandOverServer(hand_over::Address address, std::function<bool()> has_window,
                 std::function<void()> raise);
  ~HandOverServer();
  HandOverServer(const HandOverServer&) = delete;
  HandOverServer& operator=(const HandOverServer&) = delete;

  // Starts listening; empty when it does, else why not.
  std::string start();

  struct Shared;

 private:
  static gboolean on_incoming(GSocketService* service, GSocketConnection* connection,
                              GObject* source, gpointer self);

  hand_over::Address address_;
  std::shared_ptr<Shared> shared_;
  GRef<GSocketService> service_;
  bool bound_file_ = false;
};

// The second start's side: asks the owner at `address` to bring its window forward.
hand_over::Outcome ask_owner_to_raise(const hand_over::Address& address);

}  // namespace tavorin::gtk
