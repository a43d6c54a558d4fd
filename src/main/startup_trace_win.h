#pragma once
// Marks of the start-up's steps on the performance counter, which every process
// on the machine reads alike: the start-up benchmark sets BRIVAN_STARTUP_TRACE to
// a file and reads them back to show where the time from its own start to the
// first paint goes. Without that variable nothing is kept or written.
namespace brivan {

// Notes that the step named `what` has just ended (a literal, kept as it is).
void startup_mark(const char* what);

// Writes the marks to the file once, as "frequency N" and then "ticks name" lines.
void write_startup_trace();

}  // namespace brivan
