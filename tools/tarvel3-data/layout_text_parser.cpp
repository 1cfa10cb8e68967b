/*
 * Parses layout text by recursive descent into a TLayoutSource. TParser holds two tokens, current_
 * to act on and next_ to tell a property from a keyword; its methods begin at the first token of
 * their construct and leave current_ on the first one after it. Parse reads the header, then calls
 * Object for each window, and Object calls itself for nested objects and Property and Value for
 * assignments. A mistake ends the parse with an exception that carries the line, so no partial
 * result comes out.
 */
#include "layout_text_parser.h"

#include "layout_text_lexer.h"
#include "platform/core/errors.h"
#include "platform/core/strings.h"
#include "source_text.h"

namespace tarvel {

namespace {

class TParser {
 public:
  TParser(const std::string& text, const std::string& label) : lexer_(text, label) {
    // Both tokens must be filled before any test is made. The lexer therefore runs one token
    // ahead, and its own errors can surface before the parser reaches that place.
    current_ = lexer_.Next();
    next_ = lexer_.Next();
  }

  TLayoutSource Parse() {
    TLayoutSource source;
    ExpectKeyword("layout", "the text begins with: layout 'NAME'");
    source.Name = ExpectString("the layout's name");
    // The two library lines may come in either order or be left out, which leaves their names
    // empty. If one is repeated, the later one replaces the earlier.
    for (;;) {
      if (IsKeyword("images")) {
        Advance();
        source.ImageLibName = ExpectString("the image library's name");
        ExpectKeyword("in", "'in' and the image library's folder are expected");
        source.ImageLibFolder = ExpectString("the image library's folder");
      } else if (IsKeyword("sounds")) {
        Advance();
        source.SoundLibName = ExpectString("the sound library's name");
        ExpectKeyword("in", "'in' and the sound library's folder are expected");
        source.SoundLibFolder = ExpectString("the sound library's folder");
      } else {
        break;
      }
    }
    while (current_.Kind != TTokenKind::End) {
      // Object does not look at the keyword it skips, so it has to be checked before the call.
      if (!IsKeyword("object")) Fail("'object' is expected");
      source.Windows.push_back(Object(0));
    }
    return source;
  }

 private:
  // Windows, their controls and parts within parts; deeper nesting is surely a mistake.
  static constexpr int kMaxDepth = 24;

  void Advance() {
    // At the end of the text the lexer keeps giving End, so advancing there does no harm.
    current_ = next_;
    next_ = lexer_.Next();
  }
  [[noreturn]] void Fail(const std::string& message) const { lexer_.Fail(current_.Line, message + Found()); }
  std::string Found() const {
    switch (current_.Kind) {
      case TTokenKind::End: return " (found the end of the text)";
      case TTokenKind::Ident: return " (found " + current_.Text + ")";
      case TTokenKind::Symbol: return " (found " + current_.Text + ")";
      case TTokenKind::Integer: return " (found a number)";
      default: return " (found a string)";
    }
  }
  // The kind is tested first because Text can be empty for other kinds, while a symbol has exactly
  // one character.
  bool IsSymbol(char c) const { return current_.Kind == TTokenKind::Symbol && current_.Text[0] == c; }
  bool NextIsSymbol(char c) const { return next_.Kind == TTokenKind::Symbol && next_.Text[0] == c; }
  bool IsKeyword(const char* word) const {
    return current_.Kind == TTokenKind::Ident && SameText(current_.Text, word);
  }
  void ExpectKeyword(const char* word, const std::string& message) {
    if (!IsKeyword(word)) Fail(message);
    Advance();
  }
  void ExpectSymbol(char c, const std::string& message) {
    if (!IsSymbol(c)) Fail(message);
    Advance();
  }
  std::string ExpectIdent(const std::string& what) {
    if (current_.Kind != TTokenKind::Ident) Fail(what + " is expected");
    std::string name = current_.Text;
    Advance();
    return name;
  }
  std::string ExpectString(const std::string& what) {
    if (current_.Kind != TTokenKind::String) Fail(what + " is expected as a 'string'");
    return StringValue();
  }
  // A string token and the ones joined to it by '+'.
  std::string StringValue() {
    std::string text = current_.Text;
    Advance();
    // 'ab' + 'c' gives abc. Line ends are blanks to the lexer, so a long string can be spread over
    // several lines this way.
    while (IsSymbol('+')) {
      Advance();
      if (current_.Kind != TTokenKind::String) Fail("a string is expected after +");
      text += current_.Text;
      Advance();
    }
    return text;
  }

  // A property line begins with a name followed by '=' or '.'; anything else at that place
  // is a keyword.
  bool AtProperty() const {
    return current_.Kind == TTokenKind::Ident && (NextIsSymbol('=') || NextIsSymbol('.'));
  }

