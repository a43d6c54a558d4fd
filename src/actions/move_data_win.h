#pragma once
// "Chuyển dữ liệu sang ổ khác…": the accounts' folders moved to a folder the
// user picks, with a progress window. Runs on the UI thread without the state
// held, like the other commands that open a window of their own.

namespace brivan {

void move_account_folders();

}  // namespace brivan
