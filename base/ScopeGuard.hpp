// Scopes that undo what they did.
//
// ScopeExit runs a clean-up when the scope it stands in is left, unless it
// was dismissed first: a step that succeeds dismisses the guard that would
// have undone it, and every early return unwinds the steps before it
// without repeating their clean-up by hand.
//
// Scoped<T> holds an object of the construction protocol (an Init that can
// fail, a Done that is safe on a half-built object and safe twice) and
// calls its Done when the scope is left. Release() hands the object on
// without it. The protocol itself is unchanged: Init is still called by the
// owner and tested.
#pragma once

#include <utility>

template <class F>
class ScopeExit {
 public:
  explicit ScopeExit(F f) noexcept : f_(std::move(f)) {}
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;
  ~ScopeExit() {
    if (armed_) f_();
  }

  // The clean-up is not run after all.
  void Dismiss() noexcept { armed_ = false; }

 private:
  F f_;
  bool armed_ = true;
};

template <class T>
class Scoped {
 public:
  Scoped() noexcept = default;
  Scoped(const Scoped&) = delete;
  Scoped& operator=(const Scoped&) = delete;
  ~Scoped() {
    if (held_) object_.Done();
  }

  T& operator*() noexcept { return object_; }
  T* operator->() noexcept { return &object_; }
  T* Get() noexcept { return &object_; }

  // The object's Done is no longer called by this scope: its owner now
  // takes care of it.
  T& Release() noexcept {
    held_ = false;
    return object_;
  }

 private:
  T object_;
  bool held_ = true;
};
