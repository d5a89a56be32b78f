#include "platform/gtk/extension.hpp"

namespace tavorin::gtk {

std::unique_ptr<Extension> make_extension() {
  return std::make_unique<Extension>();
}

}  // namespace tavorin::gtk
