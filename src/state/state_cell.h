#pragma once
// The UI thread's state lives in a cell that a handler borrows for the length of
// its work. A handler re-entered through a nested message loop (a menu, a message
// box, a dialog, a synchronous SendMessage) finds the cell busy and skips its work
// instead of touching state that an outer handler is in the middle of changing.
#include <memory>
#include <utility>

namespace brivan {

template <class State>
class StateCell {
 public:
  class Borrow {
   public:
    explicit Borrow(StateCell* cell) : cell_(cell) {}
    Borrow(Borrow&& other) noexcept : cell_(std::exchange(other.cell_, nullptr)) {}
    Borrow(const Borrow&) = delete;
    Borrow& operator=(const Borrow&) = delete;
    Borrow& operator=(Borrow&&) = delete;
    ~Borrow() {
      if (cell_) cell_->busy_ = false;
    }
    explicit operator bool() const { return cell_ != nullptr; }
    State& operator*() const { return *cell_->state_; }
    State* operator->() const { return cell_->state_.get(); }

   private:
    StateCell* cell_;
  };

  // Replaces the state; an earlier one is dropped.
  void put(std::unique_ptr<State> state) { state_ = std::move(state); }

  // Exclusive access, or an empty borrow when the cell is empty or already taken.
  Borrow try_borrow() {
    if (!state_ || busy_) return Borrow(nullptr);
    busy_ = true;
    return Borrow(this);
  }

 private:
  std::unique_ptr<State> state_;
  bool busy_ = false;
};

}  // namespace brivan
