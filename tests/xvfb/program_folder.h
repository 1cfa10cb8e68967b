// A fresh program folder for one run of the game or of the replay tool: the build's program
// file placed in it (a hard link, else a copy, so that the program takes this folder as its
// own) and a link to the build's DATA/. It is removed with everything in it afterwards.
#pragma once

#include <filesystem>
#include <string>

namespace tarvel::test {

// The build folder: $T3_BINARY_DIR, else the one the test program was built in.
std::filesystem::path BinaryDir();
// A file of the source tree.
std::filesystem::path SourceFile(const std::string& relative);

class TProgramFolder {
 public:
  TProgramFolder();
  ~TProgramFolder();
  TProgramFolder(const TProgramFolder&) = delete;
  TProgramFolder& operator=(const TProgramFolder&) = delete;

  // False (Error() says why) when the folder, the link to DATA/ or a program could not be
  // made, for example because the build has not made them.
  bool Ok() const { return error_.empty(); }
  const std::string& Error() const { return error_; }
  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path File(const std::string& name) const { return path_ / name; }

  // Places the build's program NAME in the folder; its path here.
  std::filesystem::path AddProgram(const std::string& name);
  void Write(const std::string& name, const std::string& text) const;
  std::string Read(const std::string& name) const;

 private:
  std::filesystem::path path_;
  std::string error_;
};

}  // namespace tarvel::test
