// The component-stream reader: image structure, every value kind, dotted paths,
// collections, binary values, references, and the error texts.
#include "controller/component_reader.h"

#include <gtest/gtest.h>

#include <memory>

#include "controller/image_builder.h"
#include "controller/stand_ins.h"
#include "platform/core/errors.h"

namespace tarvel::test {
namespace {

struct FreeComponent {
  void operator()(TComponent* c) const { Free(c); }
};
using Owned = std::unique_ptr<TComponent, FreeComponent>;

// GoogleTest makes a new fixture object for each test, so a stream never passes from one test to
// the next; within a test, the same stream serves several reads.
class ComponentReaderTest : public ::testing::Test {
 protected:
  // Runs before each test in the same process, so the registration has to bear being repeated.
  void SetUp() override { RegisterStandIns(); }

  // Reads data into a fresh stand-in; the error text, or "" when the read succeeds.
  std::string ReadInto(TStandIn& target, const std::string& data) {
    // Tests call this several times, some in a loop, so the stream must hold just this image and
    // stand at its start, whatever an earlier read left behind.
    Fill(stream_, data);
    try {
      // The reader is a temporary, so nothing it remembers reaches the next call. An exception
      // outside the Exception family is not turned into text and fails the test.
      TComponentReader(stream_).ReadRootInto(target);
    } catch (const Exception& e) {
      return e.what();
    }
    return "";
  }

