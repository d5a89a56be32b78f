// Tavorin desktop shell. Takes no arguments.
#include <iostream>

#include "lib/startup.hpp"
#include "platform/backend.hpp"

int main() {
  // The backend (GTK/WebKitGTK here) comes from whichever platform folder the build links.
  return tavorin::start(*tavorin::make_platform(), std::cerr);
}
