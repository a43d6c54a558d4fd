#pragma once
// What the benchmarks read of another process's memory and processor time.
// Under Wine the Linux process is read (RssAnon for the private bytes, VmRSS for
// the working set, utime and stime for the time), as Wine reports little of
// other processes; on Windows, its counters.
#include <windows.h>

#include <string>

namespace brivan::test {

struct Memory {
  double private_mb = 0;
  double working_set_mb = 0;
};

Memory memory_of(const std::string& exe_name, HANDLE process);

// The private megabytes of every process that runs `exe_name`, together.
double private_mb_of_all(const std::string& exe_name);
// The processor time so far of every process that runs `exe_name`, together, in milliseconds.
double cpu_ms_of_all(const std::string& exe_name);

}  // namespace brivan::test
