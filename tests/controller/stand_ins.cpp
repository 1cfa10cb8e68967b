#include "controller/stand_ins.h"

#include "platform/registry/class_registry.h"
#include "platform/registry/properties.h"

namespace tarvel::test {

namespace {

// Rewinds first, so the result is the whole stream wherever its position was; an empty stream
// gives an empty vector without a read.
std::vector<uint8_t> ReadAll(TStream& stream) {
  std::vector<uint8_t> bytes(static_cast<size_t>(stream.Size()));
  stream.SetPosition(0);
  if (!bytes.empty()) stream.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  return bytes;
}

}  // namespace

void RegisterStandIns() {
  TClassRegistry& registry = TClassRegistry::Instance();
  // TStandIn is registered last, so finding it means the other two are there as well, and a
  // repeated call changes nothing.
  if (registry.Lookup("TStandIn") != nullptr) return;
  registry.RegisterPersistent("TStandItem", "TCollectionItem", [](TPropertyTable& table) {
    TPropertyBuilder<TStandItem> p(table);
    p.Int("Value", &TStandItem::Value, &TStandItem::Value);
    p.Str("Label", &TStandItem::Label, &TStandItem::Label);
    p.Strings("Lines", &TStandItem::Lines);
    p.Collection("Items", &TStandItem::Items);
    p.Binary(
        "Blob", [](TStandItem& item, TStream& s) { item.Blob = ReadAll(s); },
        [](const TStandItem& item, TStream& s) { s.WriteBuffer(item.Blob.data(), static_cast<int64_t>(item.Blob.size())); });
  });
  registry.RegisterPersistent("TStandDecor", "TPersistent", [](TPropertyTable& table) {
    TPropertyBuilder<TStandDecor> p(table);
    p.Color("StartColor", &TStandDecor::StartColor, &TStandDecor::StartColor);
    p.Str("Caption", &TStandDecor::Caption, &TStandDecor::Caption);
    p.Object("Font", &TStandDecor::Font);
  });
  registry.RegisterComponent<TStandIn>("TStandIn", "TComponent", [](TPropertyTable& table) {
    TPropertyBuilder<TStandIn> p(table);
    p.ReadOnly("ControlClass", &TStandIn::ControlClass);
    p.Int("Left", &TStandIn::Left, &TStandIn::SetLeft);
    p.Bool("Visible", &TStandIn::Visible, &TStandIn::SetVisible);
    p.Str("Caption", &TStandIn::Caption, &TStandIn::SetCaption);
    // Names are tied to values by position alone, so keep them in the order of TStandKind.
    p.Enum("Kind", {"skNone", "skColor", "skGradient", "skImage"}, &TStandIn::Kind, &TStandIn::SetKind);
    p.Color("Color", &TStandIn::Color, &TStandIn::Color);
    p.Set("Options", {"soA", "soB", "soC"}, &TStandIn::Options, &TStandIn::Options);
    p.Int("Wide", &TStandIn::Wide, &TStandIn::Wide);
    p.Object("Font", &TStandIn::Font);
    p.Object("Decor", &TStandIn::Decor);
    p.Strings("Lines", &TStandIn::Lines);
    p.Collection("Items", &TStandIn::Items);
    p.Binary(
        "Blob",
        [](TStandIn& o, TStream& s) {
          // Stays at -1 until a binary value is read, so an empty value, with size 0, can be told
          // from none.
          o.BlobStreamSize = s.Size();
          o.Blob = ReadAll(s);
        },
        [](const TStandIn& o, TStream& s) { s.WriteBuffer(o.Blob.data(), static_cast<int64_t>(o.Blob.size())); });
    p.Component("Buddy", &TStandIn::Buddy, &TStandIn::SetBuddy);
  });
}

// Built with an explicit length, so zero bytes inside the data are kept.
std::string Bytes(TMemoryStream& stream) {
  return std::string(reinterpret_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
}

void Fill(TMemoryStream& stream, const std::string& bytes) {
  stream.Clear();
  stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  // Writing leaves the position at the end, where a reader would find nothing.
  stream.SetPosition(0);
}

}  // namespace tarvel::test