  // Expects current_ to be the word object. Windows are at depth 0, their controls at 1 and parts
  // from 2 on; the depth check bounds the recursion, accepting 24 and refusing 25.
  TSourceObject Object(int depth) {
    TSourceObject object;
    object.Line = current_.Line;
    if (depth > kMaxDepth) Fail("objects are nested too deeply");
    Advance();  // object
    const std::string first = ExpectIdent("the object's name and class");
    // The first name's meaning is known only now: before a colon it is the object's name, as in
    // Name: TClass, and without one it is the class of an unnamed object.
    if (IsSymbol(':')) {
      Advance();
      object.Name = first;
      object.ClassName = ExpectIdent("the object's class");
    } else {
      object.ClassName = first;
    }
    for (;;) {
      // This test must come before the keywords, so that a property that happens to be called end
      // or object is still read as one: end = 1 is an assignment. Properties and children go to
      // separate lists, so how they were interleaved in the text is not kept.
      if (AtProperty()) {
        object.Properties.push_back(Property());
      } else if (IsKeyword("object")) {
        object.Children.push_back(Object(depth + 1));
      } else if (IsKeyword("end")) {
        Advance();
        return object;
      } else if (current_.Kind == TTokenKind::End) {
        // Raised through the lexer directly, since the message needs no note of the token found.
        lexer_.Fail(current_.Line, "'end' is missing for the object " +
                                       (object.Name.empty() ? object.ClassName : object.Name) + " of line " +
                                       std::to_string(object.Line));
      } else {
        Fail("a property, 'object' or 'end' is expected in " +
             (object.Name.empty() ? object.ClassName : object.Name));
      }
    }
  }

  TSourceProperty Property() {
    TSourceProperty property;
    property.Line = current_.Line;
    property.Path = ExpectIdent("a property name");
    // The dots are separate tokens, so the path is put together again without any blanks that
    // stood around them.
    while (IsSymbol('.')) {
      Advance();
      property.Path += "." + ExpectIdent("a property name after the dot");
    }
    // The lexer limits single names, but a joined path can still grow past the length a short
    // string holds.
    if (property.Path.size() > 255) Fail("the property name is longer than 255 characters");
    ExpectSymbol('=', "'=' is expected after the property name " + property.Path);
    property.Value = Value(0);
    return property;
  }

  // Reads one value and leaves current_ behind it. The depth rises only through nested lists,
  // since sets hold plain names.
  TSourceValue Value(int depth) {
    TSourceValue value;
    if (depth > kMaxDepth) Fail("lists are nested too deeply");
    switch (current_.Kind) {
      case TTokenKind::Integer:
        value.Type = TSourceValue::Kind::Integer;
        // The lexer has already refused numbers outside 32 bits, so the cast loses nothing.
        value.Integer = static_cast<int32_t>(current_.Integer);
        Advance();
        return value;
      case TTokenKind::String:
        value.Type = TSourceValue::Kind::String;
        value.Text = StringValue();
        return value;
      case TTokenKind::Binary:
        value.Type = TSourceValue::Kind::Binary;
        value.Text = current_.Text;
        Advance();
        return value;
      case TTokenKind::Ident:
        value.Type = TSourceValue::Kind::Ident;
        value.Text = current_.Text;
        Advance();
        while (IsSymbol('.')) {  // a dotted identifier (a reference into another form)
          Advance();
          value.Text += "." + ExpectIdent("a name after the dot");
        }
        if (value.Text.size() > 255) Fail("the name is longer than 255 characters");
        return value;
      // Symbols and the end of the text are sorted out by the tests below.
      default:
        break;
    }
    if (IsSymbol('[')) {
      Advance();
      value.Type = TSourceValue::Kind::Set;
      // The empty set is handled first because the loop demands a name at each turn. For the same
      // reason [a, ] is refused.
      if (IsSymbol(']')) {
        Advance();
        return value;
      }
      for (;;) {
        value.Members.push_back(ExpectIdent("a set member"));
        if (IsSymbol(']')) {
          Advance();
          return value;
        }
        ExpectSymbol(',', "',' or ']' is expected in the set");
      }
    }
    if (IsSymbol('(')) {
      Advance();
      value.Type = TSourceValue::Kind::List;
      // List items follow one another without separators, as in (1 2 (3)); a comma between them
      // fails as a missing value.
      while (!IsSymbol(')')) {
        // Checked here so that an unclosed list is reported as such and not as a missing value.
        if (current_.Kind == TTokenKind::End) Fail("')' is expected at the end of the list");
        value.Items.push_back(Value(depth + 1));
      }
      Advance();
      return value;
    }
    if (IsSymbol('<')) Fail("collections are not part of a layout");
    // Fail does not return, so no return statement is needed after it.
    Fail("a value is expected");
  }

  TLexer lexer_;
  TToken current_;
  TToken next_;
};

}  // namespace

TLayoutSource ParseLayoutText(const std::string& utf8Text, const std::string& fileLabel) {
  // The lexer keeps a reference to this string, so it has to be a local that outlives the parser.
  // A byte order mark left in place would become a symbol ahead of the word layout, and the first
  // check would fail.
  const std::string text = WithoutByteOrderMark(utf8Text);
  return TParser(text, fileLabel).Parse();
}

}  // namespace tarvel
