// What a user who started the program by a double click is told when the start-up fails: a
// windowed program's error stream is seen by nobody then, so the backend also shows this once,
// unless the error stream goes somewhere (a script, a test), where the message already went.
#pragma once

#include <string>
#include <string_view>

namespace tavorin {

// "fr", "de" or "it" for a user interface language tag ("de-CH", "it", "en-US"); French for
// every other language, as the page starts in French.
std::string_view notice_language(std::string_view ui_language);

enum class StartupProblem {
  kNoWebView,  // the system's web view runtime is missing
  kOther,
};

struct StartupNotice {
  std::string title;
  std::string text;
};

// The notice in `language` ("fr", "de", "it"; others as "fr"). `error` is the failure's own
// description, shown after the explanation.
StartupNotice startup_notice(std::string_view language, StartupProblem problem,
                             std::string_view error);

}  // namespace tavorin
