#pragma once
// Everything the user can ask of Brivan, whichever button, menu entry, key, tray
// event or hot key asked for it. What each one is (its name, whether it is for
// an account, when it runs) is in the command table (state/command_table), and
// one dispatcher decides what it means. The numbers are menu item ids too; 0 is
// no command (a menu's separator, a dismissed menu, a click on nothing).
#include <cstdint>

namespace brivan {

enum class Command : std::uint32_t {
  None = 0,
  // For one account, named by its id.
  Select,           // select it and hand the keyboard to its Zalo window
  SelectInSidebar,  // the keyboard walks the sidebar: select it, the focus stays
  Open,             // select it and start its Zalo when it is not running
  Restart,
  Stop,
  Reattach,
  Rename,
  MoveUp,
  MoveDown,
  ChangePicture,
  ResetPicture,
  ToggleMuted,
  SnoozeMenu,  // the entry that opens the snooze submenu; never chosen itself
  SnoozeHour,
  SnoozeFourHours,
  SnoozeUntilMorning,
  SnoozeEnd,
  ToggleAutostart,
  OpenAccountFolder,
  ClearCache,
  RestNow,
  RestAfterMenu,  // the entry that opens the submenu of rest times; never chosen itself
  RestAfterNever,
  RestAfter15,
  RestAfter30,
  RestAfter60,
  RestAfter120,
  ToggleNeverRest,
  Delete,
  // For Brivan as a whole.
  AddAccount,
  Settings,
  ToggleSidebar,
  QuickSwitcher,
  ShowWindow,
  ShowBalloonAccount,  // a click on a balloon: the window, on the balloon's account
  Quit,
  ToggleNotify,
  ToggleHideContent,
  ToggleQuietHours,
  ToggleCloseToTray,
  ToggleStartWithWindows,
  DuplicateNotificationHint,
  Shortcuts,
  DisplayEmbedded,
  DisplayAttached,
  ChooseZaloExe,
  OpenDataFolder,
  MoveAccountFolders,
  DownloadZalo,
  CheckForUpdate,
  HomePage,
  Donate,
  Licence,
  About,
};

}  // namespace brivan
