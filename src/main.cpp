// Tavorin desktop shell. Takes no arguments.
#include <iostream>

#include "lib/startup.hpp"
#include "platform/make_platform.hpp"

int main() {
  // The backend (GTK/WebKitGTK here) comes from whichever platform folder the build links.
  const auto platform = tavorin::make_platform();
  return tavorin::start(*platform, std::cerr);
}
