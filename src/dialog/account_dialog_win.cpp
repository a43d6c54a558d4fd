#include "dialog/account_dialog_win.h"

#include <commctrl.h>
#include <windowsx.h>

#include "base/unicode.h"
#include "base/wide_win.h"
#include "dialog/account_dialog_view.h"
#include "dialog/dialog_window_win.h"
#include "draw/canvas_win.h"

namespace brivan {
namespace {

constexpr int kEditId = 100;
constexpr int kNameLimit = 40;  // UTF-16 units, enforced while typing
constexpr int kTextBuffer = 128;

// The open dialog of this thread; absent while none is open.
struct DialogState {
  HWND window = nullptr;
  HWND edit = nullptr;
  AccountDialogLayout layout;
  std::string title;
  std::uint64_t colour = 0;  // 0 to 7
  std::optional<std::string> result;
  FontSet fonts;
  unsigned dpi = 96;
  bool done = false;
};

std::string edit_text(HWND edit) {
  wchar_t buffer[kTextBuffer] = {};
  GetWindowTextW(edit, buffer, kTextBuffer);
  return from_wide(buffer);
}

// A close that comes as a sent message (a button clicked through BM_CLICK, a
// WM_CLOSE sent by another program) is handled inside GetMessage, which then goes
// on waiting for a posted message: the posted WM_NULL wakes the loop to see it.
void finish(DialogState& d) {
  d.done = true;
  PostMessageW(d.window, WM_NULL, 0, 0);
}

void accept(DialogState& d) {
  std::string name = trim_unicode(edit_text(d.edit));
  if (name.empty()) {
    MessageBeep(MB_ICONWARNING);
    SetFocus(d.edit);
    return;
  }
  d.result = std::move(name);
  finish(d);
}

void on_paint(DialogState& d) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(d.window, &ps);
  {
    GdiCanvas canvas(dc, d.fonts);
    Painter p{canvas, d.dpi};
    paint_account_dialog(p, d.layout, d.title, edit_text(d.edit), d.colour);
  }
  EndPaint(d.window, &ps);
}

void on_left_button_up(DialogState& d, int x, int y) {
  if (const auto swatch = swatch_at(d.layout, x, y)) d.colour = *swatch;
  InvalidateRect(d.window, nullptr, FALSE);
}

bool on_set_cursor(DialogState& d) {
  POINT at;
  GetCursorPos(&at);
  ScreenToClient(d.window, &at);
  if (!over_swatch(d.layout, at.x, at.y)) return false;
  SetCursor(LoadCursorW(nullptr, IDC_HAND));
  return true;
}

void on_command(DialogState& d, WPARAM wparam) {
  switch (LOWORD(wparam)) {
    case IDOK: accept(d); break;
    case IDCANCEL: finish(d); break;
    case kEditId:
      // The preview follows the name as it is typed.
      if (HIWORD(wparam) == EN_CHANGE) InvalidateRect(d.window, nullptr, FALSE);
      break;
  }
}

LRESULT CALLBACK dialog_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // Bound once the dialog's controls are made, and unbound before it is destroyed.
  auto* d = reinterpret_cast<DialogState*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!d) return DefWindowProcW(window, message, wparam, lparam);
  switch (message) {
    case WM_PAINT: on_paint(*d); return 0;
    case WM_LBUTTONUP: on_left_button_up(*d, GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)); return 0;
    case WM_SETCURSOR:
      if (LOWORD(lparam) == HTCLIENT && on_set_cursor(*d)) return TRUE;
      break;
    case WM_COMMAND: on_command(*d, wparam); return 0;
    case WM_CLOSE: finish(*d); return 0;
    case WM_CTLCOLORSTATIC:
      SetBkColor(reinterpret_cast<HDC>(wparam), RGB(255, 255, 255));
      return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

// The dialog's own loop. Enter accepts and Escape cancels wherever the focus is;
// Tab moves between the field and the two buttons. A quit message ends the
// dialog and is passed on to the program's loop.
void run_modal_loop(DialogState& d) {
  while (!d.done) {
    MSG msg;
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0 || got == -1) {
      PostQuitMessage(0);
      return;
    }
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN) {
      accept(d);
    } else if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
      d.done = true;
    } else if (!IsDialogMessageW(d.window, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
}

}  // namespace

std::optional<AccountDialogResult> account_dialog(HWND owner, const std::string& title, const std::string& name,
                                                  std::uint64_t colour, const std::string& confirm_label) {
  register_white_class(kDialogClass, dialog_proc);
  const unsigned dpi = std::max(GetDpiForWindow(owner), 96u);
  const AccountDialogLayout layout = account_dialog_layout(dpi);

  DialogState d{.window = nullptr,
                .edit = nullptr,
                .layout = layout,
                .title = title,
                .colour = colour % 8,
                .result = std::nullopt,
                .fonts = FontSet(dpi),
                .dpi = dpi,
                .done = false};
  HWND window = create_owned_window(owner, kDialogClass, to_wide(title), WS_POPUPWINDOW | WS_DLGFRAME, layout.width,
                                    layout.height, dpi);
  if (!window) return std::nullopt;
  d.window = window;
  const HFONT normal = d.fonts.get(Font::Body);
  d.edit = create_child(L"EDIT", to_wide(name), WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, layout.edit, kEditId,
                        window, normal);
  SendMessageW(d.edit, EM_SETCUEBANNER, 1, reinterpret_cast<LPARAM>(L"Ví dụ: Bán hàng 1"));
  SendMessageW(d.edit, EM_LIMITTEXT, kNameLimit, 0);
  create_child(L"BUTTON", L"Hủy", WS_TABSTOP, 0, layout.cancel, IDCANCEL, window, normal);
  create_child(L"BUTTON", to_wide(confirm_label), WS_TABSTOP | BS_DEFPUSHBUTTON, 0, layout.confirm, IDOK, window,
               normal);
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&d));

  EnableWindow(owner, FALSE);
  ShowWindow(window, SW_SHOW);
  SetFocus(d.edit);
  SendMessageW(d.edit, EM_SETSEL, 0, -1);
  run_modal_loop(d);

  EnableWindow(owner, TRUE);
  SetForegroundWindow(owner);
  SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  DestroyWindow(window);
  if (!d.result) return std::nullopt;
  return AccountDialogResult{*d.result, d.colour};
}

}  // namespace brivan
