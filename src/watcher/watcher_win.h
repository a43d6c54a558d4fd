#pragma once
// The watcher thread: every 2.5 s it reads the conversation list of each watched
// Zalo window through UI Automation and hands new messages to the UI thread.
#include <windows.h>

#include "watcher/detection.h"

namespace brivan {

// The record shared by the watcher and the UI thread, for the whole process.
WatcherShared& watcher_shared();

// Starts the thread once; it is never joined and ends with the process.
void start_watcher(HWND main_window);

}  // namespace brivan
