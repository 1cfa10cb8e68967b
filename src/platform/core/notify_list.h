// The list of notification handlers a platform component keeps (the display, the sound
// component): bound pairs of receiver object and callback, told of the component's changes
// of state by a kind number. Handlers may add or remove handlers, themselves included, while
// they are being told: a send works on a snapshot and skips handlers removed meanwhile.
#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace tarvel {

// Identifies a bound method so that one receiver may register two different methods and
// remove exactly the one it means. Callbacks that are not methods carry a zero key.
using TMethodKey = std::array<unsigned char, 2 * sizeof(void*)>;

template <class M>
TMethodKey MakeMethodKey(M method) {
  static_assert(sizeof(M) <= sizeof(TMethodKey), "method pointers this wide are not supported");
  TMethodKey key{};
  std::memcpy(key.data(), &method, sizeof(M));
  return key;
}

template <class Sender, class Kind>
struct TNotifyHandler {
  const void* Object = nullptr;                    // not owned: the receiver, its identity
  std::function<void(Sender* sender, Kind kind)> Callback;
  TMethodKey Method{};

  bool SameAs(const TNotifyHandler& other) const {
    return Object == other.Object && Method == other.Method;
  }
};

template <class Sender, class Kind>
class TNotifyList {
 public:
  using Handler = TNotifyHandler<Sender, Kind>;

  // False (nothing added) when the same handler is registered already.
  bool Add(const Handler& handler) {
    if (Find(handler)) return false;
    entries_.push_back(std::make_shared<Entry>(Entry{handler, true}));
    return true;
  }

  // False when the handler was not registered.
  bool Remove(const Handler& handler) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if ((*it)->alive && (*it)->handler.SameAs(handler)) {
        (*it)->alive = false;
        entries_.erase(it);
        return true;
      }
    }
    return false;
  }

  bool Contains(const Handler& handler) const { return Find(handler) != nullptr; }
  int Count() const { return static_cast<int>(entries_.size()); }
  void Clear() {
    for (auto& entry : entries_) entry->alive = false;
    entries_.clear();
  }

  // Tells every handler registered when the send starts and still registered when its turn
  // comes, in order of registration.
  void Send(Sender* sender, Kind kind) {
    std::vector<std::shared_ptr<Entry>> snapshot = entries_;
    for (const auto& entry : snapshot) {
      if (entry->alive && entry->handler.Callback) entry->handler.Callback(sender, kind);
    }
  }

  // Tells one registered handler; false (and nothing sent) when it is no longer registered,
  // so a replay of several kinds stops as soon as the receiver has gone.
  bool SendTo(const Handler& handler, Sender* sender, Kind kind) {
    std::shared_ptr<Entry> entry = FindShared(handler);
    if (!entry) return false;
    if (entry->handler.Callback) entry->handler.Callback(sender, kind);
    return true;
  }

 private:
  struct Entry {
    Handler handler;
    bool alive;
  };

  const Entry* Find(const Handler& handler) const {
    for (const auto& entry : entries_) {
      if (entry->alive && entry->handler.SameAs(handler)) return entry.get();
    }
    return nullptr;
  }
  std::shared_ptr<Entry> FindShared(const Handler& handler) const {
    for (const auto& entry : entries_) {
      if (entry->alive && entry->handler.SameAs(handler)) return entry;
    }
    return nullptr;
  }

  std::vector<std::shared_ptr<Entry>> entries_;  // shared with running sends
};

}  // namespace tarvel
