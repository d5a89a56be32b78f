#include "platform/backend.hpp"

#include "platform/windows/shell.hpp"

namespace tavorin {

std::unique_ptr<Platform> make_platform() {
  return std::make_unique<windows::Shell>();
}

}  // namespace tavorin
