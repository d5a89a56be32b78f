// Works around an engine behaviour: with WebKitGTK 2.50, a print the engine's own print dialog
// starts (what the web view does for window.print() when the "print" signal is not handled)
// comes out blank whenever the page is turned to landscape, whether the shell asked for landscape
// or the user chose it in that dialog: the PDF of the weekly report is one empty A4 landscape
// page of 736 bytes. Upright pages print in full. The same dialog shown by the shell, with the
// settings and page setup it returns handed to webkit_print_operation_print(), prints the
// landscape page in full (tests/shell/print.test.mjs). Which step of the engine's own path loses
// the page has not been pinned down.
//
// So the shell shows the toolkit's print dialog itself, set up as the engine sets up its own, and
// starts the engine's print with what the user chose.
//
// How to tell it can go: let Printing::on_print return FALSE without calling run_print_dialog
// (the engine then shows its own dialog) and run tests/shell/print.test.mjs. When the landscape
// reports print their forms, remove this unit.
#pragma once

#include <webkit2/webkit2.h>

namespace tavorin::gtk {

// False inside a Flatpak or Snap sandbox: there the engine prints through the desktop's print
// portal instead of the toolkit's dialog, and webkit_print_operation_print() does nothing.
bool shell_print_dialog_applies();

// Shows the print dialog for `operation` over `view`'s window, starting from the operation's
// print settings and page setup; when the user presses Print, starts the print with the ones
// chosen. Returns once the dialog is closed; the print itself may still be going on then.
void run_print_dialog(WebKitWebView* view, WebKitPrintOperation* operation);

}  // namespace tavorin::gtk
