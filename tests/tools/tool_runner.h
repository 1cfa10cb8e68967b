// Runs the built data tool as a subprocess and collects what it printed, and a temporary
// folder for its inputs and outputs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tarvel::test {

struct TToolResult {
  int Status = -1;  // the exit status; 128 + signal number when the tool was killed
  std::string Out;
  std::string Err;

  // Standard output parsed as JSON (a parse failure is an empty object and a test failure).
  nlohmann::ordered_json Json() const;
};

// ${T3_BINARY_DIR}/tarvel3-data.
std::string ToolPath();

// Runs the tool with the arguments in folder cwd (the current one when empty).
TToolResult RunTool(const std::vector<std::string>& args, const std::string& cwd = "");
// Runs program with the arguments in folder cwd, in this process's environment changed by env:
// "NAME=VALUE" sets a variable, "NAME" alone removes it.
TToolResult RunProgram(const std::string& program, const std::vector<std::string>& args, const std::string& cwd = "",
                       const std::vector<std::string>& env = {});

class TToolFolder {
 public:
  TToolFolder();
  ~TToolFolder();
  TToolFolder(const TToolFolder&) = delete;
  TToolFolder& operator=(const TToolFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  // Writes bytes to a file of the folder (folders on the way are made); its path.
  std::string Write(const std::string& name, const std::string& bytes) const;
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const;
  std::vector<uint8_t> Read(const std::string& name) const;
  bool Exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }

 private:
  std::filesystem::path path_;
};

// A file of the source tree: tests/fixtures/streams/NAME and tests/tools/layouts/NAME.
std::string StreamFixture(const std::string& name);
std::string LayoutSource(const std::string& name);
std::string ReadText(const std::string& path);

}  // namespace tarvel::test
