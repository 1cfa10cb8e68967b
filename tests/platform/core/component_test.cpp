/*
 * Exercises ownership, removal notices and naming of components. A probe writes its events to a
 * vector that belongs to the test; even its destructor does so, which is why each test declares
 * the log before its probes and lets it die last. The tests link a few probes as owner, sibling or
 * watcher, free, rename or move one, and then look at the log or at the links left in the others.
 */
#include "platform/core/component.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/errors.h"

namespace tarvel {
namespace {

// Records what it is told, into a log shared by every probe of a test.
class TProbe : public TComponent {
 public:
  // The owner is passed on before the name is set, so SetName can check the name against the
  // siblings.
  TProbe(TComponent* owner, const std::string& name, std::vector<std::string>* log)
      : TComponent(owner), log_(log) {
    SetName(name);
  }
  ~TProbe() override { log_->push_back("destroy " + Name()); }

  void BeforeDestruction() override {
    // Records whether csDestroying was already set on entry: it is for a component brought down by
    // its owner, but not for one freed directly.
    log_->push_back("before " + Name() + (IsBeingDestroyed() ? " (destroying)" : ""));
    TComponent::BeforeDestruction();
  }
  bool IsBeingDestroyed() const { return (ComponentState() & csDestroying) != 0; }

  // A plain link without ownership; Notification clears it when the target goes.
  TComponent* watched = nullptr;

 protected:
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    // Compares addresses only and does not look into the component, which is on its way out.
    if (operation == TOperation::opRemove && component == watched) {
      watched = nullptr;
      log_->push_back(Name() + " lost watched");
    }
  }

