/*
 * Exercises the list, collection and string-list classes by building a small container, changing
 * it and comparing the result. Ownership is checked with a helper whose destructor bumps an int
 * held by the test, so that int must outlive the objects counting into it. A collection is given
 * an item class and creates its items itself, which is why the tests cast what Add and Insert
 * return. String-list text is compared in its joined form, where every line, the last included,
 * ends in CR LF.
 */
#include "platform/core/classes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/stream.h"

namespace tarvel {
namespace {

// Counts its own destruction.
class TCounted : public TObject {
 public:
  // Keeps the pointer, so several objects can share one counter. It is followed in the destructor
  // and must still be valid then.
  explicit TCounted(int* freed) : freed_(freed) {}
  ~TCounted() override { ++*freed_; }

 private:
  int* freed_;
};

TEST(List, IndexErrorsNameTheIndex) {
  TList list;
  int a = 0;
  list.Add(&a);
  try {
    // With one entry only index 0 is valid. FAIL is reached only if nothing is thrown.
    list.Items(1);
    FAIL();
  } catch (const EListError& e) {
    EXPECT_STREQ(e.what(), "List index out of bounds (1)");
  }
  EXPECT_THROW(list.Delete(-1), EListError);
  // Insert takes 0 to Count: with one entry, 2 is refused, while 1 in the next call appends.
  EXPECT_THROW(list.Insert(2, &a), EListError);
  list.Insert(1, nullptr);  // at the end is allowed
  EXPECT_EQ(list.Count(), 2);
  // Pack drops null entries, so the null just inserted goes and the count falls from 2 to 1.
  list.Pack();
  EXPECT_EQ(list.Count(), 1);
}

TEST(List, MoveExchangeRemoveAndSort) {
  TList list;
  // The list holds the addresses of these ints. Reordering the list leaves the array alone, so
  // &v[3] stays the address of the 0 throughout.
  int v[4] = {3, 1, 2, 0};
  for (int& x : v) list.Add(&x);
  list.Move(0, 3);  // 1 2 0 3
  EXPECT_EQ(*static_cast<int*>(list.Items(3)), 3);
  list.Exchange(0, 1);  // 2 1 0 3
  EXPECT_EQ(*static_cast<int*>(list.First()), 2);
  // Returns the index the entry had: in 2 1 0 3 the 0 stands at 2. A second try finds nothing and
  // gives -1 instead of raising.
  EXPECT_EQ(list.Remove(&v[3]), 2);  // removes the 0
  EXPECT_EQ(list.Remove(&v[3]), -1);
  // The callback receives the stored pointers themselves, not pointers to the slots as with qsort.
  // A negative result puts the first before the second.
  list.Sort([](void* a, void* b) { return *static_cast<int*>(a) - *static_cast<int*>(b); });
  std::vector<int> order;
  for (void* p : list.List()) order.push_back(*static_cast<int*>(p));
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(ObjectList, OwnedObjectsAreFreedOnEveryWayOut) {
  int freed = 0;
  {
    // Owns its objects by default. The inner scope makes the list's destructor run before the last
    // count is read.
    TObjectList list;
    list.Add(new TCounted(&freed));
    list.Add(new TCounted(&freed));
    auto* kept = new TCounted(&freed);
    list.Add(kept);
    list.Add(new TCounted(&freed));
    list.Delete(0);
    EXPECT_EQ(freed, 1);
    EXPECT_EQ(list.Extract(kept), kept);  // extracted objects are not freed
    EXPECT_EQ(freed, 1);
    // After Extract the list no longer knows the object, so the caller has to free it.
    Free(kept);
    EXPECT_EQ(freed, 2);
    list.SetItems(0, new TCounted(&freed));  // the replaced one goes
    EXPECT_EQ(freed, 3);
  }
  EXPECT_EQ(freed, 5);  // the two left go with the list
}

TEST(ObjectList, NotOwningKeepsObjects) {
  int freed = 0;
  // This object lives on the stack, so a list that freed its entries would delete memory that
  // never came from new. Passing false below prevents that.
  TCounted a(&freed);
  {
    TObjectList list(false);
    list.Add(&a);
    list.Clear();
  }
  EXPECT_EQ(freed, 0);
}

// A named item, as the lists build on the collection.
class TNamedItem : public TCollectionItem {
 public:
  using TCollectionItem::TCollectionItem;
  std::string name;
  void Assign(const TPersistent* source) override {
    // A null source also fails this cast and goes on to the base class, like a source of another
    // type.
    if (const auto* other = dynamic_cast<const TNamedItem*>(source)) {
      name = other->name;
      return;
    }
    TCollectionItem::Assign(source);
  }

 protected:
  std::string GetDisplayName() const override { return name.empty() ? TCollectionItem::GetDisplayName() : name; }
};

std::vector<std::string> Names(const TCollection& c) {
  std::vector<std::string> out;
  // Goes through DisplayName, so an unnamed item appears under its class name instead of as an
  // empty string.
  for (TCollectionItem* item : c.ItemList()) out.push_back(item->DisplayName());
  return out;
}

TEST(Collection, AddInsertDeleteKeepIndexAndIds) {
  TCollection c(ItemClassOf<TNamedItem>());
  for (const char* n : {"a", "b", "c"}) static_cast<TNamedItem*>(c.Add())->name = n;
  auto* inserted = static_cast<TNamedItem*>(c.Insert(1));
  inserted->name = "x";
  EXPECT_EQ(Names(c), (std::vector<std::string>{"a", "x", "b", "c"}));
  EXPECT_EQ(inserted->Index(), 1);
  // a, b and c took ids 0, 1 and 2, so the fourth item created gets 3 although it stands at index
  // 1.
  EXPECT_EQ(inserted->ID(), 3);  // ids follow creation, not place
  c.Delete(0);
  EXPECT_EQ(inserted->Index(), 0);
  EXPECT_EQ(c.FindItemID(3), inserted);
  // Id 0 belonged to the deleted "a". It is not passed on to another item, and an unknown id gives
  // null, not an exception.
  EXPECT_EQ(c.FindItemID(0), nullptr);
  // The argument is the final place: x goes from 0 to 2 and b and c each move down by one.
  inserted->SetIndex(2);
  EXPECT_EQ(Names(c), (std::vector<std::string>{"b", "c", "x"}));
  EXPECT_THROW(c.Items(3), EListError);
  EXPECT_THROW(c.Insert(5), EListError);
  static_cast<TNamedItem*>(c.Add())->name = "";
  EXPECT_EQ(c.Items(3)->DisplayName(), "TNamedItem");
}

TEST(Collection, FreedItemLeavesItsCollection) {
  TCollection c(ItemClassOf<TNamedItem>());
  c.Add();
  TCollectionItem* second = c.Add();
  // An item freed directly takes itself out of the collection, which would otherwise keep a
  // dangling pointer. The later item moves from index 1 to 0.
  Free(c.Items(0));
  EXPECT_EQ(c.Count(), 1);
  EXPECT_EQ(second->Index(), 0);
  // Detaching does not free the item: it lives on with index -1 and the test has to free it.
  second->SetCollection(nullptr);
  EXPECT_EQ(c.Count(), 0);
  EXPECT_EQ(second->Index(), -1);
  Free(second);
}

TEST(Collection, AssignCopiesItemsThroughTheirAssign) {
  TCollection source(ItemClassOf<TNamedItem>());
  for (const char* n : {"one", "two"}) static_cast<TNamedItem*>(source.Add())->name = n;
  TCollection dest(ItemClassOf<TNamedItem>());
  dest.Add();
  // Replaces what dest held: its one unnamed item is gone and only the two copies remain.
  dest.Assign(&source);
  EXPECT_EQ(Names(dest), Names(source));
  // Assigning to itself must keep the items; clearing the destination before copying would lose
  // both.
  dest.Assign(&dest);
  EXPECT_EQ(dest.Count(), 2);
  TStringList other;
  EXPECT_THROW(dest.Assign(&other), EConvertError);
}

TEST(Collection, OwnerIsReportedAndUpdatesWaitForTheLastEndUpdate) {
  class TCountingCollection : public TCollection {
   public:
    using TCollection::TCollection;
    int updates = 0;

   protected:
    void Update(TCollectionItem*) override { ++updates; }
  };
  TStringList owner;
  TCountingCollection c(ItemClassOf<TNamedItem>(), &owner);
  EXPECT_EQ(c.GetOwner(), &owner);
  c.BeginUpdate();
  // BeginUpdate nests, so two calls need two EndUpdate calls. The two Adds in between are reported
  // as a single Update when the outer one closes.
  c.BeginUpdate();
  c.Add();
  c.Add();
  c.EndUpdate();
  EXPECT_EQ(c.updates, 0);
  c.EndUpdate();
  EXPECT_EQ(c.updates, 1);
  EXPECT_EQ(c.Items(0)->GetOwner(), &c);
}

TEST(StringList, TextSplitsEveryLineBreakAndJoinsWithCrLf) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  };
  // CR, LF and the pair CR LF each count as one break. A break ends a line and does not start
  // another, so "\r\n\r\n" is two empty lines, not three.
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\rc\r\nd", {"a", "b", "c", "d"}},
      {"\r\n\r\n", {"", ""}},
      {"a\n\nb", {"a", "", "b"}},
  };
  for (const Case& c : cases) {
    TStringList list;
    list.SetText(c.text);
    std::vector<std::string> got;
    for (int i = 0; i < list.Count(); ++i) got.push_back(list.Strings(i));
    EXPECT_EQ(got, c.lines) << c.text;
  }
  TStringList list;
  // The length is passed explicitly because a string built from the bare literal would already
  // stop at the zero byte.
  list.SetText(std::string("x\0y", 3));  // a zero byte ends the text
  EXPECT_EQ(list.Count(), 1);
  list.SetText("a\nb");
  EXPECT_EQ(list.Text(), "a\r\nb\r\n");
}

