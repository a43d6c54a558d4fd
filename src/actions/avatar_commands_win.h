#pragma once
// The account menu's picture commands. Both run on the UI thread without the
// state held: the file dialog and the message boxes run their own loops.
#include <windows.h>

#include <string>
#include <vector>

namespace brivan {

// Asks for a picture and imports it on a thread of its own: decoding, turning
// and scaling a large photo takes a while, and Brivan answers meanwhile.
void change_avatar(const std::string& id);

// The import's end, on the UI thread: the new picture is shown, or the error is
// logged and shown and the previous picture stays. Takes the result `lparam` owns.
LRESULT on_avatar_imported(LPARAM lparam);

// Deletes the picture; the sidebar shows the initials again.
void reset_avatar(const std::string& id);

// The accounts' pictures at start, read on a thread of their own: their
// folders may be on a drive that is slow to answer (a network drive offline),
// and the window shows meanwhile, each picture as it comes.
void load_avatars_in_background(std::vector<std::string> ids);

}  // namespace brivan
