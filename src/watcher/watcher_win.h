#pragma once
// The watcher thread: it reads the conversation list of each watched Zalo window
// through UI Automation in its turn (every 2.5 s, sooner when the UI thread has a
// reason, later after failures) and hands new messages to the UI thread.
#include <windows.h>

#include "watcher/detection.h"

namespace brivan {

// The record shared by the watcher and the UI thread, for the whole process.
WatcherShared& watcher_shared();

// Starts the thread once, when the first Zalo opens: until then there is nothing
// to read, and a waiting thread would cost memory (about 1 MB under Wine).
void start_watcher(HWND main_window);
// Asks the thread to stop and joins it, or leaves it to end with the process
// when a read holds it beyond a few seconds.
void stop_watcher();

}  // namespace brivan
