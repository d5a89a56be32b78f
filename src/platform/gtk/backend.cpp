#include "platform/backend.hpp"

#include "platform/gtk/shell.hpp"

namespace tavorin {

std::unique_ptr<Platform> make_platform() {
  return std::make_unique<gtk::Shell>();
}

}  // namespace tavorin
