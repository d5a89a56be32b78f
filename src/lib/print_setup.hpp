// The paper of the page's next print. The page prints one thing, the report sheet, on A4
// landscape; the engine's print dialog does not read the sheet's `@page` rule and would start in
// portrait, so the page tells the shell just before it prints. Neutral, so that every backend
// reads the page's request the same way.
#pragma once

#include <optional>
#include <string_view>

namespace tavorin {

enum class Orientation { kPortrait, kLandscape };

struct PrintSetup {
  std::string_view paper;  // the standard (PWG) name of the paper: "iso_a4"
  std::string_view label;  // as the page names it: "a4"
  Orientation orientation;
  friend bool operator==(const PrintSetup&, const PrintSetup&) = default;
};

// The setup the page asks for with { paper, orientation } ("a4", "landscape" or "portrait");
// nullopt for a paper or an orientation the shell does not know.
std::optional<PrintSetup> print_setup_of(std::string_view paper, std::string_view orientation);

std::string_view orientation_name(Orientation orientation);

// The setup for the next print only: a print the page did not prepare keeps the engine's default.
class NextPrint {
 public:
  void prepare(PrintSetup setup) { next_ = setup; }
  // The setup of the print about to open, used up.
  std::optional<PrintSetup> take();

 private:
  std::optional<PrintSetup> next_;
};

}  // namespace tavorin
