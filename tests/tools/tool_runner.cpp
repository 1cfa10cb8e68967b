#include "tools/tool_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace tarvel::test {

nlohmann::ordered_json TToolResult::Json() const {
  // The last argument turns parse exceptions off, so bad text comes back as a discarded value.
  nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(Out, nullptr, false);
  if (parsed.is_discarded()) {
    ADD_FAILURE() << "standard output is not JSON: " << Out.substr(0, 200) << "\nstandard error: " << Err;
    return nlohmann::ordered_json::object();
  }
  return parsed;
}

std::string ToolPath() {
  // The environment is read on each call and wins over the compiled-in folder.
  const char* dir = std::getenv("T3_BINARY_DIR");
  return std::string(dir != nullptr ? dir : T3_BINARY_DIR) + "/tarvel3-data";
}

TToolResult RunTool(const std::vector<std::string>& args, const std::string& cwd) {
  return RunProgram(ToolPath(), args, cwd);
}

TToolResult RunProgram(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
                       const std::vector<std::string>& env) {
  TToolResult result;
  int out[2];
  int err[2];
  if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "cannot make pipes";
    return result;
  }
  const std::string& tool = program;
  std::vector<std::string> argvText{tool};
  argvText.insert(argvText.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : argvText) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The child's environment is made before the fork: the child only calls exec.
  std::vector<std::string> envText;
  const auto changed = [&](const std::string& entry) {
    const std::string name = entry.substr(0, entry.find('='));
    for (const std::string& change : env) {
      if (change.substr(0, change.find('=')) == name) return true;
    }
    return false;
  };
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (!changed(*entry)) envText.emplace_back(*entry);
  }
  for (const std::string& change : env) {
    if (change.find('=') != std::string::npos) envText.push_back(change);
  }
  std::vector<char*> envp;
  for (std::string& e : envText) envp.push_back(e.data());
  envp.push_back(nullptr);

  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) ::_exit(126);
    ::execve(tool.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.Out, &result.Err};
  int open = 2;
  while (open > 0) {
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
      char buffer[65536];
      const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        sinks[i]->append(buffer, static_cast<size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

TToolFolder::TToolFolder() {
  // mkdtemp replaces the six X characters in place, so pattern then holds the real name.
  std::string pattern = (std::filesystem::temp_directory_path() / "t3-tools-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot make a temporary folder";
  path_ = pattern;
}

TToolFolder::~TToolFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TToolFolder::Write(const std::string& name, const std::string& bytes) const {
  const std::filesystem::path file = path_ / name;
  std::filesystem::create_directories(file.parent_path());
  // The temporary stream closes at the end of this statement, so the bytes are written out before
  // the path is returned.
  std::ofstream(file, std::ios::binary) << bytes;
  return file.string();
}

std::string TToolFolder::Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
  return Write(name, std::string(bytes.begin(), bytes.end()));
}

std::vector<uint8_t> TToolFolder::Read(const std::string& name) const {
  const std::string text = ReadText(File(name));
  return std::vector<uint8_t>(text.begin(), text.end());
}

std::string StreamFixture(const std::string& name) {
  return std::string(T3_SOURCE_DIR) + "/tests/fixtures/streams/" + name;
}

std::string LayoutSource(const std::string& name) { return std::string(T3_SOURCE_DIR) + "/tests/tools/layouts/" + name; }

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace tarvel::test
