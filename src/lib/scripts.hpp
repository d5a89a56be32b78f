// Page scripts placed into every load before the page's own scripts. The sources live next to
// this header (scripts/*.js) and are embedded by the build.
#pragma once

#include <string_view>

namespace tavorin::scripts {

extern const std::string_view bridge;  // scripts/bridge.js: window.__TAVORIN_INTERNALS__
extern const std::string_view global;  // scripts/global.js: window.__TAVORIN__
extern const std::string_view opener;  // scripts/opener.js: outside-link clicks

}  // namespace tavorin::scripts