  // Left where the reader stopped, so a test can check afterwards how much of the image was
  // consumed.
  TMemoryStream stream_;
};

// A property that the image does not mention must keep the value its constructor gave it; the
// image supplies nothing but the component's name.
TEST_F(ComponentReaderTest, ImageWithoutPropertiesKeepsConstructorValues) {
  TStandIn target(nullptr);
  EXPECT_EQ(ReadInto(target, TImageBuilder().Begin("TStandIn", "Obj").Finish().Data()), "");
  EXPECT_EQ(target.Name(), "Obj");
  EXPECT_EQ(target.Left(), 10);
  EXPECT_TRUE(target.Visible());
  EXPECT_EQ(target.Caption(), "nil");
  EXPECT_EQ(target.Kind(), skColor);
  EXPECT_EQ(target.Color, clBtnFace);
  // An empty log shows that the reader does not call the logged setters with default values for
  // absent properties.
  EXPECT_TRUE(target.SetterLog().empty());
  // Being at the end means that the closing marks were consumed too, not just the header.
  EXPECT_EQ(stream_.Position(), stream_.Size());
}

// ReadRootInto fills the object it is given, so the class name in the image is not compared with
// the target's class. Enumeration names match without regard to case: SKGRADIENT gives skGradient.
// A dotted name walks through owned objects, so Decor.Font.Color sets a field two levels down.
TEST_F(ComponentReaderTest, EveryValueKindReachesItsProperty) {
  const std::string data = TImageBuilder()
                               .Begin("TAnyNameIsIgnored", "Obj")
                               .Name("Left").Int(-5)
                               .Name("Wide").Int(100000)
                               .Name("Visible").Bool(false)
                               .Name("Caption").Str("Hello")
                               .Name("Kind").Ident("SKGRADIENT")
                               .Name("Color").Ident("clNavy")
                               .Name("Options").Set({"soC", "soA"})
                               .Name("Font.Style").Set({"fsBold"})
                               .Name("Font.Charset").Ident("EASTEUROPE_CHARSET")
                               .Name("Font.Height").Int(-16)
                               .Name("Font.Name").Str("Arial")
                               .Name("Font.Pitch").Ident("fpFixed")
                               .Name("Decor.Font.Color").Ident("clRed")
                               .Name("Lines.Strings").Type(TValueType::vaList).Str("one").Str("").Str("three").End()
                               .Finish()
                               .Data();
  TStandIn target(nullptr);
  ASSERT_EQ(ReadInto(target, data), "");
  EXPECT_EQ(target.Left(), -5);
  EXPECT_EQ(target.Wide, 100000);
  EXPECT_FALSE(target.Visible());
  EXPECT_EQ(target.Caption(), "Hello");
  EXPECT_EQ(target.Kind(), skGradient);
  EXPECT_EQ(target.Color, clNavy);
  // Each set member has its own bit and the order in the file does not matter: soC gives 0b100,
  // soA gives 0b001, together 0b101.
  EXPECT_EQ(target.Options, 0b101);
  EXPECT_EQ(target.Font.Style, fsBold);
  EXPECT_EQ(target.Font.Charset, 238);
  EXPECT_EQ(target.Font.Height, -16);
  EXPECT_EQ(target.Font.Name, "Arial");
  EXPECT_EQ(target.Font.Pitch, TFontPitch::fpFixed);
  EXPECT_EQ(target.Decor.Font.Color, clRed);
  ASSERT_EQ(target.Lines.Count(), 3);
  // An empty string is an entry of its own; the end of the list is a separate mark, so the blank
  // line does not cut the list short.
  EXPECT_EQ(target.Lines.Strings(1), "");
  EXPECT_EQ(target.Lines.Strings(2), "three");
  // Setters run at once, in file order.
  EXPECT_EQ(target.SetterLog(), (std::vector<std::string>{"Left", "Visible", "Caption"}));
}

// These properties accept two value kinds, a symbolic name or a plain number. A number is stored
// as it stands, even when a name such as clBtnFace exists for it.
TEST_F(ComponentReaderTest, ColoursAndCharsetsTakeIntegersToo) {
  const std::string data = TImageBuilder()
                               .Begin("TStandIn", "Obj")
                               .Name("Color").Int(0x123456)
                               .Name("Decor.StartColor").Int(clBtnFace)
                               .Name("Font.Charset").Int(0)
                               .Finish()
                               .Data();
  TStandIn target(nullptr);
  ASSERT_EQ(ReadInto(target, data), "");
  EXPECT_EQ(target.Color, 0x123456);
  EXPECT_EQ(target.Decor.StartColor, clBtnFace);
  EXPECT_EQ(target.Font.Charset, 0);
}

// A one-byte length reaches no further than 255, so 300 characters need the string kind with a
// four-byte length.
TEST_F(ComponentReaderTest, LongStringIsReadWhole) {
  const std::string text(300, 'x');
  TStandIn target(nullptr);
  ASSERT_EQ(ReadInto(target, TImageBuilder().Begin("TStandIn", "Obj").Name("Caption").Str(text).Finish().Data()), "");
  EXPECT_EQ(target.Caption(), text);
}

// A prefix byte may stand between the signature and the class name. After 0xF2 an integer value
// follows and must be consumed, or its kind byte would be taken for the length of the class name.
// After 0xF1 the class name comes at once.
TEST_F(ComponentReaderTest, PrefixF2CarriesChildPositionF1DoesNot) {
  TStandIn a(nullptr);
  // The header is put together piece by piece because the prefix has to go between signature and
  // class name. Name serves for the class, the component and the property alike.
  const std::string withPosition = TImageBuilder()
                                       .Raw("TPF0")
                                       .Bytes({0xF2})
                                       .Int(7)
                                       .Name("TStandIn")
                                       .Name("A")
                                       .Name("Left").Int(1)
                                       .Finish()
                                       .Data();
  ASSERT_EQ(ReadInto(a, withPosition), "");
  EXPECT_EQ(a.Name(), "A");
  EXPECT_EQ(a.Left(), 1);

  TStandIn b(nullptr);
  const std::string inherited =
      TImageBuilder().Raw("TPF0").Bytes({0xF1}).Name("TStandIn").Name("B").Name("Left").Int(2).Finish().Data();
  ASSERT_EQ(ReadInto(b, inherited), "");
  EXPECT_EQ(b.Name(), "B");
  EXPECT_EQ(b.Left(), 2);
}

// An entry is a list of named properties closed by its own end mark, and one more end mark closes
// the collection. The properties of an entry may come in either order, as the second entry shows.
TEST_F(ComponentReaderTest, CollectionEntriesAreAppendedInFileOrder) {
  const std::string data = TImageBuilder()
                               .Begin("TStandIn", "Obj")
                               .Name("Items").Type(TValueType::vaCollection)
                               .Type(TValueType::vaList).Name("Value").Int(1).Name("Label").Str("first").End()
                               .Int(5)  // an entry index, read and ignored
                               .Type(TValueType::vaList).Name("Label").Str("second").Name("Value").Int(2).End()
                               .Type(TValueType::vaList).End()
                               .End()
                               .Finish()
                               .Data();
  TStandIn target(nullptr);
  ASSERT_EQ(ReadInto(target, data), "");
  // The index 5 in front of the second entry neither moves it nor leaves a gap: it lands at
  // position 1, and the empty third entry still counts.
  ASSERT_EQ(target.Items.Count(), 3);
  auto* first = static_cast<TStandItem*>(target.Items.Items(0));
  auto* second = static_cast<TStandItem*>(target.Items.Items(1));
  auto* third = static_cast<TStandItem*>(target.Items.Items(2));
  EXPECT_EQ(first->Value, 1);
  EXPECT_EQ(first->Label, "first");
  EXPECT_EQ(second->Value, 2);
  EXPECT_EQ(second->Label, "second");
  // An entry without properties is created and keeps its constructor values.
  EXPECT_EQ(third->Value, 0);
}

// A collection value replaces what the target holds instead of adding to it. The two entries added
// beforehand have to be gone even though the image brings none.
TEST_F(ComponentReaderTest, EmptyCollectionValueYieldsEmptyCollection) {
  TStandIn target(nullptr);
  target.Items.Add();
  target.Items.Add();
  const std::string data =
      TImageBuilder().Begin("TStandIn", "Obj").Name("Items").Type(TValueType::vaCollection).End().Finish().Data();
  ASSERT_EQ(ReadInto(target, data), "");
  EXPECT_EQ(target.Items.Count(), 0);
}

TEST_F(ComponentReaderTest, BinaryValueComesAsStreamOfExactlyItsLength) {
  // The length 4 is passed for the blob because its first byte is zero; without it the string
  // would end there and be empty.
  const std::string data = TImageBuilder()
                               .Begin("TStandIn", "Obj")
                               .Name("Blob").Binary(std::string("\x00\x01\x02\xFF", 4))
                               .Name("Left").Int(3)
                               .Finish()
                               .Data();
  TStandIn target(nullptr);
  ASSERT_EQ(ReadInto(target, data), "");
  // The property receives a stream that covers its own four bytes, so code that reads to the end
  // cannot run into the next property.
  EXPECT_EQ(target.BlobStreamSize, 4);
  EXPECT_EQ(target.Blob, (std::vector<uint8_t>{0, 1, 2, 0xFF}));
  EXPECT_EQ(target.Left(), 3);  // the reader went on right after the bytes
}

// The reader does not look up the named component. It passes the object, the property and the name
// to the handler, and setting the pointer is the handler's work. Without a handler the reference
// is dropped without an error.
TEST_F(ComponentReaderTest, ReferencesGoToTheHandlerOnly) {
  const std::string data = TImageBuilder().Begin("TStandIn", "Obj").Name("Buddy").Ident("Other").Finish().Data();
  TStandIn target(nullptr);
  ASSERT_EQ(ReadInto(target, data), "");
  EXPECT_EQ(target.Buddy(), nullptr);  // no handler: unresolved

  TStandIn other(nullptr);
  std::string seen;
  // The first read used up the stream, so the same image is loaded again. Buddy is still null at
  // this point, which means that a pointer found later came from the handler.
  Fill(stream_, data);
  TComponentReader reader(stream_);
  // The lambda holds references to seen and other, so both must live until ReadRootInto has
  // returned.
  reader.SetReferenceHandler([&](TPersistent& instance, const TPropInfo& property, const std::string& name) {
    seen = property.Name + "=" + name;
    property.SetComponent(instance, &other);
  });
  reader.ReadRootInto(target);
  EXPECT_EQ(seen, "Buddy=Other");
  EXPECT_EQ(target.Buddy(), &other);
}

// ReadComponent, unlike ReadRootInto, creates the object from the class name in the image. The
// lower-case tstandin still finds the class, and the new component is entered with the owner
// passed in.
TEST_F(ComponentReaderTest, CreatesTheNamedClassThroughTheRegistry) {
  TComponent owner(nullptr);
  Fill(stream_, TImageBuilder().Begin("tstandin", "Made").Name("Left").Int(42).Finish().Data());
  TComponent* made = TComponentReader(stream_).ReadComponent(&owner);
  auto* standIn = dynamic_cast<TStandIn*>(made);
  // Stops the test here, since the checks below dereference the pointer; the cast also proves that
  // the right class was made.
  ASSERT_NE(standIn, nullptr);
  EXPECT_EQ(standIn->Name(), "Made");
  EXPECT_EQ(standIn->Left(), 42);
  EXPECT_EQ(owner.FindComponent("MADE"), made);
}

// Property errors name the component and the full dotted path, even when an early step is the one
// that fails, and end with the reason. A component without a name appears under its class name,
// and so does a collection entry, whose message is then wrapped in that of the collection. Errors
// of the signature, the stream or the component name carry no such prefix.
TEST_F(ComponentReaderTest, ComponentStreamErrors) {
  struct Case {
    const char* what;
    std::string data;
    std::string error;
  };
  // The floating-point row gives the kind byte without a number behind it. Its expected text
  // therefore also shows that the kind is refused before a value is read, as reading one would run
  // out of data and give Stream read error.
  const std::vector<Case> cases = {
      {"wrong signature", "TPF1" + TImageBuilder().Name("TStandIn").Name("X").Finish().Data(), "Invalid stream format"},
      {"empty data", "", "Stream read error"},
      {"missing property", TImageBuilder().Begin("TStandIn", "Btn_X").Name("Colour").Int(1).Finish().Data(),
       "Error reading Btn_X.Colour: Property does not exist"},
      {"missing step of a path", TImageBuilder().Begin("TStandIn", "Obj").Name("Gradient.StartColor").Int(1).Finish().Data(),
       "Error reading Obj.Gradient.StartColor: Property does not exist"},
      {"missing last step", TImageBuilder().Begin("TStandIn", "Obj").Name("Font.Colour").Int(1).Finish().Data(),
       "Error reading Obj.Font.Colour: Property does not exist"},
      {"path through a plain value", TImageBuilder().Begin("TStandIn", "Obj").Name("Left.X").Int(1).Finish().Data(),
       "Error reading Obj.Left.X: Property does not exist"},
      {"string for an integer", TImageBuilder().Begin("TStandIn", "Obj").Name("Left").Str("1").Finish().Data(),
       "Error reading Obj.Left: Invalid property value"},
      {"integer for a Boolean", TImageBuilder().Begin("TStandIn", "Obj").Name("Visible").Int(1).Finish().Data(),
       "Error reading Obj.Visible: Invalid property value"},
      {"identifier for a string", TImageBuilder().Begin("TStandIn", "Obj").Name("Caption").Ident("x").Finish().Data(),
       "Error reading Obj.Caption: Invalid property value"},
      {"unknown enumeration value", TImageBuilder().Begin("TStandIn", "Obj").Name("Kind").Ident("skTiled").Finish().Data(),
       "Error reading Obj.Kind: Invalid property value"},
      {"unknown colour name", TImageBuilder().Begin("TStandIn", "Obj").Name("Color").Ident("clMauve").Finish().Data(),
       "Error reading Obj.Color: Invalid property value"},
      {"unknown set member", TImageBuilder().Begin("TStandIn", "Obj").Name("Options").Set({"soZ"}).Finish().Data(),
       "Error reading Obj.Options: Invalid property value"},
      {"value for an owned object", TImageBuilder().Begin("TStandIn", "Obj").Name("Font").Int(1).Finish().Data(),
       "Error reading Obj.Font: Invalid property value"},
      {"value for a read-only property",
       TImageBuilder().Begin("TStandIn", "Obj").Name("ControlClass").Str("TVButton").Finish().Data(),
       "Error reading Obj.ControlClass: Invalid property value"},
      {"integer in a string list",
       TImageBuilder().Begin("TStandIn", "Obj").Name("Lines.Strings").Type(TValueType::vaList).Int(1).End().Finish().Data(),
       "Error reading Obj.Lines.Strings: Invalid property value"},
      {"floating-point value", TImageBuilder().Begin("TStandIn", "Obj").Name("Left").Type(TValueType::vaExtended).Finish().Data(),
       "Error reading Obj.Left: Invalid property value"},
      {"error inside a collection entry",
       TImageBuilder().Begin("TStandIn", "Obj").Name("Items").Type(TValueType::vaCollection)
           .Type(TValueType::vaList).Name("Valu").Int(1).End().End().Finish().Data(),
       "Error reading Obj.Items: Error reading TStandItem.Valu: Property does not exist"},
      {"collection entry that is not a list",
       TImageBuilder().Begin("TStandIn", "Obj").Name("Items").Type(TValueType::vaCollection).Str("x").End().Finish().Data(),
       "Error reading Obj.Items: Invalid property value"},
      {"unnamed component", TImageBuilder().Begin("TStandIn", "").Name("Colour").Int(1).Finish().Data(),
       "Error reading TStandIn.Colour: Property does not exist"},
      {"name that is no identifier", TImageBuilder().Begin("TStandIn", "9 lives").Finish().Data(),
       "Component name \"9 lives\" is not valid"},
  };
  for (const Case& c : cases) {
    // A new target for each row keeps values or a name set before one failure from affecting the
    // next row.
    TStandIn target(nullptr);
    EXPECT_EQ(ReadInto(target, c.data), c.error) << c.what;
  }
}

// Reading does not roll back. Properties are applied one at a time, so Left and Caption keep their
// new values when Bogus fails, and Wide, which comes after it, is not reached and stays 0.
TEST_F(ComponentReaderTest, WhatWasReadBeforeAFailureStays) {
  const std::string data = TImageBuilder()
                               .Begin("TStandIn", "Obj")
                               .Name("Left").Int(77)
                               .Name("Caption").Str("kept")
                               .Name("Bogus").Int(1)
                               .Name("Wide").Int(5)
                               .Finish()
                               .Data();
  TStandIn target(nullptr);
  EXPECT_EQ(ReadInto(target, data), "Error reading Obj.Bogus: Property does not exist");
  EXPECT_EQ(target.Left(), 77);
  EXPECT_EQ(target.Caption(), "kept");
  EXPECT_EQ(target.Wide, 0);
}

// An unknown class has an exception type of its own. Only that type is caught, so a different
// exception fails the test even if its text were the same.
TEST_F(ComponentReaderTest, UnregisteredClassIsNotFound) {
  Fill(stream_, TImageBuilder().Begin("TVFoo", "X").Finish().Data());
  try {
    TComponentReader(stream_).ReadComponent(nullptr);
    // Reached only if the reader returned normally; FAIL then leaves the test function.
    FAIL() << "no error";
  } catch (const EClassNotFound& e) {
    EXPECT_STREQ(e.what(), "Class TVFoo not found");
  }
}

// Names must be unique within one owner, without regard to case: DESKTOP collides with Desktop.
// The message shows the spelling from the image, not that of the component already there.
TEST_F(ComponentReaderTest, NameTakenByAnotherComponentOfTheOwner) {
  // Declared first and so destroyed last: both components that name it as their owner are gone
  // before it.
  TComponent owner(nullptr);
  TStandIn first(&owner);
  first.SetName("Desktop");
  TStandIn second(&owner);
  TStandIn target(nullptr);
  Fill(stream_, TImageBuilder().Begin("TStandIn", "DESKTOP").Finish().Data());
  try {
    TComponentReader(stream_).ReadRootInto(second);
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "A component named DESKTOP already exists");
  }
}

// Cuts one complete image at each possible length. The properties cover several value kinds, so
// the cuts fall inside names, lengths, contents and end marks, and each must give the same plain
// error, without the property prefix.
TEST_F(ComponentReaderTest, EveryTruncationIsAReadError) {
  const std::string data = TImageBuilder()
                               .Begin("TStandIn", "Obj")
                               .Name("Left").Int(1000)
                               .Name("Wide").Int(100000)
                               .Name("Caption").Str(std::string(300, 'c'))
                               .Name("Options").Set({"soA", "soB"})
                               .Name("Blob").Binary("abcdef")
                               .Name("Lines.Strings").Type(TValueType::vaList).Str("a").End()
                               .Name("Items").Type(TValueType::vaCollection).Type(TValueType::vaList)
                               .Name("Label").Str("x").End().End()
                               .Finish()
                               .Data();
  // Length 0 is the empty stream. The full size is left out because that image is valid, while at
  // size minus one even the missing final end mark has to be noticed.
  for (size_t length = 0; length < data.size(); ++length) {
    TStandIn target(nullptr);
    EXPECT_EQ(ReadInto(target, data.substr(0, length)), "Stream read error") << "cut at " << length;
  }
}

// The lengths claim about two gigabytes while three bytes follow. The reader must report the
// shortage and not hand over a partial value.
TEST_F(ComponentReaderTest, LengthBeyondTheDataIsAReadError) {
  struct Case {
    const char* what;
    std::string data;
  };
  // Data is taken without Finish, so the image stops right after the property name and the value
  // can be added by hand.
  std::string hugeBinary = TImageBuilder().Begin("TStandIn", "Obj").Name("Blob").Data();
  // Kind byte 0x0A, then the length in little-endian order: FF FF FF 7F is 0x7FFFFFFF, the largest
  // signed 32-bit number.
  hugeBinary += std::string("\x0A\xFF\xFF\xFF\x7F", 5) + "abc";
  std::string hugeString = TImageBuilder().Begin("TStandIn", "Obj").Name("Caption").Data();
  // 00 00 00 80 is 0x80000000, which would be negative in a signed 32-bit integer, so this row
  // covers the sign as well as the size.
  hugeString += std::string("\x0C\x00\x00\x00\x80", 5) + "abc";
  const std::vector<Case> cases = {{"binary length", hugeBinary}, {"long string length", hugeString}};
  for (const Case& c : cases) {
    TStandIn target(nullptr);
    EXPECT_EQ(ReadInto(target, c.data), "Stream read error") << c.what;
  }
}

// The image also ends without closing marks. A reader without a depth limit would run into the end
// of the data and report Stream read error, so the expected text shows that the limit took effect
// first. It also reaches the caller without the Error reading prefix.
TEST_F(ComponentReaderTest, NestingIsBounded) {
  // Collections inside collection entries, far deeper than any real file.
  TImageBuilder deep;
  deep.Begin("TStandIn", "Obj").Name("Items");
  for (int i = 0; i < 200; ++i) deep.Type(TValueType::vaCollection).Type(TValueType::vaList).Name("Items");
  TStandIn target(nullptr);
  EXPECT_EQ(ReadInto(target, deep.Data()), "Invalid stream format");
}

// Children follow the end mark of the parent's properties. Each has a class name, a name,
// properties and children of its own, but no signature, which stands once at the front. The child
// is created by class name and can be found through the target, its owner.
TEST_F(ComponentReaderTest, ChildComponentsAreOwnedByTheComponentRead) {
  const std::string data = TImageBuilder()
                               .Begin("TStandIn", "Parent")
                               .End()  // no properties
                               .Name("TStandIn").Name("Child").Name("Left").Int(4).End().End()
                               .End()  // end of children
                               .Data();
  TStandIn target(nullptr);
  ASSERT_EQ(ReadInto(target, data), "");
  auto* child = dynamic_cast<TStandIn*>(target.FindComponent("Child"));
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->Left(), 4);
}

