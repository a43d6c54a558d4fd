/*
 * Shows the system's dialogs for picking an existing file or a folder and returns the path, or
 * nothing when the user cancels or a call fails. Both block until closed, and both keep the
 * process's current directory unchanged. The folder dialog is a COM object, so its thread must
 * have COM initialised.
 */
#include "actions/file_dialog_win.h"

#include <commdlg.h>
#include <shobjidl.h>

#include <string>

#include "base/com_ptr_win.h"
#include "base/system_library_win.h"

namespace brivan {

std::optional<std::filesystem::path> choose_existing_file(HWND owner, const wchar_t* filter, const wchar_t* title) {
  // All zeros, so the dialog opens with no file name filled in. A path that does not fit in 1024
  // characters with its terminator makes the call fail.
  std::wstring file(1024, L'\0');
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filter;
  ofn.lpstrFile = file.data();
  ofn.nMaxFile = static_cast<DWORD>(file.size());
  ofn.lpstrTitle = title;
  ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
  static const auto open = system_function<decltype(GetOpenFileNameW)>(L"comdlg32.dll", "GetOpenFileNameW");
  if (!open || !open(&ofn)) return std::nullopt;
  // Cuts the unused zeros, which would otherwise become part of the path.
  file.resize(file.find(L'\0'));
  return std::filesystem::path(file);
}

std::optional<std::filesystem::path> choose_folder(HWND owner, const wchar_t* title) {
  com_ptr<IFileOpenDialog> dialog;
  if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileOpenDialog,
                              dialog.put_void()))) {
    return std::nullopt;
  }
  FILEOPENDIALOGOPTIONS options = 0;
  dialog->GetOptions(&options);
  dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST | FOS_NOCHANGEDIR);
  dialog->SetTitle(title);
  com_ptr<IShellItem> item;
  // Cancelling comes back from Show as a failure code too.
  if (FAILED(dialog->Show(owner)) || FAILED(dialog->GetResult(item.put()))) return std::nullopt;
  wchar_t* path = nullptr;
  if (FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &path))) return std::nullopt;
  std::filesystem::path chosen(path);
  // The shell allocated this string; chosen already holds its own copy.
  CoTaskMemFree(path);
  return chosen;
}

}  // namespace brivan
