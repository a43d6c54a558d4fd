#pragma once
// Work that runs later on the UI thread, from its message loop: the one way the
// program does so. What must not run inside the handler that asks for it is
// posted here: a command that opens a menu, a dialog or a message box (each
// runs a loop of its own), quitting, a focus move that waits for Zalo's thread,
// events whose readers ask for the state the handler holds, the answers to the
// probes of Zalo's windows.
//
// The tasks run from a message-only window of the UI thread: messages posted
// to a window (unlike those posted to a thread) are also delivered while a
// menu, a dialog or a move of the main window runs its own loop.
#include <functional>

namespace brivan {

// Makes the window the tasks run from. UI thread; once is enough, again does nothing.
void start_ui_tasks();

// Queues the task to run on the UI thread, after those posted before it. Any
// thread, once start_ui_tasks has run (the first post from the UI thread runs it).
void post_ui_task(std::function<void()> task);

// Runs the tasks queued, and those they post meanwhile. The window does this;
// a test that runs no message loop may too.
void run_ui_tasks();

}  // namespace brivan