// The header is three fixed bytes, a name ended by a zero byte and six more bytes; the component
// image starts right after them. The name may have different lengths, so the reader has to look
// for its zero byte.
TEST_F(ComponentReaderTest, ResourceHeaderIsTestedAndSkipped) {
  const std::string image = TImageBuilder().Begin("TStandIn", "Obj").Name("Left").Int(9).Finish().Data();
  // The last four bytes are zero although an image follows, and the read still succeeds.
  const std::string header = std::string("\xFF\x0A\x00", 3) + "ANY NAME" + std::string("\x00\x30\x10\x00\x00\x00\x00", 7);
  TStandIn target(nullptr);
  Fill(stream_, header + image);
  TComponentReader(stream_).ReadResourceInto(target);
  EXPECT_EQ(target.Left(), 9);

  // One byte differs in each row: the first header byte, then the second, then the image's own
  // signature behind a good header. In the last row substr(4) drops the original TPF0 so that XPF0
  // takes its place.
  const std::vector<std::string> bad = {
      std::string("\xFE\x0A\x00", 3) + "N" + std::string("\x00\x30\x10\x00\x00\x00\x00", 7) + image,
      std::string("\xFF\x0B\x00", 3) + "N" + std::string("\x00\x30\x10\x00\x00\x00\x00", 7) + image,
      std::string("\xFF\x0A\x00", 3) + "N" + std::string("\x00\x30\x10\x00\x00\x00\x00", 7) + "XPF0" + image.substr(4),
  };
  for (const std::string& data : bad) {
    TStandIn other(nullptr);
    Fill(stream_, data);
    try {
      TComponentReader(stream_).ReadResourceInto(other);
      // ADD_FAILURE records the failure and lets the loop go on to the remaining rows, where FAIL
      // would leave the test.
      ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
      EXPECT_STREQ(e.what(), "Invalid stream format");
    }
  }
}

// Values can be read without a signature or component around them. The calls share one reader and
// each continues where the last one stopped. An integer in place of a string gives the bare
// reason, as there is no property to name.
TEST_F(ComponentReaderTest, StringValueOnItsOwn) {
  Fill(stream_, TImageBuilder().Str("short").Str(std::string(256, 'L')).Int(3).Data());
  TComponentReader reader(stream_);
  EXPECT_EQ(reader.ReadStringValue(), "short");
  // 256 is the first length that no longer fits in one byte, so this call covers the long string
  // kind.
  EXPECT_EQ(reader.ReadStringValue().size(), 256u);
  try {
    reader.ReadStringValue();
    FAIL() << "no error";
  } catch (const EReadError& e) {
    EXPECT_STREQ(e.what(), "Invalid property value");
  }
}

}  // namespace
}  // namespace tarvel::test
