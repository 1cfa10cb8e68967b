// The component model: objects, persistent objects with Assign, and components with an
// owner that destroys them, a Name, and notification when a referenced component goes away.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tarvel {

class TObject;

// The plain event of the component model: who raised it.
using TNotifyEvent = std::function<void(TObject* sender)>;

class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;

  // The class name without namespace, e.g. "TVButton" (from the run-time type).
  std::string ClassName() const;

  // Runs before the destructor chain, while virtual calls still reach the most derived class.
  // Call it through Free(), which every owner and every caller that destroys an object uses.
  virtual void BeforeDestruction() {}
};

// Destroys an object the way the component model does: BeforeDestruction, then delete.
void Free(TObject* object);
template <class T>
void FreeAndNil(T*& object) {
  T* doomed = object;
  object = nullptr;
  Free(doomed);
}

class TPersistent : public TObject {
 public:
  // Copies source into this object; the default raises "Cannot assign a %s to a %s".
  virtual void Assign(const TPersistent* source);
  // The object this one belongs to for naming and streaming (a collection's list
  // component); none by default.
  virtual TPersistent* GetOwner() const { return nullptr; }

 protected:
  // Called by Assign when the source's class cannot be copied here: gives the source a
  // chance (AssignTo), then raises.
  virtual void AssignTo(TPersistent* dest) const;
};

enum class TOperation { opInsert, opRemove };

enum TComponentStateFlag : unsigned {
  csLoading = 1u << 0,
  csReading = 1u << 1,
  csDestroying = 1u << 2,
  // Set only by a form designer; this system has none, so it is never set at run time.
  csDesigning = 1u << 3,
};

class TComponent : public TPersistent {
 public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;

  TComponent* Owner() const { return owner_; }
  const std::string& Name() const { return name_; }
  // Raises EComponentError "A component named %s already exists" when another component of the
  // same owner has that name ignoring case, and "Component name "%s" is not valid" for a
  // name that is not an identifier. An empty name is always allowed.
  virtual void SetName(const std::string& name);

  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* Components(int index) const { return components_.at(static_cast<size_t>(index)); }
  const std::vector<TComponent*>& ComponentList() const { return components_; }
  // The owned component with that name, ignoring case, or nullptr.
  TComponent* FindComponent(const std::string& name) const;

  void InsertComponent(TComponent* component);
  void RemoveComponent(TComponent* component);
  // Destroys every owned component, last first.
  void DestroyComponents();

  // Ask to be told (Notification with opRemove) when component is destroyed.
  void FreeNotification(TComponent* component);
  void RemoveFreeNotification(TComponent* component);

  // Marks the component (and its owned components) as being destroyed before the
  // destructors run.
  void BeforeDestruction() override;

  unsigned ComponentState() const { return state_; }
  void SetComponentStateFlag(unsigned flag, bool on);
  bool IsDesigning() const { return (state_ & csDesigning) != 0; }

 protected:
  // Told when a component is inserted into or removed from this owner, and when a component
  // registered with FreeNotification goes away.
  virtual void Notification(TComponent* component, TOperation operation);
  // Marks the component as being destroyed and tells the owned components.
  virtual void Destroying();

 private:
  void NotifyAll(TComponent* component, TOperation operation);

  TComponent* owner_ = nullptr;                 // not owned: the owner owns this object
  std::string name_;
  std::vector<TComponent*> components_;         // owned, in insertion order
  std::vector<TComponent*> free_notifies_;      // not owned: told when this one goes away
  unsigned state_ = 0;
};

}  // namespace tarvel
