#include "platform/core/inifile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/core/classes.h"
#include "platform/core/file_replace.h"
#include "platform/core/path.h"
#include "platform/core/strings.h"

namespace tarvel {

namespace {

// lkOther holds blanks, comments and lines without '='; lookups pass over them, and they are
// written back as they came.
enum class TLineKind { lkOther, lkSection, lkKey };

// One line of the file as it stands, with what it means.
struct TIniLine {
  std::string body;  // without its line break
  std::string eol;   // "\r\n", "\n", "\r" or "" for a last line without one
  TLineKind kind = TLineKind::lkOther;
  // Must agree with body: code that changes body may replace only what follows the '=' unless it
  // sets name again.
  std::string name;  // section or key name, trimmed
};

// Cuts text so that JoinLines gives back exactly the same bytes. "a=1\r\n\r\nb" becomes three
// lines with breaks "\r\n", "\r\n" and "". A break at the very end of the text adds no further
// empty line.
std::vector<TIniLine> SplitLines(const std::string& text) {
  std::vector<TIniLine> lines;
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    TIniLine line;
    const size_t start = i;
    while (i < n && text[i] != '\r' && text[i] != '\n') ++i;
    line.body = text.substr(start, i - start);
    if (i < n && text[i] == '\r') {
      // CR LF must be taken as one break; as two, it would put a blank line after every real one.
      line.eol = (i + 1 < n && text[i + 1] == '\n') ? "\r\n" : "\r";
    } else if (i < n) {
      line.eol = "\n";
    }
    // Steps over the break by its own length, 0 to 2. It is 0 only at the end of the text, where
    // the loop stops anyway.
    i += line.eol.size();
    const std::string trimmed = Trim(line.body);
    if (!trimmed.empty() && trimmed[0] == '[') {
      const size_t close = trimmed.find(']');
      line.kind = TLineKind::lkSection;
      // Text after the ']' is ignored: in "[ Video ] x" the bracket is at 8, so the 7 characters
      // from 1 are taken and trimmed to "Video". Without a ']' the rest of the line is the name.
      line.name = Trim(trimmed.substr(1, close == std::string::npos ? std::string::npos : close - 1));
    } else if (!trimmed.empty() && trimmed[0] != ';') {
      // The first '=' parts name and value, so "a=b=c" is key "a" with value "b=c". A line with
      // none stays lkOther.
      const size_t eq = trimmed.find('=');
      if (eq != std::string::npos) {
        line.kind = TLineKind::lkKey;
        line.name = Trim(trimmed.substr(0, eq));
      }
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

std::string JoinLines(const std::vector<TIniLine>& lines) {
  std::string text;
  for (const TIniLine& line : lines) {
    text += line.body;
    text += line.eol;
  }
  return text;
}

// The line break the file uses: CR LF unless it is all LF.
std::string FileLineBreak(const std::string& text) {
  // A single CR LF anywhere decides for CR LF, even among LF lines. A new or empty file gets CR LF
  // too.
  if (text.find("\r\n") != std::string::npos) return "\r\n";
  if (text.find('\n') != std::string::npos) return "\n";
  return "\r\n";
}

// Needs an lkKey line, which is sure to have an '='. Quotes go after the trimming, so blanks
// inside them survive: a value written as " hi " in quotes keeps both blanks. The size test keeps
// a lone quote character from counting as its own partner.
std::string ValueOf(const TIniLine& line) {
  std::string value = Trim(line.body.substr(line.body.find('=') + 1));
  if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0]) {
    value = value.substr(1, value.size() - 2);
  }
  return value;
}

// The index of the first header of the section, or -1.
int FindSection(const std::vector<TIniLine>& lines, const std::string& section) {
  // Compares section as given with names that were trimmed when parsed, so a caller with stray
  // blanks must trim first, as WriteString does. When a header is repeated, reads and writes see
  // the first one only.
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].kind == TLineKind::lkSection && SameText(lines[i].name, section)) return static_cast<int>(i);
  }
  return -1;
}

// The end (exclusive) of the section whose header is at index header.
size_t SectionEnd(const std::vector<TIniLine>& lines, size_t header) {
  size_t i = header + 1;
  while (i < lines.size() && lines[i].kind != TLineKind::lkSection) ++i;
  return i;
}