TEST(StringList, IndexOfIgnoresCaseByTheCodePage) {
  TStringList list;
  list.Add("Btn_Exit");
  list.Add("\x8A" "kola");  // "Škola"
  list.Add("Btn_Exit");
  // The entry occurs at 0 and 2; the first match is returned. Only whole strings match, so "Btn"
  // below finds nothing.
  EXPECT_EQ(list.IndexOf("BTN_EXIT"), 0);
  EXPECT_EQ(list.IndexOf("\x9A" "KOLA"), 1);  // "šKOLA"
  EXPECT_EQ(list.IndexOf("Btn"), -1);
}

TEST(StringList, ObjectsInsertDeleteAssignAndValues) {
  TStringList list;
  TComponent tag(nullptr);
  list.AddObject("b", &tag);
  list.Insert(0, "a");
  // The object travels with its string when the insertion at 0 pushes "b" to index 1.
  EXPECT_EQ(list.Objects(1), &tag);
  EXPECT_EQ(list.Objects(0), nullptr);
  EXPECT_EQ(list.IndexOfObject(&tag), 1);
  EXPECT_THROW(list.Strings(2), EListError);
  TStringList copy;
  copy.Add("old");
  copy.Assign(&list);
  EXPECT_TRUE(copy.Equals(list));
  EXPECT_EQ(copy.Objects(1), &tag);
  list.Delete(0);
  EXPECT_EQ(list.Strings(0), "b");
  EXPECT_FALSE(copy.Equals(list));

  TStringList values;
  values.SetValues("Width", "800");
  // The name matches without regard to case, so the entry is replaced, not doubled, and takes the
  // new spelling "width".
  values.SetValues("width", "1024");
  EXPECT_EQ(values.Count(), 1);
  EXPECT_EQ(values.Values("WIDTH"), "1024");
  EXPECT_EQ(values.Names(0), "width");
  // An empty value removes the entry altogether.
  values.SetValues("Width", "");
  EXPECT_EQ(values.Count(), 0);
}

TEST(StringList, SortIgnoresCaseAndKeepsEqualOnesInOrder) {
  TStringList list;
  for (const char* s : {"beta", "Alpha", "alpha", "Gamma"}) list.Add(s);
  list.Sort();
  EXPECT_EQ(list.Text(), "Alpha\r\nalpha\r\nbeta\r\nGamma\r\n");
}

TEST(StringList, StreamRoundTrip) {
  TStringList list;
  list.SetText("one\ntwo");
  TMemoryStream stream;
  list.SaveToStream(stream);
  // Rewound so that loading starts at the first byte written.
  stream.SetPosition(0);
  TStringList back;
  back.LoadFromStream(stream);
  EXPECT_TRUE(back.Equals(list));
}

}  // namespace
}  // namespace tarvel
