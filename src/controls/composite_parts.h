// How composite controls (spin, spin edit, scroll bar, text box) hold their parts.
//
// A part is made with the composite's owner as its owner component, so that it starts with
// the same controller reference, and is then taken out of that owner's component list: the
// composite alone frees the parts it made. Parts read from a layout (a control's extra data)
// belong to the control that read them (TVControl::ReadExtra); a composite's AfterLoad only
// points its references at them.
#pragma once

#include <memory>

#include "controls/vcontrol.h"

namespace tarvel {

struct TFreePart {
  void operator()(TObject* part) const { Free(part); }
};
template <class T>
using TOwnedPart = std::unique_ptr<T, TFreePart>;

template <class T>
TOwnedPart<T> MakePart(TComponent* owner) {
  TOwnedPart<T> part(new T(owner));
  if (owner != nullptr) owner->RemoveComponent(part.get());
  return part;
}

// Sub-control index of the composite when it exists and is a T; otherwise fallback. A
// layout whose parts are missing or of another class leaves the composite with the part it
// had, instead of a reference to nothing.
template <class T>
T* SubControlAs(const TVControl& composite, int index, T* fallback) {
  const TCtrlList& parts = composite.SubControls();
  if (index < 0 || index >= parts.Count()) return fallback;
  T* part = dynamic_cast<T*>(parts.Items(index));
  return part != nullptr ? part : fallback;
}

// Frees a part the composite made once a loaded one has taken its place.
template <class T>
void DropReplacedPart(TOwnedPart<T>& own, const T* current) {
  if (own && own.get() != current) own.reset();
}

}  // namespace tarvel
