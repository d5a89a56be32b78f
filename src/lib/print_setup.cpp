#include "lib/print_setup.hpp"

#include <array>
#include <utility>

namespace tavorin {
namespace {

// Papers the page prints on, by the name it uses.
constexpr std::array<std::pair<std::string_view, std::string_view>, 1> kPapers{{
    {"a4", "iso_a4"},
}};

}  // namespace

std::optional<PrintSetup> print_setup_of(std::string_view paper, std::string_view orientation) {
  std::optional<Orientation> turned;
  if (orientation == "landscape") {
    turned = Orientation::kLandscape;
  } else if (orientation == "portrait") {
    turned = Orientation::kPortrait;
  }
  for (const auto& [label, name] : kPapers) {
    if (label == paper && turned) {
      return PrintSetup{name, label, *turned};
    }
  }
  return std::nullopt;
}

std::string_view orientation_name(Orientation orientation) {
  return orientation == Orientation::kLandscape ? "landscape" : "portrait";
}

std::optional<PrintSetup> NextPrint::take() {
  return std::exchange(next_, std::nullopt);
}

}  // namespace tavorin
