// Stand-in classes for the component-stream tests: one component with a property of every
// kind, and a collection item, registered under names of their own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/classes.h"
#include "platform/core/component.h"
#include "platform/core/stream.h"
#include "platform/core/types.h"
#include "platform/gfx/canvas.h"

namespace tarvel::test {

enum TStandKind : uint8_t { skNone, skColor, skGradient, skImage };

class TStandItem : public TCollectionItem {
 public:
  using TCollectionItem::TCollectionItem;
  int32_t Value = 0;
  std::string Label;
  TStringList Lines;
  std::vector<uint8_t> Blob;
  TCollection Items{ItemClassOf<TStandItem>()};  // entries inside entries
};

// A decoration owned by the stand-in, with an object of its own inside (two-step paths).
class TStandDecor : public TPersistent {
 public:
  TColor StartColor = clNavy;
  std::string Caption = "Title";
  TFont Font;
};

class TStandIn : public TComponent {
 public:
  explicit TStandIn(TComponent* owner) : TComponent(owner) {}

  int32_t Left() const { return left_; }
  void SetLeft(int32_t value) {
    left_ = value;
    setter_log_.push_back("Left");
  }
  bool Visible() const { return visible_; }
  void SetVisible(bool value) {
    visible_ = value;
    setter_log_.push_back("Visible");
  }
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& value) {
    caption_ = value;
    setter_log_.push_back("Caption");
  }
  TStandKind Kind() const { return kind_; }
  void SetKind(TStandKind value) { kind_ = value; }
  std::string ControlClass() const { return "TStandIn"; }
  TComponent* Buddy() const { return buddy_; }
  void SetBuddy(TComponent* value) { buddy_ = value; }

  TColor Color = clBtnFace;
  uint8_t Options = 0;  // a set of soA, soB, soC
  int32_t Wide = 0;
  TFont Font;
  TStandDecor Decor;
  TStringList Lines;
  TCollection Items{ItemClassOf<TStandItem>()};
  std::vector<uint8_t> Blob;
  int64_t BlobStreamSize = -1;  // the size of the stream the last binary value came in

  const std::vector<std::string>& SetterLog() const { return setter_log_; }

 private:
  int32_t left_ = 10;
  bool visible_ = true;
  std::string caption_ = "nil";
  TStandKind kind_ = skColor;
  TComponent* buddy_ = nullptr;
  std::vector<std::string> setter_log_;
};

// Registers TStandIn, TStandItem and TStandDecor once.
void RegisterStandIns();

// The bytes of a stream.
std::string Bytes(TMemoryStream& stream);
// A memory stream holding bytes, at position 0.
void Fill(TMemoryStream& stream, const std::string& bytes);

}  // namespace tarvel::test
