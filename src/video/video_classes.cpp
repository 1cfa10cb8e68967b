/*
 * Tells the class registry which properties two classes have and how each is read and written. A
 * Declare function fills a property table with names and accessors, and the registration passes
 * that function on together with the names of the class and its parent.
 */
#include "video/video_classes.h"

#include "platform/registry/class_registry.h"
#include "platform/registry/properties.h"
#include "video/screen_rect.h"
#include "video/vstream.h"

namespace tarvel {

namespace {

void DeclareScreenRect(TPropertyTable& table) {
  TPropertyBuilder<TScreenRect> props(table);
  props.Int("Left", &TScreenRect::Left, &TScreenRect::SetLeft);
  props.Int("Width", &TScreenRect::Width, &TScreenRect::SetWidth);
  props.Int("Top", &TScreenRect::Top, &TScreenRect::SetTop);
  props.Int("Height", &TScreenRect::Height, &TScreenRect::SetHeight);
}

// OnStreamEnd is bound in code: event handlers are not part of the component images here.
void DeclareVStream(TPropertyTable& table) {
  TPropertyBuilder<TVStream> props(table);
  props.Component("DXDraw", &TVStream::DXDraw, &TVStream::SetDXDraw);
  // While the component is loading or being read, SetFilename only stores the name, so AutoPlay
  // coming after it here starts nothing early.
  props.Str("Filename", &TVStream::Filename, &TVStream::SetFilename);
  props.Bool("AutoPlay", &TVStream::AutoPlay, &TVStream::SetAutoPlay);
  props.Component("DXSound", &TVStream::DXSound, &TVStream::SetDXSound);
  props.Bool("Loop", &TVStream::Loop, &TVStream::SetLoop);
  // The const overload of Viewport returns a pointer to const; the cast selects the other one, so
  // the stream's own rectangle can be changed in place.
  props.Object("Viewport", [](const TVStream& stream) { return const_cast<TVStream&>(stream).Viewport(); });
  props.Bool("Flip", &TVStream::Flip, &TVStream::SetFlip);
  props.Bool("SelfUpdate", &TVStream::SelfUpdate, &TVStream::SetSelfUpdate);
  props.Bool("Transparent", &TVStream::Transparent, &TVStream::SetTransparent);
  props.Color("TransparentColor", &TVStream::TransparentColor, &TVStream::SetTransparentColor);
}

}  // namespace

void RegisterVideoClasses() {
  TClassRegistry& registry = TClassRegistry::Instance();
  registry.RegisterPersistent("TScreenRect", "TPersistent", &DeclareScreenRect);
  registry.RegisterComponent<TVStream>("TVStream", "TComponent", &DeclareVStream);
}

}  // namespace tarvel
