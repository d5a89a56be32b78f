// Works around an engine behaviour: WebKitGTK 2.50 (its Skia printing) prints blank pages when
// the page setup it prints with is turned to landscape. The PDF has the landscape page size but
// nothing on it (736 bytes for the weekly report), whether the shell asked for landscape or the
// user chose it in the print dialog; the same page upright prints in full.
//
// So the engine is never handed a turned page: after the print dialog, a landscape page setup is
// replaced by the same page upright, a paper of the turned size (297 x 210 mm for A4 landscape)
// in portrait orientation, with the same margins. The dialog still shows and offers A4 landscape;
// what comes out is the same page, drawn without a turn.
//
// How to tell it can go: bypass `upright_page_setup` (hand the engine the chosen page setup as it
// is) and run tests/shell/print.test.mjs. When the landscape report prints its form, this unit
// can be removed and the engine's own print dialog used again (platform/gtk/printing.cpp).
#pragma once

#include <gtk/gtk.h>

#include "platform/gtk/gobject_ref.hpp"

namespace tavorin::gtk {

// The page setup the engine prints `chosen` with: `chosen` itself when it is upright, else a
// copy on a paper of the turned size, in portrait orientation.
GRef<GtkPageSetup> upright_page_setup(GtkPageSetup* chosen);

// `settings` made to agree with `page`: its paper and orientation.
void match_settings(GtkPrintSettings* settings, GtkPageSetup* page);

}  // namespace tavorin::gtk
