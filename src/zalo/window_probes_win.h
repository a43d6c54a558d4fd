#pragma once
// Probes (WM_NULL) of the threads of Zalo windows, to learn without waiting
// whether each still takes its messages. Under Wine every message to another
// process's window is a round trip to the server: probing ten windows each tick
// cost the UI thread more than half a millisecond. A thread of our own, the
// probing thread, sends them, and each answer comes back to the UI thread as a
// task of its message loop.
#include <windows.h>

#include <functional>

namespace brivan {

// Called on the UI thread, from its message loop, with the window that answered.
using ProbeAnswer = std::function<void(HWND window)>;

// Queues a probe of the window; it is sent with the others by send_probes. UI
// thread only.
void queue_probe(HWND window, ProbeAnswer on_answer);
// Whether the window's thread takes a message right now; waits 20 ms at most.
// An answer that came through the queue may be some milliseconds old, enough for
// a Chromium thread to have turned busy again.
bool answers_now(HWND window);

// Has the queued probes sent, waking the probing thread once (started with the
// first probe, so a Brivan without a Zalo has no such thread).
void send_probes();

}  // namespace brivan
