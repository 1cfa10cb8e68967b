// A small set of the values of an enumeration whose values are 0 to 31: the option sets of
// the music player and its play list ([moAutoInit, moAutoPlay], [poShuffle, poContinuous]).
#pragma once

#include <cstdint>
#include <initializer_list>

namespace tarvel {

template <class E>
class TOptionSet {
 public:
  TOptionSet() = default;
  TOptionSet(std::initializer_list<E> values) {
    for (E v : values) Include(v);
  }
  bool Contains(E v) const { return (bits_ & Bit(v)) != 0; }
  void Include(E v) { bits_ |= Bit(v); }
  void Exclude(E v) { bits_ &= ~Bit(v); }
  void Set(E v, bool on) { on ? Include(v) : Exclude(v); }
  bool Empty() const { return bits_ == 0; }
  friend bool operator==(const TOptionSet&, const TOptionSet&) = default;

 private:
  static uint32_t Bit(E v) { return uint32_t{1} << static_cast<unsigned>(v); }
  uint32_t bits_ = 0;
};

}  // namespace tarvel
