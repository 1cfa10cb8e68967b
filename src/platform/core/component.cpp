/*
 * Keeps a tree of components in which each owner destroys what it owns, and carries news of
 * insertion and removal through it. Free first runs BeforeDestruction, which marks the whole
 * subtree through Destroying; the destructor then tells the partners in free_notifies_, destroys
 * the owned components and leaves its own owner last. Those links are stored on both sides, so
 * whichever partner dies first can erase itself from the other.
 */
#include "platform/core/component.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/core/errors.h"
#include "platform/core/strings.h"

namespace tarvel {

namespace {

// "tarvel::TVButton" -> "TVButton"; scopes inside template arguments are left alone.
std::string WithoutScope(const std::string& name) {
  size_t end = name.find('<');
  if (end == std::string::npos) end = name.size();
  // The search starts at the first '<', so "tarvel::TBox<std::string>" finds the "::" at 6, not
  // the one inside the argument, and gives "TBox<std::string>".
  const size_t scope = name.rfind("::", end);
  return scope == std::string::npos ? name : name.substr(scope + 2);
}

bool IsValidIdent(const std::string& name) {
  if (name.empty()) return false;
  auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  if (!letter(name[0])) return false;
  return std::all_of(name.begin() + 1, name.end(), [&](char c) { return letter(c) || (c >= '0' && c <= '9'); });
}

}  // namespace

std::string TObject::ClassName() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  // __cxa_demangle returns a malloc buffer, hence std::free as the deleter; if it fails, the
  // mangled name is used.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                   std::free);
  return WithoutScope(status == 0 && demangled ? demangled.get() : mangled);
}

void Free(TObject* object) {
  if (object == nullptr) return;
  object->BeforeDestruction();
  delete object;
}

void TPersistent::Assign(const TPersistent* source) {
  if (source != nullptr) {
    // The source gets the call because only it may know how to copy itself into this class; unless
    // it overrides AssignTo, that raises.
    source->AssignTo(this);
    return;
  }
  throw EConvertError(Format("Cannot assign a %s to a %s", "nil", ClassName().c_str()));
}

void TPersistent::AssignTo(TPersistent* dest) const {
  throw EConvertError(Format("Cannot assign a %s to a %s", ClassName().c_str(),
                             dest != nullptr ? dest->ClassName().c_str() : "nil"));
}

TComponent::TComponent(TComponent* owner) {
  // Runs before any derived constructor, so the owner's Notification sees a bare TComponent, still
  // without a name.
  if (owner != nullptr) owner->InsertComponent(this);
}

TComponent::~TComponent() {
  // Reached unmarked only when deleted without Free; here the call no longer reaches a derived
  // override.
  if ((state_ & csDestroying) == 0) Destroying();
  // Tell everyone who asked; each link is dropped on both sides first, so a Notification
  // that frees or re-registers cannot meet a dangling entry.
  while (!free_notifies_.empty()) {
    TComponent* other = free_notifies_.back();
    free_notifies_.pop_back();
    auto& theirs = other->free_notifies_;
    theirs.erase(std::remove(theirs.begin(), theirs.end(), this), theirs.end());
    other->Notification(this, TOperation::opRemove);
  }
  DestroyComponents();
  // DestroyComponents clears owner_ before freeing, so this runs only for a component destroyed on
  // its own.
  if (owner_ != nullptr) owner_->RemoveComponent(this);
}

void TComponent::BeforeDestruction() {
  if ((state_ & csDestroying) == 0) Destroying();
}

void TComponent::SetName(const std::string& name) {
  if (name == name_) return;
  if (!name.empty() && !IsValidIdent(name)) {
    throw EComponentError(Format("Component name \"%s\" is not valid", name.c_str()));
  }
  if (owner_ != nullptr && !name.empty()) {
    TComponent* other = owner_->FindComponent(name);
    // Finding itself is no clash: "ok" may be renamed to "OK".
    if (other != nullptr && other != this) {
      throw EComponentError(Format("A component named %s already exists", name.c_str()));
    }
  }
  name_ = name;
}

TComponent* TComponent::FindComponent(const std::string& name) const {
  if (name.empty()) return nullptr;
  for (TComponent* c : components_) {
    if (SameText(c->name_, name)) return c;
  }
  return nullptr;
}

void TComponent::InsertComponent(TComponent* component) {
  if (component == nullptr || component->owner_ == this) return;
  // Checked before leaving the old owner, so a name clash raises with the component still where it
  // was.
  if (!component->name_.empty() && FindComponent(component->name_) != nullptr) {
    throw EComponentError(Format("A component named %s already exists", component->name_.c_str()));
  }
  if (component->owner_ != nullptr) component->owner_->RemoveComponent(component);
  components_.push_back(component);
  component->owner_ = this;
  Notification(component, TOperation::opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
  if (component == nullptr || component->owner_ != this) return;
  // Sent while the component is still in the list, so it hears of its own removal too.
  Notification(component, TOperation::opRemove);
  components_.erase(std::remove(components_.begin(), components_.end(), component), components_.end());
  component->owner_ = nullptr;
}

void TComponent::DestroyComponents() {
  while (!components_.empty()) {
    TComponent* last = components_.back();
    // Detached first, so its destructor does not call back into this owner. Reading back() afresh
    // each round allows for siblings freed by a Notification.
    RemoveComponent(last);
    Free(last);
  }
}

void TComponent::FreeNotification(TComponent* component) {
  if (component == nullptr || component == this) return;
  // Components of one owner hear of each other through the owner already.
  if (owner_ != nullptr && component->owner_ == owner_) return;
  // Each side is searched before adding, so repeated requests leave a single entry in each list.
  if (std::find(component->free_notifies_.begin(), component->free_notifies_.end(), this) ==
      component->free_notifies_.end()) {
    component->free_notifies_.push_back(this);
  }
  if (std::find(free_notifies_.begin(), free_notifies_.end(), component) == free_notifies_.end()) {
    free_notifies_.push_back(component);
  }
}

void TComponent::RemoveFreeNotification(TComponent* component) {
  if (component == nullptr) return;
  auto drop = [](std::vector<TComponent*>& list, TComponent* c) {
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
  };
  drop(free_notifies_, component);
  drop(component->free_notifies_, this);
}

void TComponent::SetComponentStateFlag(unsigned flag, bool on) {
  if (on) {
    state_ |= flag;
  } else {
    state_ &= ~flag;
  }
}

void TComponent::Notification(TComponent* component, TOperation operation) {
  // An override that does not call this base version keeps the link and stops the news from
  // reaching the owned components.
  if (operation == TOperation::opRemove && component != nullptr) RemoveFreeNotification(component);
  NotifyAll(component, operation);
}

void TComponent::NotifyAll(TComponent* component, TOperation operation) {
  // From the last down, re-checking the bound: a Notification may free components.
  for (size_t i = components_.size(); i-- > 0;) {
    // If five components shrink to two while index 4 is told, 3 and 2 are skipped and the walk
    // resumes at 1.
    if (i >= components_.size()) continue;
    components_[i]->Notification(component, operation);
  }
}

void TComponent::Destroying() {
  if ((state_ & csDestroying) != 0) return;
  // Set before descending, so a repeated call returns at once. The loop walks a copy, which stays
  // valid if an override changes components_.
  state_ |= csDestroying;
  for (TComponent* c : std::vector<TComponent*>(components_)) c->Destroying();
}

}  // namespace tarvel
