// The hash collection: the hash of names, the chains, stored positions and lookups.
#include "lists/hash_collection.h"

#include <gtest/gtest.h>

#include <set>

namespace tarvel::test {
namespace {

// Checks a collection that finds items by name through 256 hash chains, which run through the
// items themselves, while each item also stores its own index. Add creates an item under the empty
// name and then names it, which moves it to the chain of its new hash. ExpectInvariants walks all
// chains and indexes and compares the two views; the tests for renaming, deleting and moving call
// it at the end, because a lookup can succeed although another link is broken. Among equal names
// the item linked last is at the front and is the one found.
class HashCollectionTest : public ::testing::Test {
 protected:
  THashCollectionItem* Add(const std::string& name) {
    // The cast holds because collection_ is built with THashCollectionItem as its item class.
    auto* item = static_cast<THashCollectionItem*>(collection_.Add());
    item->SetName(name);
    return item;
  }
  // Every item sits in exactly the chain of its name's hash; stored positions equal the
  // indexes; heads have no previous item.
  void ExpectInvariants() {
    std::set<const THashCollectionItem*> seen;
    for (int chain = 0; chain < 256; ++chain) {
      const THashCollectionItem* head = collection_.ChainHead(chain);
      if (head != nullptr) {
        EXPECT_EQ(head->PrevInChain(), nullptr);
      }
      for (const THashCollectionItem* item = head; item != nullptr; item = item->NextInChain()) {
        EXPECT_EQ(NameHash(item->Name()), chain);
        EXPECT_EQ(item->ChainNumber(), chain);
        EXPECT_TRUE(seen.insert(item).second) << "an item in two chains";
        if (item->NextInChain() != nullptr) {
          EXPECT_EQ(item->NextInChain()->PrevInChain(), item);
        }
      }
    }
    // No item was seen twice, so equal counts mean that none is missing from the chains.
    EXPECT_EQ(seen.size(), static_cast<size_t>(collection_.Count()));
    for (int i = 0; i < collection_.Count(); ++i) {
      EXPECT_EQ(static_cast<THashCollectionItem*>(collection_.Items(i))->StoredPosition(), i);
    }
  }

