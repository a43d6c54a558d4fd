// The meter against stand-ins in real job objects: memory they were told to hold
// and a processor they were told to keep busy.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "base/file_win.h"
#include "base/wide_win.h"
#include "harness/harness_win.h"
#include "zalo/job_meter_win.h"
#include "zalo/launch_win.h"
#include "zalo/window_search_win.h"

namespace brivan {
namespace {

using namespace std::chrono_literals;
constexpr std::uint64_t MiB = 1ull << 20;

// As the tick reads a job: its process list first.
std::optional<JobSample> read(HANDLE job) { return sample_job(job, job_process_ids(job)); }

class JobMeter : public ::testing::Test {
 protected:
  // A stand-in in its own job, following `script`; waits until one of the job's
  // processes shows its window (each script's last command).
  JobHandle start(const std::string& name, const std::string& script) {
    const auto profile = dir.path() / to_wide(name);
    std::filesystem::create_directories(profile);
    write_file(profile / L"standin.txt", script, false);
    StartedZalo started = start_in_job(from_wide(test::standin_exe().wstring()), profile);
    EXPECT_TRUE(started.job) << started.error;
    const auto job = static_cast<HANDLE>(started.job.get());
    EXPECT_TRUE(test::wait_until([&] {
      for (const auto pid : job_process_ids(job)) {
        if (test::find_process_window(pid, L"Chrome_WidgetWin_1")) return true;
      }
      return false;
    }));
    return std::move(started.job);
  }
  test::TempDir dir;
};

// Tolerance: within 16 MB of the held memory plus what a plain stand-in commits
// on its own (about 5 MB under Wine) for each process of the job. Wine 8 lists a
// process that joined the job by being started from it with id 0, so there only
// the first process can be read.
TEST_F(JobMeter, MemoryIsTheHeldAmountOverAPlainStandInForEachProcessInTheJob) {
  const JobHandle plain = start("plain", "window Zalo\n");
  const JobHandle holding = start("holding", "hold 300\nspawnidle\nwindow Zalo\n");
  const auto job = static_cast<HANDLE>(holding.get());
  ASSERT_TRUE(test::wait_until([&] { return job_process_ids(job).size() == 2; }));
  std::this_thread::sleep_for(500ms);  // the idle process settles
  const auto base = read(static_cast<HANDLE>(plain.get()));
  const auto held = read(job);
  ASSERT_TRUE(base && held);
  EXPECT_GT(base->memory_bytes, 1 * MiB);
  const auto pids = job_process_ids(job);
  const auto readable =
      static_cast<std::uint64_t>(std::count_if(pids.begin(), pids.end(), [](auto p) { return p != 0; }));
  const auto expected = 300 * MiB + readable * base->memory_bytes;
  EXPECT_NEAR(static_cast<double>(held->memory_bytes), static_cast<double>(expected), 16.0 * MiB)
      << held->memory_bytes / MiB << " MB, plain " << base->memory_bytes / MiB << " MB";
  EXPECT_FALSE(sample_job(nullptr, {}));
}

// One busy thread is one processor's worth of the machine, within 10 points.
TEST_F(JobMeter, ProcessorShareOfAStandInThatBurnsOneProcessor) {
  const JobHandle burning = start("burning", "window Zalo\nburn\n");
  const auto job = static_cast<HANDLE>(burning.get());
  const auto pids = job_process_ids(job);
  ASSERT_EQ(pids.size(), 1u);
  // An oracle that does not go through the job: the process's own times.
  const auto process_time = [&] {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pids[0]);
    FILETIME created, exited, kernel, user;
    GetProcessTimes(process, &created, &exited, &kernel, &user);
    CloseHandle(process);
    return (ULONGLONG(user.dwHighDateTime) << 32 | user.dwLowDateTime) +
           (ULONGLONG(kernel.dwHighDateTime) << 32 | kernel.dwLowDateTime);
  };
  // A system that reports no processor time for other processes (Wine 8 does
  // not) shows it within a fifth of a second of burning: the test ends there.
  const auto probed = process_time();
  std::this_thread::sleep_for(200ms);
  if (process_time() - probed < 500'000) {
    GTEST_SKIP() << "this system reports no processor time for other processes";
  }
  Meter meter;
  const unsigned processors = processor_count();
  record_sample(meter, *read(job), std::chrono::steady_clock::now(), processors);
  std::this_thread::sleep_for(2s);
  record_sample(meter, *read(job), std::chrono::steady_clock::now(), processors);
  EXPECT_NEAR(*meter.cpu_percent, 100.0 / processors, 10.0) << processors << " processors";
}

}  // namespace
}  // namespace brivan
