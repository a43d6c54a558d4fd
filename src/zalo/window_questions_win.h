#pragma once
// Questions (WM_NULL) to the threads of Zalo windows, to learn without waiting
// whether each still takes its messages. Under Wine every message to another
// process's window is a round trip to the server: asking ten windows each tick
// cost the UI thread more than half a millisecond. A thread of our own sends
// them, and each answer comes back to the UI thread through its message loop.
#include <windows.h>

namespace brivan {

// Called on the UI thread, from its message loop, with the window that answered.
using AnswerHandler = void (*)(HWND window);

// Queues a question to the window; it is sent with the others by
// send_questions. UI thread only.
void queue_question(HWND window, AnswerHandler on_answer);
// Has the queued questions sent, waking the asking thread once (started with the
// first question, so a Brivan without a Zalo has no such thread).
void send_questions();

}  // namespace brivan
