#include "platform/gtk/upright_print.hpp"

#include <string>

#include "lib/print_setup.hpp"

namespace tavorin::gtk {
namespace {

bool is_landscape(GtkPageOrientation orientation) {
  return orientation == GTK_PAGE_ORIENTATION_LANDSCAPE ||
         orientation == GTK_PAGE_ORIENTATION_REVERSE_LANDSCAPE;
}

}  // namespace

GRef<GtkPageSetup> upright_page_setup(GtkPageSetup* chosen) {
  if (!is_landscape(gtk_page_setup_get_orientation(chosen))) {
    return retain(chosen);
  }
  GtkPaperSize* paper = gtk_page_setup_get_paper_size(chosen);
  const PageShape page = upright_page(
      {.width = gtk_paper_size_get_width(paper, GTK_UNIT_MM),
       .height = gtk_paper_size_get_height(paper, GTK_UNIT_MM)},
      true);
  // Named after the paper, so that a printer's dialog or queue still tells which one it is.
  const std::string name = std::string(gtk_paper_size_get_name(paper)) + "_upright";
  g_autoptr(GtkPaperSize) turned = gtk_paper_size_new_custom(
      name.c_str(), gtk_paper_size_get_display_name(paper), page.width, page.height, GTK_UNIT_MM);
  // A copy keeps the margins of the page as the user saw it.
  GRef<GtkPageSetup> upright = adopt(gtk_page_setup_copy(chosen));
  gtk_page_setup_set_orientation(upright.get(), GTK_PAGE_ORIENTATION_PORTRAIT);
  gtk_page_setup_set_paper_size(upright.get(), turned);
  return upright;
}

void match_settings(GtkPrintSettings* settings, GtkPageSetup* page) {
  gtk_print_settings_set_paper_size(settings, gtk_page_setup_get_paper_size(page));
  gtk_print_settings_set_orientation(settings, gtk_page_setup_get_orientation(page));
}

}  // namespace tavorin::gtk
