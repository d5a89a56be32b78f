// Tavorin desktop shell. Takes no arguments.
#include <iostream>

#include "lib/startup.hpp"
#include "platform/backend.hpp"

int main() {
  // The backend (GTK/WebKitGTK here) comes from whichever platform folder the build links.
  const auto platform = tavorin::make_platform();
  const tavorin::StartupOptions options{.run_on_thread = &tavorin::run_on_thread};
  return tavorin::start(*platform, std::cerr, options);
}
