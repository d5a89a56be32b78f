#include "platform/gtk/print_dialog.hpp"

#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>

namespace tavorin::gtk {
namespace {

// What the engine does itself when it prints, as its own dialog declares it.
constexpr auto kEngineCapabilities = static_cast<GtkPrintCapabilities>(
    GTK_PRINT_CAPABILITY_PAGE_SET | GTK_PRINT_CAPABILITY_COPIES | GTK_PRINT_CAPABILITY_COLLATE |
    GTK_PRINT_CAPABILITY_REVERSE | GTK_PRINT_CAPABILITY_SCALE | GTK_PRINT_CAPABILITY_NUMBER_UP |
    GTK_PRINT_CAPABILITY_NUMBER_UP_LAYOUT);

void release_operation(WebKitPrintOperation* operation, gpointer /*data*/) {
  g_object_unref(operation);
}

}  // namespace

bool shell_print_dialog_applies() {
  return !g_file_test("/.flatpak-info", G_FILE_TEST_EXISTS) && g_getenv("SNAP") == nullptr;
}

void run_print_dialog(WebKitWebView* view, WebKitPrintOperation* operation) {
  GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view));
  GtkWindow* parent = gtk_widget_is_toplevel(top) ? GTK_WINDOW(top) : nullptr;
  GtkWidget* widget = gtk_print_unix_dialog_new(nullptr, parent);  // titled "Print"
  GtkPrintUnixDialog* dialog = GTK_PRINT_UNIX_DIALOG(widget);
  gtk_print_unix_dialog_set_manual_capabilities(dialog, kEngineCapabilities);
  // Always settings of some kind: the toolkit's file printer fails without any.
  GtkPrintSettings* current = webkit_print_operation_get_print_settings(operation);
  g_autoptr(GtkPrintSettings) initial =
      current != nullptr ? gtk_print_settings_copy(current) : gtk_print_settings_new();
  gtk_print_unix_dialog_set_settings(dialog, initial);
  if (GtkPageSetup* page_setup = webkit_print_operation_get_page_setup(operation)) {
    gtk_print_unix_dialog_set_page_setup(dialog, page_setup);
  }
  // After the page setup: the page setup tab then opens on it.
  gtk_print_unix_dialog_set_embed_page_setup(dialog, TRUE);
  // While it is open, the page waits in its print() call, as with the engine's own dialog.
  if (gtk_dialog_run(GTK_DIALOG(widget)) == GTK_RESPONSE_OK) {
    g_autoptr(GtkPrintSettings) settings = gtk_print_unix_dialog_get_settings(dialog);
    webkit_print_operation_set_print_settings(operation, settings);
    webkit_print_operation_set_page_setup(operation, gtk_print_unix_dialog_get_page_setup(dialog));
    // The print may go on after this returns: the operation lives until it has finished.
    g_object_ref(operation);
    g_signal_connect(operation, "finished", G_CALLBACK(release_operation), nullptr);
    webkit_print_operation_print(operation);
  }
  gtk_widget_destroy(widget);
}

}  // namespace tavorin::gtk