 private:
  std::vector<std::string>* log_;
};

TEST(Component, OwnerDestroysItsComponentsLastFirst) {
  std::vector<std::string> log;
  auto* owner = new TProbe(nullptr, "Owner", &log);
  new TProbe(owner, "A", &log);
  new TProbe(owner, "B", &log);
  EXPECT_EQ(owner->ComponentCount(), 2);
  // "destroy Owner" comes before the children because the probe's destructor body runs first and
  // the base destructor frees them afterwards, last created first: B, then A.
  Free(owner);
  const std::vector<std::string> expected = {"before Owner", "destroy Owner", "before B (destroying)", "destroy B",
                                             "before A (destroying)", "destroy A"};
  EXPECT_EQ(log, expected);
}

TEST(Component, FreedComponentLeavesItsOwner) {
  std::vector<std::string> log;
  TProbe owner(nullptr, "Owner", &log);
  auto* child = new TProbe(&owner, "Child", &log);
  auto* other = new TProbe(&owner, "Other", &log);
  other->watched = child;  // siblings hear of each other through the owner
  // No FreeNotification was asked for: sharing an owner is enough for Other to be told.
  Free(child);
  EXPECT_EQ(owner.ComponentCount(), 1);
  EXPECT_EQ(owner.FindComponent("Child"), nullptr);
  EXPECT_EQ(other->watched, nullptr);
}

TEST(Component, FreeNotificationReachesComponentsOfAnotherOwner) {
  std::vector<std::string> log;
  auto* display = new TProbe(nullptr, "Display", &log);
  TProbe user(nullptr, "User", &log);
  user.watched = display;
  // The two have no common owner, so without this call the user would keep a pointer to the freed
  // display.
  user.FreeNotification(display);
  Free(display);
  EXPECT_EQ(user.watched, nullptr);
  EXPECT_NE(std::find(log.begin(), log.end(), "User lost watched"), log.end());
}

TEST(Component, WatcherDestroyedFirstLeavesNoDanglingLink) {
  std::vector<std::string> log;
  TProbe display(nullptr, "Display", &log);
  auto* user = new TProbe(nullptr, "User", &log);
  user->watched = &display;
  // The link has to be undone from both ends: freeing the user must also take it off the display's
  // list.
  user->FreeNotification(&display);
  Free(user);
  log.clear();
  // Destroying the display (at the end of the test) must not reach the freed user; the
  // sanitizer build would catch it.
}

TEST(Component, RemovedFreeNotificationIsNotTold) {
  std::vector<std::string> log;
  auto* display = new TProbe(nullptr, "Display", &log);
  TProbe user(nullptr, "User", &log);
  user.watched = display;
  user.FreeNotification(display);
  user.RemoveFreeNotification(display);
  Free(display);
  // The pointer still holds the address of the freed display, so it may be compared with null but
  // not followed.
  EXPECT_NE(user.watched, nullptr);  // deliberately not told
}

TEST(Component, NamesAreUniqueIgnoringCaseAndMustBeIdentifiers) {
  std::vector<std::string> log;
  TProbe owner(nullptr, "Owner", &log);
  auto* a = new TProbe(&owner, "Btn_Exit", &log);
  // An empty name is allowed and leaves the component unnamed, so b can be renamed freely below.
  auto* b = new TProbe(&owner, "", &log);
  try {
    b->SetName("BTN_EXIT");
    FAIL() << "a duplicate name was accepted";
  } catch (const EComponentError& e) {
    // The message quotes the spelling that was refused, not the existing Btn_Exit.
    EXPECT_STREQ(e.what(), "A component named BTN_EXIT already exists");
  }
  // A leading digit, a blank, a hyphen and a letter outside ASCII: none may occur in an
  // identifier.
  for (const char* bad : {"1abc", "a b", "a-b", "ä"}) {
    EXPECT_THROW(b->SetName(bad), EComponentError) << bad;
  }
  try {
    b->SetName("a b");
  } catch (const EComponentError& e) {
    EXPECT_STREQ(e.what(), "Component name \"a b\" is not valid");
  }
  // The search for duplicates must leave out the component itself, or changing only the case of a
  // name would fail.
  a->SetName("BTN_EXIT");  // its own name in another case is fine
  b->SetName("");
  b->SetName("_second2");
  EXPECT_EQ(owner.FindComponent("btn_exit"), a);
  EXPECT_EQ(owner.FindComponent("_SECOND2"), b);
  EXPECT_EQ(owner.FindComponent(""), nullptr);
}

TEST(Component, InsertMovesBetweenOwnersAndRefusesDuplicates) {
  std::vector<std::string> log;
  TProbe first(nullptr, "First", &log);
  TProbe second(nullptr, "Second", &log);
  auto* moved = new TProbe(&first, "Item", &log);
  // Takes the item away from its first owner by itself; no separate removal is needed.
  second.InsertComponent(moved);
  EXPECT_EQ(moved->Owner(), &second);
  EXPECT_EQ(first.ComponentCount(), 0);
  auto* clash = new TProbe(&first, "ITEM", &log);
  // "ITEM" clashes with "Item" in the second owner. The refusal has to come before the component
  // leaves its old owner, so a failed insert changes no ownership.
  EXPECT_THROW(second.InsertComponent(clash), EComponentError);
  EXPECT_EQ(clash->Owner(), &first);
}

TEST(Component, ClassNameIsWithoutNamespace) {
  std::vector<std::string> log;
  TProbe probe(nullptr, "P", &log);
  // The probe sits in an unnamed namespace inside tarvel, and neither may show in the name.
  EXPECT_EQ(probe.ClassName(), "TProbe");
  TComponent plain(nullptr);
  EXPECT_EQ(plain.ClassName(), "TComponent");
}

TEST(Component, DefaultAssignRaisesWithBothClassNames) {
  TComponent a(nullptr);
  TPersistent* b = new TComponent(nullptr);
  try {
    // TComponent brings no copying of its own, so even a source of the same class is refused. The
    // message names the source first, then the destination.
    a.Assign(b);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "Cannot assign a TComponent to a TComponent");
  }
  try {
    a.Assign(nullptr);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "Cannot assign a nil to a TComponent");
  }
  Free(b);
}

TEST(Component, FreeAndNilClearsThePointer) {
  auto* c = new TComponent(nullptr);
  // Sets the caller's own variable to null, which makes the second call harmless.
  FreeAndNil(c);
  EXPECT_EQ(c, nullptr);
  FreeAndNil(c);  // nothing to free
}

}  // namespace
}  // namespace tarvel