// Accepts the -1 of FindSection, so callers can chain the two without a test between. The search
// stops at the next header, and the first of several equal keys wins.
int FindKey(const std::vector<TIniLine>& lines, int header, const std::string& ident) {
  if (header < 0) return -1;
  const size_t end = SectionEnd(lines, static_cast<size_t>(header));
  for (size_t i = static_cast<size_t>(header) + 1; i < end; ++i) {
    if (lines[i].kind == TLineKind::lkKey && SameText(lines[i].name, ident)) return static_cast<int>(i);
  }
  return -1;
}

// A break inside a name or value would come back from the next SplitLines as an extra line,
// perhaps a key or header of its own.
bool HasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

}  // namespace

// The path is resolved once, here; a later change of the program folder does not move this object
// to another file.
TIniFile::TIniFile(const std::string& fileName) : file_name_(fileName), host_path_(ResolvePath(fileName)) {}

namespace {

// The text of a regular file, empty for anything else. Opened without blocking, so that a
// FIFO with no writer does not hold the start.
std::string ReadRegularFile(const std::string& hostPath, bool* missing) {
  const int fd = ::open(hostPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (missing != nullptr) *missing = fd < 0 && errno == ENOENT;
  if (fd < 0) return std::string();
  struct stat info {};
  std::string text;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    char buffer[65536];
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      text.append(buffer, static_cast<size_t>(n));
    }
  }
  ::close(fd);
  return text;
}

}  // namespace

std::string TIniFile::LoadText() const {
  bool missing = false;
  std::string text = ReadRegularFile(host_path_, &missing);
  if (missing && !seed_path_.empty()) text = ReadRegularFile(seed_path_, nullptr);
  return text;
}

void TIniFile::SaveText(const std::string& text) {
  const int error = ReplaceFileContents(host_path_, text, writer_ != nullptr ? *writer_ : HostFileWriter());
  if (error != 0) {
    throw EIniFileException(Format("Unable to write to %s: %s", HostSpelling(file_name_).c_str(), std::strerror(error)));
  }
}

void TIniFile::SetFileWriter(TFileWriter* writer) { writer_ = writer; }

std::string TIniFile::CurrentText() const { return pending_ ? *pending_ : LoadText(); }

void TIniFile::Store(const std::string& text) {
  if (pending_) {
    *pending_ = text;
  } else {
    SaveText(text);
  }
}

void TIniFile::BeginUpdate() {
  pending_start_ = LoadText();
  pending_ = pending_start_;
}

void TIniFile::EndUpdate() {
  if (!pending_) return;
  const std::string text = std::move(*pending_);
  pending_.reset();
  struct stat info {};
  // Nothing changed and the file holds it already: nothing to write, but what a write killed
  // before its rename left beside the file goes all the same.
  if (text == pending_start_ && ::stat(host_path_.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
    RemoveReplaceTemporaries(host_path_);
    return;
  }
  SaveText(text);
}

std::string TIniFile::ReadString(const std::string& section, const std::string& ident,
                                 const std::string& defaultValue) const {
  const std::vector<TIniLine> lines = SplitLines(CurrentText());
  const int key = FindKey(lines, FindSection(lines, section), ident);
  return key < 0 ? defaultValue : ValueOf(lines[static_cast<size_t>(key)]);
}

int TIniFile::ReadInteger(const std::string& section, const std::string& ident, int defaultValue) const {
  return StrToIntDef(ReadString(section, ident, std::string()), defaultValue);
}

bool TIniFile::ReadBool(const std::string& section, const std::string& ident, bool defaultValue) const {
  // Text such as "yes" is no integer, so it reads as whatever the default is.
  return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TIniFile::WriteString(const std::string& section, const std::string& ident, const std::string& value) {
  auto refuse = [&](const char* what, const std::string& text) {
    throw EIniFileException(
        Format("Unable to write to %s: invalid %s \"%s\"", HostSpelling(file_name_).c_str(), what, text.c_str()));
  };
  const std::string sectionName = Trim(section);
  const std::string keyName = Trim(ident);
  if (sectionName.empty() || HasLineBreak(section) || section.find(']') != std::string::npos) {
    refuse("section name", section);
  }
  if (keyName.empty() || HasLineBreak(ident) || ident.find('=') != std::string::npos || keyName[0] == '[' ||
      keyName[0] == ';') {
    refuse("key name", ident);
  }
  if (HasLineBreak(value)) refuse("value", value);

  const std::string text = CurrentText();
  std::vector<TIniLine> lines = SplitLines(text);
  const std::string eol = FileLineBreak(text);
  const int header = FindSection(lines, sectionName);
  const int key = FindKey(lines, header, keyName);
  if (key >= 0) {
    TIniLine& line = lines[static_cast<size_t>(key)];
    const std::string newBody = line.body.substr(0, line.body.find('=') + 1) + value;
    if (newBody == line.body) return;  // already so: nothing to write
    line.body = newBody;
  } else {
    TIniLine added{keyName + "=" + value, eol, TLineKind::lkKey, keyName};
    if (header >= 0) {
      // After the section's last non-blank line, before the blank lines that part it from
      // the next section.
      size_t at = SectionEnd(lines, static_cast<size_t>(header));
      while (at > static_cast<size_t>(header) + 1 && Trim(lines[at - 1].body).empty()) --at;
      if (lines[at - 1].eol.empty()) lines[at - 1].eol = eol;
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), added);
    } else {
      if (!lines.empty() && lines.back().eol.empty()) lines.back().eol = eol;
      if (!lines.empty() && !Trim(lines.back().body).empty()) lines.push_back(TIniLine{"", eol, TLineKind::lkOther, ""});
      lines.push_back(TIniLine{"[" + sectionName + "]", eol, TLineKind::lkSection, sectionName});
      lines.push_back(added);
    }
  }
  Store(JoinLines(lines));
}

