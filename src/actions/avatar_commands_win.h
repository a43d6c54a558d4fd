#pragma once
// The account menu's picture commands. Both run on the UI thread without the
// state held: the file dialog and the message boxes run their own loops.
#include <string>

namespace brivan {

// Asks for a picture and imports it; an error is logged and shown, and leaves
// the previous picture as it was.
void change_avatar(const std::string& id);

// Deletes the picture; the sidebar shows the initials again.
void reset_avatar(const std::string& id);

}  // namespace brivan
