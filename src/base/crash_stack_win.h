#pragma once
// Room kept on a thread's stack for the crash handler: a thread that overflows
// its stack faults with none left, and the handler runs on that thread.
namespace brivan {

// At the start of every thread of Brivan's.
void keep_stack_for_crashes();

}  // namespace brivan
