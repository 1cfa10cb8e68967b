// The list of notification handlers a platform component keeps (the display, the sound
// component): bound pairs of receiver object and callback, told of the component's changes
// of state by a kind number. Handlers may add or remove handlers, themselves included, while
// they are being told: a send works on a snapshot and skips handlers removed meanwhile.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <type_traits>
#include <unordered_map>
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
    const Key key = KeyOf(handler);
    if (index_.count(key) != 0) return false;
    const uint64_t turn = next_turn_++;
    order_.emplace(turn, std::make_shared<Entry>(Entry{handler, true}));
    index_.emplace(key, turn);
    return true;
  }

  // False when the handler was not registered.
  bool Remove(const Handler& handler) {
    auto found = index_.find(KeyOf(handler));
    if (found == index_.end()) return false;
    auto entry = order_.find(found->second);
    entry->second->alive = false;
    order_.erase(entry);
    index_.erase(found);
    return true;
  }

  bool Contains(const Handler& handler) const { return index_.count(KeyOf(handler)) != 0; }
  int Count() const { return static_cast<int>(order_.size()); }
  void Clear() {
    for (auto& [turn, entry] : order_) entry->alive = false;
    order_.clear();
    index_.clear();
  }

  // Tells every handler registered when the send starts and still registered when its turn
  // comes, in order of registration.
  void Send(Sender* sender, Kind kind) {
    std::vector<std::shared_ptr<Entry>> snapshot;
    snapshot.reserve(order_.size());
    for (const auto& [turn, entry] : order_) snapshot.push_back(entry);
    for (const auto& entry : snapshot) {
      if (entry->alive && entry->handler.Callback) entry->handler.Callback(sender, kind);
    }
  }

  // Tells one registered handler; false (and nothing sent) when it is no longer registered,
  // so a replay of several kinds stops as soon as the receiver has gone.
  bool SendTo(const Handler& handler, Sender* sender, Kind kind) {
    auto found = index_.find(KeyOf(handler));
    if (found == index_.end()) return false;
    std::shared_ptr<Entry> entry = order_.at(found->second);
    if (entry->handler.Callback) entry->handler.Callback(sender, kind);
    return true;
  }

 private:
  struct Entry {
    Handler handler;
    bool alive;
  };
  // What tells handlers apart (Handler::SameAs): the receiver and the method.
  struct Key {
    const void* object;
    TMethodKey method;
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct KeyHash {
    size_t operator()(const Key& key) const {
      size_t h = std::hash<const void*>()(key.object);
      for (unsigned char byte : key.method) h = h * 131 + byte;
      return h;
    }
  };
  static Key KeyOf(const Handler& handler) { return Key{handler.Object, handler.Method}; }

  // Registration and removal look a handler up by its key, so that many receivers (every
  // cached surface of a layout) register and leave without a search through the list.
  std::map<uint64_t, std::shared_ptr<Entry>> order_;  // by turn of registration; shared with running sends
  std::unordered_map<Key, uint64_t, KeyHash> index_;  // the turn of each registered handler
  uint64_t next_turn_ = 0;
};

}  // namespace tarvel