  THashCollection collection_{ItemClassOf<THashCollectionItem>()};
};

TEST(NameHashTest, Examples) {
  // "a" and "Z" share the value 16, so a lookup has to compare names within a chain and cannot
  // rely on the hash alone.
  const std::vector<std::pair<std::string, int>> cases = {
      {"", 0}, {"a", 16}, {"Z", 16}, {"ab", 226}, {"Ab", 226}, {"abc", 243}, {"PLY_INGAME", 125}, {"ply_ingame", 125},
  };
  for (const auto& [name, hash] : cases) EXPECT_EQ(NameHash(name), hash) << name;
  // Letters with diacritics fold by the Windows-1250 table: \xC8 is capital C with caron.
  EXPECT_EQ(NameHash("\xC8x"), NameHash("\xE8x"));
}

TEST_F(HashCollectionTest, NewItemsAreLinkedUnderTheEmptyName) {
  collection_.Add();
  collection_.Add();
  // Both items are in chain 0, the hash of the empty name, and the second was put in front of the
  // first.
  EXPECT_EQ(collection_.IndexOf(""), 1);  // the one linked last
  ExpectInvariants();
}

TEST_F(HashCollectionTest, EmptyCollectionAndUnknownNames) {
  EXPECT_EQ(collection_.IndexOf("x"), -1);
  EXPECT_EQ(collection_.IndexOf(""), -1);
  Add("alpha");
  EXPECT_EQ(collection_.IndexOf("beta"), -1);
  // The beginning of a stored name is not a match.
  EXPECT_EQ(collection_.IndexOf("alph"), -1);
}

TEST_F(HashCollectionTest, NamesDifferingInCaseShareAChainLatestWins) {
  Add("Song");
  Add("SONG");
  EXPECT_EQ(collection_.IndexOf("song"), 1);
  EXPECT_EQ(collection_.IndexOf("Song"), 1);
  // The head keeps its spelling "SONG", although hash and comparison ignore case.
  EXPECT_EQ(collection_.ChainHead(NameHash("song"))->Name(), "SONG");
  ExpectInvariants();
}

TEST_F(HashCollectionTest, DuplicatesFindTheOneNamedLast) {
  THashCollectionItem* first = Add("dup");
  Add("dup");
  EXPECT_EQ(collection_.IndexOf("dup"), 1);
  // The detour is needed: setting "dup" on an item already called "dup" would leave its place in
  // the chain unchanged.
  first->SetName("other");
  first->SetName("dup");  // given its name last
  EXPECT_EQ(collection_.IndexOf("DUP"), 0);
  ExpectInvariants();
}

TEST_F(HashCollectionTest, SameTextChangesNothingOtherCaseRelinks) {
  THashCollectionItem* a = Add("Name");
  THashCollectionItem* b = Add("name");
  a->SetName("Name");  // same bytes: stays behind b
  EXPECT_EQ(collection_.ChainHead(NameHash("name")), b);
  a->SetName("NAME");  // another case: head of the same chain
  EXPECT_EQ(collection_.ChainHead(NameHash("name")), a);
  EXPECT_EQ(collection_.IndexOf("name"), 0);
  ExpectInvariants();
}

TEST_F(HashCollectionTest, DestroyingAnItemLowersTheLaterPositions) {
  for (const char* name : {"a0", "a1", "a2", "a3", "a4"}) Add(name);
  // With index 2 gone, a3 moves from 3 to 2 and a4 from 4 to 3; deleting index 0 below then brings
  // a4 to 2.
  collection_.Delete(2);
  EXPECT_EQ(collection_.IndexOf("a2"), -1);
  EXPECT_EQ(collection_.IndexOf("a0"), 0);
  EXPECT_EQ(collection_.IndexOf("a1"), 1);
  EXPECT_EQ(collection_.IndexOf("a3"), 2);
  EXPECT_EQ(collection_.IndexOf("a4"), 3);
  ExpectInvariants();
  collection_.Delete(0);
  EXPECT_EQ(collection_.IndexOf("a4"), 2);
  ExpectInvariants();
}

TEST_F(HashCollectionTest, SetIndexRenumbers) {
  for (const char* name : {"a", "b", "c", "d"}) Add(name);
  // a b c d becomes d a b c. Moving d on to index 2 afterwards gives a b d c.
  static_cast<THashCollectionItem*>(collection_.Items(3))->SetIndex(0);
  EXPECT_EQ(collection_.IndexOf("d"), 0);
  EXPECT_EQ(collection_.IndexOf("a"), 1);
  EXPECT_EQ(collection_.IndexOf("c"), 3);
  static_cast<THashCollectionItem*>(collection_.Items(0))->SetIndex(2);
  EXPECT_EQ(collection_.IndexOf("d"), 2);
  EXPECT_EQ(collection_.IndexOf("b"), 1);
  ExpectInvariants();
}

TEST_F(HashCollectionTest, AssignTakesTheNameDisplayNameFallsBack) {
  THashCollectionItem* a = Add("source");
  THashCollectionItem* b = Add("");
  // An item without a name shows its class name.
  EXPECT_EQ(b->DisplayName(), "THashCollectionItem");
  // Taking the name links b in front of a, so the lookup gives index 1 and not 0.
  b->Assign(a);
  EXPECT_EQ(b->Name(), "source");
  EXPECT_EQ(b->DisplayName(), "source");
  EXPECT_EQ(collection_.IndexOf("source"), 1);
  ExpectInvariants();
}

TEST_F(HashCollectionTest, MovingToAnotherCollectionKeepsBothConsistent) {
  THashCollection other(ItemClassOf<THashCollectionItem>());
  Add("x");
  THashCollectionItem* moved = Add("y");
  Add("z");
  // The item leaves its chain here and enters one in the other collection; z closes the gap and
  // goes from index 2 to 1.
  moved->SetCollection(&other);
  EXPECT_EQ(collection_.IndexOf("y"), -1);
  EXPECT_EQ(collection_.IndexOf("z"), 1);
  EXPECT_EQ(other.IndexOf("Y"), 0);
  ExpectInvariants();
}

TEST_F(HashCollectionTest, ManyItemsStayConsistent) {
  // 600 items in 256 chains force some chains to hold at least three, so links in the middle are
  // tested too.
  for (int i = 0; i < 600; ++i) Add("item" + std::to_string(i));
  // Going down from 599 to 4 removes 86 items and leaves 514. A deletion shifts only higher
  // indexes, so those still to come stay right.
  for (int i = 599; i >= 0; i -= 7) collection_.Delete(i);
  ExpectInvariants();
  for (int i = 0; i < collection_.Count(); ++i) {
    auto* item = static_cast<THashCollectionItem*>(collection_.Items(i));
    EXPECT_EQ(collection_.IndexOf(item->Name()), i);
  }
}

}  // namespace
}  // namespace tarvel::test
