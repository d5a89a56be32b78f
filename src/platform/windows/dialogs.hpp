// The page's alert, confirm and prompt, and the start-up notice, as the application's own
// dialogs: modal over the window, titled "Tavorin", with the buttons DialogPlan names (the page's
// language; the refusing button highlighted for a choice that cannot be undone).
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "lib/dialog_words.hpp"

namespace tavorin::windows {

// The page's answer: accepted or not, and the prompt's text.
struct DialogAnswer {
  bool accepted = false;
  std::string text;
};

DialogAnswer show_dialog(HWND owner, const DialogPlan& plan, const std::string& default_text);

// One message box with an OK button, for the start-up failure.
void show_notice(const std::string& title, const std::string& text);

}  // namespace tavorin::windows
