#include "platform/gtk/printing.hpp"

#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>

#include <optional>
#include <string>

#include "platform/gtk/command_args.hpp"
#include "platform/gtk/upright_print.hpp"

namespace tavorin::gtk {
namespace {

// What the engine does itself when it prints, so the dialog does not offer it twice over.
constexpr auto kEngineCapabilities = static_cast<GtkPrintCapabilities>(
    GTK_PRINT_CAPABILITY_PAGE_SET | GTK_PRINT_CAPABILITY_COPIES | GTK_PRINT_CAPABILITY_COLLATE |
    GTK_PRINT_CAPABILITY_REVERSE | GTK_PRINT_CAPABILITY_SCALE | GTK_PRINT_CAPABILITY_NUMBER_UP |
    GTK_PRINT_CAPABILITY_NUMBER_UP_LAYOUT);

// The page setup the page asked for, as the operation's default: the dialog opens on it.
void apply_setup(WebKitPrintOperation* operation, const PrintSetup& setup) {
  const std::string paper_name(setup.paper);
  const GtkPageOrientation orientation = setup.orientation == Orientation::kLandscape
                                             ? GTK_PAGE_ORIENTATION_LANDSCAPE
                                             : GTK_PAGE_ORIENTATION_PORTRAIT;
  g_autoptr(GtkPaperSize) paper = gtk_paper_size_new(paper_name.c_str());
  g_autoptr(GtkPageSetup) page_setup = gtk_page_setup_new();
  gtk_page_setup_set_paper_size_and_default_margins(page_setup, paper);
  gtk_page_setup_set_orientation(page_setup, orientation);
  webkit_print_operation_set_page_setup(operation, page_setup);

  // The dialog starts from the print settings: they carry the same paper and orientation.
  GtkPrintSettings* current = webkit_print_operation_get_print_settings(operation);
  g_autoptr(GtkPrintSettings) settings =
      current != nullptr ? gtk_print_settings_copy(current) : gtk_print_settings_new();
  gtk_print_settings_set_paper_size(settings, paper);
  gtk_print_settings_set_orientation(settings, orientation);
  webkit_print_operation_set_print_settings(operation, settings);
}

void release_operation(WebKitPrintOperation* operation, gpointer /*data*/) {
  g_object_unref(operation);
}

}  // namespace

void Printing::watch(WebKitWebView* view) {
  g_signal_connect(view, "print", G_CALLBACK(on_print), this);
}

gboolean Printing::on_print(WebKitWebView* view, WebKitPrintOperation* operation, gpointer self) {
  const std::optional<PrintSetup> setup = static_cast<Printing*>(self)->next_.take();
  if (setup) {
    apply_setup(operation, *setup);
  }
  run_dialog(view, operation);
  return TRUE;  // the shell has shown the dialog and, unless cancelled, started the print
}

// The toolkit's print dialog, as the engine would show it, over the page's window. The shell
// shows it itself so that the page the user chose reaches the engine upright (upright_print.hpp).
// While it is open the page waits in its print() call, as with the engine's own dialog.
void Printing::run_dialog(WebKitWebView* view, WebKitPrintOperation* operation) {
  GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view));
  GtkWindow* parent = gtk_widget_is_toplevel(top) ? GTK_WINDOW(top) : nullptr;
  GtkWidget* widget = gtk_print_unix_dialog_new(nullptr, parent);
  GtkPrintUnixDialog* dialog = GTK_PRINT_UNIX_DIALOG(widget);
  gtk_print_unix_dialog_set_manual_capabilities(dialog, kEngineCapabilities);
  gtk_print_unix_dialog_set_embed_page_setup(dialog, TRUE);
  if (GtkPrintSettings* settings = webkit_print_operation_get_print_settings(operation)) {
    gtk_print_unix_dialog_set_settings(dialog, settings);
  }
  if (GtkPageSetup* page_setup = webkit_print_operation_get_page_setup(operation)) {
    gtk_print_unix_dialog_set_page_setup(dialog, page_setup);
  }
  if (gtk_dialog_run(GTK_DIALOG(widget)) == GTK_RESPONSE_OK) {
    g_autoptr(GtkPrintSettings) settings = gtk_print_unix_dialog_get_settings(dialog);
    const GRef<GtkPageSetup> page = upright_page_setup(gtk_print_unix_dialog_get_page_setup(dialog));
    match_settings(settings, page.get());
    webkit_print_operation_set_print_settings(operation, settings);
    webkit_print_operation_set_page_setup(operation, page.get());
    // The print goes on after the page's print() returns: the operation lives until it is done.
    g_object_ref(operation);
    g_signal_connect(operation, "finished", G_CALLBACK(release_operation), nullptr);
    webkit_print_operation_print(operation);
  }
  gtk_widget_destroy(widget);
}

void Printing::print_setup(JSCValue* args, const Reply& reply) {
  const auto paper = text_arg(args, "paper");
  const auto orientation = text_arg(args, "orientation");
  const std::optional<PrintSetup> setup =
      paper && orientation ? print_setup_of(*paper, *orientation) : std::nullopt;
  if (!setup) {
    reply.fail("print_setup needs a known paper (a4) and orientation (portrait, landscape)");
    return;
  }
  next_.prepare(*setup);
  JsObject out = reply.object();
  out.boolean("ok", true);
  reply.send(out);
}

}  // namespace tavorin::gtk
