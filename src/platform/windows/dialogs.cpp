#include "platform/windows/dialogs.hpp"

#include <commctrl.h>

#include <cstdint>
#include <vector>

#include "platform/windows/text.hpp"

namespace tavorin::windows {
namespace {

constexpr int kEntryId = 100;
constexpr int kTextId = 101;

// A dialog template built in memory: the prompt's text, its field and its two buttons. Sizes
// are in dialog units, which follow the system font and the window's DPI.
class Template {
 public:
  void header(const std::wstring& title, short items, short width, short height) {
    align(4);
    DLGTEMPLATE head{};
    head.style = DS_MODALFRAME | DS_CENTER | DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    head.cdit = items;
    head.cx = width;
    head.cy = height;
    raw(&head, sizeof head);
    word(0);  // no menu
    word(0);  // the default class
    text(title);
    word(9);  // the shell font's size
    text(L"MS Shell Dlg");
  }
  void item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD atom,
            const std::wstring& caption) {
    align(4);
    DLGITEMTEMPLATE it{};
    it.style = style | WS_CHILD | WS_VISIBLE;
    it.x = x;
    it.y = y;
    it.cx = cx;
    it.cy = cy;
    it.id = id;
    raw(&it, sizeof it);
    word(0xFFFF);
    word(atom);
    text(caption);
    word(0);  // no creation data
  }
  const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(bytes_.data()); }

 private:
  void align(std::size_t n) {
    while (bytes_.size() % n != 0) {
      bytes_.push_back(0);
    }
  }
  void raw(const void* data, std::size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + size);
  }
  void word(WORD w) { raw(&w, sizeof w); }
  void text(const std::wstring& s) { raw(s.c_str(), (s.size() + 1) * sizeof(wchar_t)); }

  std::vector<std::uint8_t> bytes_;
};

struct PromptState {
  std::wstring default_text;
  std::wstring answer;
};

INT_PTR CALLBACK prompt_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* state = reinterpret_cast<PromptState*>(GetWindowLongPtrW(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrW(dialog, DWLP_USER, lparam);
      state = reinterpret_cast<PromptState*>(lparam);
      SetDlgItemTextW(dialog, kEntryId, state->default_text.c_str());
      SetFocus(GetDlgItem(dialog, kEntryId));
      SendDlgItemMessageW(dialog, kEntryId, EM_SETSEL, 0, -1);
      return FALSE;  // focus set here
    case WM_COMMAND:
      if (LOWORD(wparam) == IDOK) {
        const HWND entry = GetDlgItem(dialog, kEntryId);
        std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(entry)) + 1, L'\0');
        text.resize(static_cast<std::size_t>(
            GetWindowTextW(entry, text.data(), static_cast<int>(text.size()))));
        state->answer = std::move(text);
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      if (LOWORD(wparam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      break;
    default:
      break;
  }
  return FALSE;
}

DialogAnswer show_prompt(HWND owner, const DialogPlan& plan, const std::string& default_text) {
  constexpr WORD kButton = 0x0080;
  constexpr WORD kEdit = 0x0081;
  constexpr WORD kStatic = 0x0082;
  Template t;
  t.header(wide(plan.title), 4, 260, 96);
  t.item(SS_LEFT, 7, 7, 246, 40, kTextId, kStatic, wide(plan.text));
  t.item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7, 52, 246, 14, kEntryId, kEdit, L"");
  t.item(BS_DEFPUSHBUTTON | WS_TABSTOP, 146, 74, 50, 15, IDOK, kButton, wide(plan.accept));
  t.item(BS_PUSHBUTTON | WS_TABSTOP, 203, 74, 50, 15, IDCANCEL, kButton,
         wide(plan.refuse.value_or("")));
  PromptState state{wide(default_text), {}};
  const INT_PTR result = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), t.get(), owner,
                                                 prompt_proc, reinterpret_cast<LPARAM>(&state));
  if (result != IDOK) {
    return {};
  }
  return {true, utf8(state.answer)};
}

}  // namespace

DialogAnswer show_dialog(HWND owner, const DialogPlan& plan, const std::string& default_text) {
  if (plan.entry) {
    return show_prompt(owner, plan, default_text);
  }
  const std::wstring title = wide(plan.title);
  const std::wstring text = wide(plan.text);
  const std::wstring accept = wide(plan.accept);
  const std::wstring refuse = wide(plan.refuse.value_or(""));
  std::vector<TASKDIALOG_BUTTON> buttons{{IDOK, accept.c_str()}};
  if (plan.refuse) {
    buttons.push_back({IDCANCEL, refuse.c_str()});
  }
  TASKDIALOGCONFIG config{};
  config.cbSize = sizeof config;
  config.hwndParent = owner;
  config.dwFlags =
      TDF_POSITION_RELATIVE_TO_WINDOW | (plan.refuse ? TDF_ALLOW_DIALOG_CANCELLATION : 0);
  config.pszWindowTitle = title.c_str();
  config.pszContent = text.c_str();
  config.cButtons = static_cast<UINT>(buttons.size());
  config.pButtons = buttons.data();
  config.nDefaultButton = plan.refuse_is_default && plan.refuse ? IDCANCEL : IDOK;
  int pressed = IDCANCEL;
  if (FAILED(TaskDialogIndirect(&config, &pressed, nullptr, nullptr))) {
    // Without common controls 6 (the manifest asks for them): a plain box in the system's words.
    const UINT type = plan.refuse ? MB_OKCANCEL : MB_OK;
    pressed = MessageBoxW(owner, text.c_str(), title.c_str(),
                          type | (config.nDefaultButton == IDCANCEL ? MB_DEFBUTTON2 : 0));
  }
  return {pressed == IDOK, {}};
}

void show_notice(const std::string& title, const std::string& text) {
  MessageBoxW(nullptr, wide(text).c_str(), wide(title).c_str(), MB_OK | MB_ICONERROR | MB_TOPMOST);
}

}  // namespace tavorin::windows
