/*
 * Builds a temporary folder that looks like an installed game: a link to the build's data, plus
 * the programs AddProgram places there. Failures are gathered in error_, which Ok() tests.
 */
#include "xvfb/program_folder.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace tarvel::test {

namespace fs = std::filesystem;

fs::path BinaryDir() {
  const char* dir = std::getenv("T3_BINARY_DIR");
  return fs::path(dir != nullptr && *dir != '\0' ? dir : T3_BINARY_DIR);
}

fs::path SourceFile(const std::string& relative) {
  const char* dir = std::getenv("T3_SOURCE_DIR");
  return fs::path(dir != nullptr && *dir != '\0' ? dir : T3_SOURCE_DIR) / relative;
}

TProgramFolder::TProgramFolder() {
  std::string pattern = (fs::temp_directory_path() / "t3-xvfb-XXXXXX").string();
  // mkdtemp replaces the X's in pattern itself; path_ is set only after it succeeds, so the
  // destructor has nothing to remove otherwise.
  if (::mkdtemp(pattern.data()) == nullptr) {
    error_ = "cannot make a temporary folder";
    return;
  }
  path_ = pattern;
  const fs::path data = BinaryDir() / "DATA";
  std::error_code ec;
  if (!fs::is_directory(data, ec)) {
    error_ = data.string() + " does not exist: build the game's data first";
    return;
  }
  // The target is made absolute because a relative one would be resolved from the new folder.
  fs::create_directory_symlink(fs::absolute(data, ec), path_ / "DATA", ec);
  if (ec) error_ = "cannot link " + data.string() + ": " + ec.message();
}

TProgramFolder::~TProgramFolder() {
  std::error_code ignored;
  // remove_all deletes the DATA link without following it, so the build's data stays.
  if (!path_.empty()) fs::remove_all(path_, ignored);
}

fs::path TProgramFolder::AddProgram(const std::string& name) {
  const fs::path source = BinaryDir() / name;
  const fs::path target = path_ / name;
  std::error_code ec;
  if (!fs::is_regular_file(source, ec)) {
    if (error_.empty()) error_ = source.string() + " does not exist: build it first";
    return target;
  }
  fs::create_hard_link(source, target, ec);
  // A hard link cannot cross file systems; the copy then overwrites ec with its own result.
  if (ec) fs::copy_file(source, target, ec);
  if (ec && error_.empty()) error_ = "cannot place " + source.string() + " in " + path_.string() + ": " + ec.message();
  return target;
}

void TProgramFolder::Write(const std::string& name, const std::string& text) const {
  std::ofstream(path_ / name, std::ios::binary | std::ios::trunc) << text;
}

// A file that cannot be opened reads as an empty string.
std::string TProgramFolder::Read(const std::string& name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace tarvel::test
