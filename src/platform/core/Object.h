#pragma once

#include <memory>

#include "platform/core/Assert.h"

namespace rl {

/// Base of everything a reference field can point at (scene objects and behaviours). Each object
/// owns a small shared cell holding its own address; the cell is cleared when the object is freed,
/// so a Ref never dangles: it reads as empty instead.
class Object {
 public:
  Object() : cell_(std::make_shared<Object*>(this)) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { *cell_ = nullptr; }

  const std::shared_ptr<Object*>& LifeCell() const { return cell_; }

 private:
  std::shared_ptr<Object*> cell_;
};

/// A weak reference to an Object that reads as null once the object has been freed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : cell_(object ? object->LifeCell() : nullptr) {}

  T* Get() const { return cell_ && *cell_ ? static_cast<T*>(*cell_) : nullptr; }
  /// Reading through a reference asserts that its object is there: a caller that may find it
  /// gone or unset tests the reference (or `Get()`) first.
  T* operator->() const {
    T* object = Get();
    RL_ASSERT(object != nullptr, "a reference read through while its object is unset or freed");
    return object;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return Get() != nullptr; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  std::shared_ptr<Object*> cell_;
};

}  // namespace rl
