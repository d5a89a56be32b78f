// The page's URI scheme on WebKitGTK: serve_page_request answers each request from the asset
// table; this hands the answer, or the refusal, to the engine.
#pragma once

#include <webkit2/webkit2.h>

#include "lib/config.hpp"

namespace tavorin::gtk {

// `config` must outlive `context`.
void register_page_scheme(WebKitWebContext* context, const Config& config);

}  // namespace tavorin::gtk
