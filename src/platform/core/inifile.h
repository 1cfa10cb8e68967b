// A configuration file in the Windows INI format: "[Section]" lines and "Key=Value" lines.
// Sections and keys are found without regard to case; the file is read afresh by every
// call and every write reaches the disk at once, atomically, keeping every other line
// (comments, blank lines, other sections, lines it does not understand) as it was. Between
// BeginUpdate and EndUpdate the writes collect in memory and reach the disk together, in
// one replace of the file. Only a regular file is read: anything else reads as empty.
#pragma once

#include <optional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/errors.h"

namespace tarvel {

class TFileWriter;
class TStringList;

// A write that could not be made: "Unable to write to %s: %s" (file, reason).
class EIniFileException : public Exception {
  using Exception::Exception;
};

class TIniFile : public TObject {
 public:
  // fileName is a system path resolved with ResolvePath. A missing or unreadable file
  // reads as empty: every read yields its default.
  explicit TIniFile(const std::string& fileName);

  const std::string& FileName() const { return file_name_; }  // as given
  const std::string& HostPath() const { return host_path_; }  // as resolved

  // What is read while the file itself does not exist (a host path; empty for nothing): the
  // settings another file held before this one took them over. The first write starts
  // from its text.
  void SetSeedFile(const std::string& hostPath) { seed_path_ = hostPath; }

  // From BeginUpdate on, reads and writes work on the file's text in memory; EndUpdate
  // writes it in one replace when it changed (raising as a write does, the text then
  // dropped), CancelUpdate drops it. Updates do not nest.
  void BeginUpdate();
  void EndUpdate();
  void CancelUpdate() { pending_.reset(); }
  bool Updating() const { return pending_.has_value(); }

  // The system calls a write goes through (not owned; the host's by default).
  void SetFileWriter(TFileWriter* writer);

  // The value with blanks trimmed and one pair of matching surrounding quotes removed;
  // defaultValue when the key is missing.
  std::string ReadString(const std::string& section, const std::string& ident,
                         const std::string& defaultValue) const;
  // Decimal, "$hex" or "0xhex"; anything unreadable yields defaultValue.
  int ReadInteger(const std::string& section, const std::string& ident, int defaultValue) const;
  // ReadInteger(..., defaultValue ? 1 : 0) != 0: "1" true, "0" false, any non-zero integer
  // true, anything unreadable the default.
  bool ReadBool(const std::string& section, const std::string& ident, bool defaultValue) const;

  // Replace the value of an existing key (its first occurrence, its spelling kept) or add
  // the key at the end of its section, or the section at the end of the file. A section or
  // key name that the format cannot hold (empty, with a line break, a key with '=', a
  // section with ']'), or a value with a line break, raises EIniFileException and the file
  // stays as it was; so does a failed write.
  void WriteString(const std::string& section, const std::string& ident, const std::string& value);
  void WriteInteger(const std::string& section, const std::string& ident, int value);
  void WriteBool(const std::string& section, const std::string& ident, bool value);  // "1" / "0"

  bool SectionExists(const std::string& section) const;
  bool ValueExists(const std::string& section, const std::string& ident) const;
  // The section names in file order (each once, as first spelled).
  void ReadSections(TStringList& strings) const;
  // The key names of a section in file order.
  void ReadSection(const std::string& section, TStringList& strings) const;
  // "key=value" for every key of a section.
  void ReadSectionValues(const std::string& section, TStringList& strings) const;
  // Removes the section's header and every line up to the next section.
  void EraseSection(const std::string& section);
  void DeleteKey(const std::string& section, const std::string& ident);
  // Outside an update every write is already on disk; nothing is buffered.
  void UpdateFile() {}

 protected:
  // The file's text, empty when it cannot be read or is no regular file (a folder, a
  // FIFO, a device: opened without waiting, never read).
  virtual std::string LoadText() const;
  // Replaces the file atomically (ReplaceFileContents). Raises EIniFileException on any
  // failure and then leaves the old file and no temporary file.
  virtual void SaveText(const std::string& text);

 private:
  // The text reads and writes work on: the update's, else the file's.
  std::string CurrentText() const;
  void Store(const std::string& text);

  std::string file_name_;
  std::string host_path_;
  std::string seed_path_;
  std::optional<std::string> pending_;  // the text of an update
  std::string pending_start_;           // the text the update started from
  TFileWriter* writer_ = nullptr;       // not owned
};

}  // namespace tarvel
