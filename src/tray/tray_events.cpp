#include "tray/tray_events.h"

namespace brivan {

TrayAction tray_action(TrayInput input, bool version4) {
  switch (input) {
    case TrayInput::left_up: return version4 ? TrayAction::none : TrayAction::show;
    case TrayInput::right_up: return version4 ? TrayAction::none : TrayAction::menu;
    case TrayInput::context_menu: return version4 ? TrayAction::menu : TrayAction::none;
    // Enter may send NIN_KEYSELECT twice; showing a shown window changes nothing.
    case TrayInput::select:
    case TrayInput::key_select: return version4 ? TrayAction::show : TrayAction::none;
    case TrayInput::balloon_click: return TrayAction::show_balloon_account;
    case TrayInput::other: return TrayAction::none;
  }
  return TrayAction::none;
}

}  // namespace brivan
