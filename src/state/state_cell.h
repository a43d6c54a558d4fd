#pragma once
// The UI thread's state lives in a cell that a handler borrows for the length of
// its work. A handler re-entered through a nested message loop (a menu, a message
// box, a dialog, a synchronous SendMessage) finds the cell busy: it must not touch
// state that an outer handler is in the middle of changing. Work that cannot wait
// for the next message of its kind is handed to `run_or_later` instead, and runs
// as soon as the outer handler lets the state go: busy means later, never dropped.
#include <deque>
#include <functional>
#include <memory>
#include <utility>

namespace brivan {

template <class State>
class StateCell {
 public:
  using Work = std::function<void(State&)>;

  class Borrow {
   public:
    explicit Borrow(StateCell* cell) : cell_(cell) {}
    Borrow(Borrow&& other) noexcept : cell_(std::exchange(other.cell_, nullptr)) {}
    Borrow(const Borrow&) = delete;
    Borrow& operator=(const Borrow&) = delete;
    Borrow& operator=(Borrow&&) = delete;
    ~Borrow() {
      if (cell_) cell_->release();
    }
    explicit operator bool() const { return cell_ != nullptr; }
    State& operator*() const { return *cell_->state_; }
    State* operator->() const { return cell_->state_.get(); }

   private:
    StateCell* cell_;
  };

  // Replaces the state; an earlier one is dropped, with any work still waiting for it.
  void put(std::unique_ptr<State> state) {
    state_ = std::move(state);
    later_.clear();
  }

  // Whether a handler holds the state now.
  bool busy() const { return busy_; }

  // Exclusive access, or an empty borrow when the cell is empty or already taken.
  Borrow try_borrow() {
    if (!state_ || busy_) return Borrow(nullptr);
    busy_ = true;
    return Borrow(this);
  }

  // Runs the work with the state now or, while a handler holds it, right after
  // that handler lets it go, in the order it was asked for. Without a state
  // there is nothing to work on and the work is dropped.
  void run_or_later(Work work) {
    if (!state_) return;
    if (busy_) {
      later_.push_back(std::move(work));
      return;
    }
    auto borrowed = try_borrow();
    work(*borrowed);
  }

 private:
  // The cell stays taken while the waiting work runs, so that work asked for
  // meanwhile joins the queue instead of cutting in.
  void release() {
    while (!later_.empty() && state_) {
      Work work = std::move(later_.front());
      later_.pop_front();
      work(*state_);
    }
    busy_ = false;
  }

  std::unique_ptr<State> state_;
  bool busy_ = false;
  std::deque<Work> later_;
};

}  // namespace brivan
