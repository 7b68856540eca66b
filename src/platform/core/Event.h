#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace rl {

using SubscriptionId = std::uint64_t;

/// A multicast event: handlers run synchronously, in subscription order, inside Raise. A handler
/// may subscribe or unsubscribe during a raise: handlers added then first run on the next raise,
/// and handlers removed then are not called again, not even later in the same raise.
template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  SubscriptionId Subscribe(Handler handler) {
    const SubscriptionId id = nextId_++;
    handlers_.push_back(Entry{id, std::move(handler)});
    return id;
  }

  void Unsubscribe(SubscriptionId id) {
    for (std::size_t i = 0; i < handlers_.size(); ++i) {
      if (handlers_[i].id == id) {
        if (raising_ > 0) {
          handlers_[i].id = 0;  // erased once no raise is walking the list
          dirty_ = true;
        } else {
          handlers_.erase(handlers_.begin() + static_cast<std::ptrdiff_t>(i));
        }
        return;
      }
    }
  }

  void Raise(Args... args) {
    ++raising_;
    const std::size_t count = handlers_.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (handlers_[i].id == 0) continue;
      Handler handler = handlers_[i].handler;  // the entry may move if a handler subscribes
      handler(args...);
    }
    if (--raising_ == 0 && dirty_) {
      std::erase_if(handlers_, [](const Entry& e) { return e.id == 0; });
      dirty_ = false;
    }
  }

  std::size_t SubscriberCount() const {
    std::size_t n = 0;
    for (const Entry& e : handlers_) n += e.id != 0 ? 1 : 0;
    return n;
  }
  void Clear() {
    for (Entry& e : handlers_) e.id = 0;
    if (raising_ == 0)
      handlers_.clear();
    else
      dirty_ = true;
  }

 private:
  struct Entry {
    SubscriptionId id;
    Handler handler;
  };
  std::vector<Entry> handlers_;
  SubscriptionId nextId_ = 1;
  int raising_ = 0;
  bool dirty_ = false;
};

}  // namespace rl
