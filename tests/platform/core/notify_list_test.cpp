// The list of notification handlers: one entry per receiver and method, told in order of
// registration, with handlers that come and go while a send runs; many receivers register
// and leave in any order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/notify_list.h"

namespace tarvel {
namespace {

struct Sender {};
using List = TNotifyList<Sender, int>;

// The log is held by pointer, so several receivers can write into one vector and the order across
// them can be read from it. It must outlive every send.
struct Receiver {
  std::vector<std::string>* log;
  std::string name;
  void Told(Sender*, int kind) { log->push_back(name + ":" + std::to_string(kind)); }
  void Other(Sender*, int) { log->push_back(name + ":other"); }
};

// Object and method key identify the handler. Two calls with the same pair build separate
// callbacks, yet the list treats them as the same entry, which is why a fresh Bind can be passed
// to Remove. The callback holds the receiver by reference, so the receiver must stay at its
// address while registered.
template <class M>
List::Handler Bind(Receiver& r, M method) {
  List::Handler h;
  h.Object = &r;
  h.Method = MakeMethodKey(method);
  h.Callback = [&r, method](Sender* s, int kind) { (r.*method)(s, kind); };
  return h;
}

TEST(NotifyList, OneEntryPerReceiverAndMethodToldInOrder) {
  std::vector<std::string> log;
  Receiver a{&log, "a"}, b{&log, "b"};
  List list;
  EXPECT_TRUE(list.Add(Bind(a, &Receiver::Told)));
  EXPECT_TRUE(list.Add(Bind(b, &Receiver::Told)));
  // A refused duplicate leaves the first entry in its place: "a" is still told before "b" and the
  // count stops at 3.
  EXPECT_FALSE(list.Add(Bind(a, &Receiver::Told)));
  EXPECT_TRUE(list.Add(Bind(a, &Receiver::Other)));
  EXPECT_EQ(list.Count(), 3);
  Sender s;
  list.Send(&s, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1", "a:other"}));
  // Removed and added again, a handler is told last.
  EXPECT_TRUE(list.Remove(Bind(a, &Receiver::Told)));
  EXPECT_FALSE(list.Remove(Bind(a, &Receiver::Told)));
  EXPECT_TRUE(list.Add(Bind(a, &Receiver::Told)));
  log.clear();
  list.Send(&s, 2);
  EXPECT_EQ(log, (std::vector<std::string>{"b:2", "a:other", "a:2"}));
  // This receiver is registered, but not with this method, so there is no entry to tell.
  EXPECT_FALSE(list.SendTo(Bind(b, &Receiver::Other), &s, 3));
  EXPECT_TRUE(list.SendTo(Bind(b, &Receiver::Told), &s, 3));
  EXPECT_EQ(log.back(), "b:3");
}

TEST(NotifyList, AHandlerRemovedDuringASendIsNotToldAfterwards) {
  std::vector<std::string> log;
  Receiver a{&log, "a"}, b{&log, "b"};
  List list;
  List::Handler first = Bind(a, &Receiver::Told);
  // Only the callback is swapped. Object and method key stay those of a's Told, so Contains can
  // still look the handler up by them.
  first.Callback = [&](Sender*, int) {
    log.push_back("a");
    list.Remove(Bind(b, &Receiver::Told));
  };
  list.Add(first);
  list.Add(Bind(b, &Receiver::Told));
  Sender s;
  list.Send(&s, 1);
  EXPECT_EQ(log, std::vector<std::string>{"a"});
  EXPECT_EQ(list.Count(), 1);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_FALSE(list.Contains(first));
}

TEST(NotifyList, ManyReceiversLeaveInAnyOrder) {
  std::vector<std::string> log;
  std::vector<Receiver> receivers;
  // All receivers are in place before the first Bind, since a growing vector would move them and
  // leave the handlers with dangling references.
  for (int i = 0; i < 2000; ++i) receivers.push_back(Receiver{&log, std::to_string(i)});
  List list;
  for (Receiver& r : receivers) list.Add(Bind(r, &Receiver::Told));
  // Every other one leaves, from the back.
  for (int i = 1999; i >= 0; i -= 2) EXPECT_TRUE(list.Remove(Bind(receivers[static_cast<size_t>(i)], &Receiver::Told)));
  // The odd indices 1999, 1997 ... 1 have left, so 0, 2 ... 1998 remain in their old order.
  EXPECT_EQ(list.Count(), 1000);
  Sender s;
  list.Send(&s, 0);
  ASSERT_EQ(log.size(), 1000u);
  EXPECT_EQ(log.front(), "0:0");
  EXPECT_EQ(log[1], "2:0");
  EXPECT_EQ(log.back(), "1998:0");
}

}  // namespace
}  // namespace tarvel
