#include "storage/storage_worker_win.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

#include "base/crash_stack_win.h"
#include "base/file_win.h"
#include "base/wide_win.h"
#include "program/app_messages_win.h"
#include "program/data_dir_win.h"
#include "program/log_win.h"

namespace brivan {
namespace {

struct MeasureTask {
  std::vector<std::string> ids;
};
struct ClearTask {
  std::string id;
};
struct CopyTask {
  MoveJournal journal;
};
struct EmptyTask {
  MoveJournal journal;
};
struct DeleteTask {
  std::string id;
  std::filesystem::path folder;
};
using Task = std::variant<MeasureTask, ClearTask, CopyTask, EmptyTask, DeleteTask>;

// The thread runs only while there is work: measurements come every half hour
// and a clean-up or a move now and then, and an idle thread costs memory (about
// 1 MB under Wine) for nothing in between.
class StorageWorker {
 public:
  void start(HWND main_window) {
    const std::lock_guard lock(mutex_);
    main_window_ = main_window;
    stopping_ = false;
    run_tasks_locked();  // what was asked for before the window was there
  }

  void stop() {
    std::unique_lock lock(mutex_);
    stopping_ = true;
    changed_.notify_all();
    if (changed_.wait_for(lock, std::chrono::seconds(3), [this] { return !running_; })) {
      lock.unlock();
      if (thread_.joinable()) thread_.join();
    } else {
      thread_.detach();
    }
  }

  void measure(const std::vector<std::string>& ids) {
    const std::lock_guard lock(mutex_);
    // One measurement waiting takes in the ids of the next.
    auto waiting = std::find_if(tasks_.begin(), tasks_.end(),
                                [](const Task& t) { return std::holds_alternative<MeasureTask>(t); });
    if (waiting == tasks_.end()) waiting = tasks_.insert(tasks_.end(), MeasureTask{});
    auto& queued = std::get<MeasureTask>(*waiting).ids;
    for (const std::string& id : ids) {
      if (std::find(queued.begin(), queued.end(), id) == queued.end()) queued.push_back(id);
    }
    run_tasks_locked();
  }

  void queue(Task task) {
    const std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
    run_tasks_locked();
  }

  std::vector<StorageResult> take_results() {
    const std::lock_guard lock(mutex_);
    std::vector<StorageResult> out(std::make_move_iterator(results_.begin()), std::make_move_iterator(results_.end()));
    results_.clear();
    return out;
  }

 private:
  // With the mutex held: a thread for the tasks, unless one is at them. A
  // thread that left its loop needs the mutex no more, so joining it here is quick.
  void run_tasks_locked() {
    if (running_ || stopping_ || !main_window_ || tasks_.empty()) return;
    if (thread_.joinable()) thread_.join();
    try {
      thread_ = std::thread([this] { run(); });
      running_ = true;
    } catch (const std::system_error&) {
      // Left queued: the next task tries again.
    }
  }

  void run() {
    keep_stack_for_crashes();
    // Lower priority for the processor and for the disk: Zalo and the user come first.
    SetThreadPriority(GetCurrentThread(), THREAD_MODE_BACKGROUND_BEGIN);
    for (;;) {
      Task task;
      {
        const std::lock_guard lock(mutex_);
        if (stopping_ || tasks_.empty()) {
          running_ = false;
          changed_.notify_all();
          return;
        }
        task = std::move(tasks_.front());
        tasks_.pop_front();
      }
      StorageResult result;
      try {
        result = std::visit([this](auto& t) { return carry_out(t); }, task);
      } catch (const std::exception& e) {
        // Whatever a folder holds, a task that fails is told of and answered,
        // and the thread goes on with the next one.
        log_line(std::string("Lỗi khi làm việc với thư mục dữ liệu: ") + e.what());
        result = std::visit([](auto& t) { return failed(t); }, task);
      }
      const std::lock_guard lock(mutex_);
      results_.push_back(std::move(result));
      PostMessageW(main_window_, WM_APP_STORAGE, 0, 0);
    }
  }

  bool stopping() {
    const std::lock_guard lock(mutex_);
    return stopping_;
  }

  StorageResult carry_out(const MeasureTask& task) {
    StorageReport report;
    WindowsFolderReader reader(profiles_dir());
    for (const std::string& id : task.ids) {
      const auto until = std::chrono::steady_clock::now() + kMeasureLimit;
      const auto keep_going = [&] {
        std::this_thread::yield();  // between folders, whoever else wants the processor
        return !stopping() && std::chrono::steady_clock::now() < until;
      };
      report.folders.push_back({id, measure_folder(reader, account_dir(id), keep_going)});
      if (stopping()) break;
    }
    report.space = free_space_at(profiles_dir());
    return report;
  }

  StorageResult carry_out(const ClearTask& task) { return CachesCleared{task.id, clear_caches(account_dir(task.id))}; }

  StorageResult carry_out(const CopyTask& task) {
    // A copy runs at the usual priority: the user watches it and nothing else runs meanwhile.
    SetThreadPriority(GetCurrentThread(), THREAD_MODE_BACKGROUND_END);
    MoveCopied copied{task.journal, copy_profiles(task.journal, move_progress())};
    SetThreadPriority(GetCurrentThread(), THREAD_MODE_BACKGROUND_BEGIN);
    return copied;
  }

  StorageResult carry_out(const EmptyTask& task) { return empty_copy_not_in_use(task.journal); }

  StorageResult carry_out(const DeleteTask& task) {
    return FolderDeleted{task.id, task.folder, remove_folder_tree(task.folder)};
  }

  // The answer of a task that failed: nothing measured, nothing freed, a copy
  // that did not happen, a copy not wholly emptied.
  static StorageResult failed(const MeasureTask&) { return StorageReport{}; }
  static StorageResult failed(const ClearTask& task) { return CachesCleared{task.id, {}}; }
  static StorageResult failed(const CopyTask& task) {
    return MoveCopied{task.journal, CopyOutcome{false, "Lỗi khi chép dữ liệu"}};
  }
  static StorageResult failed(const DeleteTask& task) { return FolderDeleted{task.id, task.folder, ERROR_GEN_FAILURE}; }
  static StorageResult failed(const EmptyTask& task) {
    return MoveFinished{std::filesystem::path(to_wide(copy_to_empty(task.journal))), 1, false, {}};
  }

  HWND main_window_ = nullptr;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Task> tasks_;
  std::deque<StorageResult> results_;
  bool stopping_ = false, running_ = false;
};

// Never destroyed: a thread left to end with the process may still use it.
StorageWorker& worker() {
  static StorageWorker& w = *new StorageWorker;
  return w;
}

}  // namespace

void start_storage_worker(HWND main_window) { worker().start(main_window); }
void stop_storage_worker() { worker().stop(); }
void measure_account_folders(const std::vector<std::string>& ids) { worker().measure(ids); }
void clear_account_caches(const std::string& id) { worker().queue(ClearTask{id}); }
void copy_account_folders(const MoveJournal& journal) { worker().queue(CopyTask{journal}); }
void empty_unused_copy(const MoveJournal& journal) { worker().queue(EmptyTask{journal}); }
void delete_account_folder(const std::string& id, const std::filesystem::path& folder) {
  worker().queue(DeleteTask{id, folder});
}
std::vector<StorageResult> take_storage_results() { return worker().take_results(); }

}  // namespace brivan