void TIniFile::WriteInteger(const std::string& section, const std::string& ident, int value) {
  WriteString(section, ident, IntToStr(value));
}

void TIniFile::WriteBool(const std::string& section, const std::string& ident, bool value) {
  WriteString(section, ident, value ? "1" : "0");
}

bool TIniFile::SectionExists(const std::string& section) const {
  return FindSection(SplitLines(CurrentText()), section) >= 0;
}

bool TIniFile::ValueExists(const std::string& section, const std::string& ident) const {
  const std::vector<TIniLine> lines = SplitLines(CurrentText());
  return FindKey(lines, FindSection(lines, section), ident) >= 0;
}

void TIniFile::ReadSections(TStringList& strings) const {
  strings.Clear();
  for (const TIniLine& line : SplitLines(CurrentText())) {
    if (line.kind == TLineKind::lkSection && strings.IndexOf(line.name) < 0) strings.Add(line.name);
  }
}

void TIniFile::ReadSection(const std::string& section, TStringList& strings) const {
  strings.Clear();
  const std::vector<TIniLine> lines = SplitLines(CurrentText());
  const int header = FindSection(lines, section);
  if (header < 0) return;
  const size_t end = SectionEnd(lines, static_cast<size_t>(header));
  for (size_t i = static_cast<size_t>(header) + 1; i < end; ++i) {
    if (lines[i].kind == TLineKind::lkKey && strings.IndexOf(lines[i].name) < 0) strings.Add(lines[i].name);
  }
}

void TIniFile::ReadSectionValues(const std::string& section, TStringList& strings) const {
  strings.Clear();
  const std::vector<TIniLine> lines = SplitLines(CurrentText());
  const int header = FindSection(lines, section);
  if (header < 0) return;
  const size_t end = SectionEnd(lines, static_cast<size_t>(header));
  TStringList seen;
  for (size_t i = static_cast<size_t>(header) + 1; i < end; ++i) {
    if (lines[i].kind != TLineKind::lkKey || seen.IndexOf(lines[i].name) >= 0) continue;
    seen.Add(lines[i].name);
    strings.Add(lines[i].name + "=" + ValueOf(lines[i]));
  }
}

void TIniFile::EraseSection(const std::string& section) {
  std::vector<TIniLine> lines = SplitLines(CurrentText());
  bool changed = false;
  for (int header = FindSection(lines, section); header >= 0; header = FindSection(lines, section)) {
    const size_t end = SectionEnd(lines, static_cast<size_t>(header));
    lines.erase(lines.begin() + header, lines.begin() + static_cast<std::ptrdiff_t>(end));
    changed = true;
  }
  if (changed) Store(JoinLines(lines));
}

void TIniFile::DeleteKey(const std::string& section, const std::string& ident) {
  std::vector<TIniLine> lines = SplitLines(CurrentText());
  const int header = FindSection(lines, section);
  bool changed = false;
  for (int key = FindKey(lines, header, ident); key >= 0; key = FindKey(lines, header, ident)) {
    lines.erase(lines.begin() + key);
    changed = true;
  }
  if (changed) Store(JoinLines(lines));
}

}  // namespace tarvel
