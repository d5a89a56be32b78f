// Tavorin desktop shell. Takes no arguments.
#include <iostream>

#include "lib/startup.hpp"
#include "platform/gtk/shell.hpp"

int main() {
  tavorin::gtk::Shell shell;
  return tavorin::start(shell, std::cerr);
}
