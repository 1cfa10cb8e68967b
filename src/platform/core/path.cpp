/*
 * Turns system names into host paths by walking them one step at a time from the program folder or
 * the root, listing a folder only when a step is not there as spelled. The program folder is
 * shared by all threads: it is worked out at first use unless set before, and it is read and
 * changed under its mutex and handed out as a copy.
 */
#include "platform/core/path.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <vector>

namespace tarvel {

namespace {

// The program folder, guarded: worker threads may open files too.
struct TProgramFolderState {
  std::mutex mutex;
  std::string folder;
  bool set = false;
};

// A local static is built at the first call, once even with several threads, so it also works
// during the start-up of other statics.
TProgramFolderState& FolderState() {
  static TProgramFolderState state;
  return state;
}

bool Exists(const std::string& path) {
  struct stat info {};
  // lstat does not follow links, so a link whose target is gone still counts as existing.
  return ::lstat(path.c_str(), &info) == 0;
}

// Folds A to Z only, whatever the locale; other bytes, such as those of UTF-8 letters, must be
// equal.
bool SameAsciiText(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    char y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

// The entry of folder spelled like step ignoring case (the smallest such name, so that the
// choice does not depend on the directory's order), or step itself when none is.
std::string MatchStep(const std::string& folder, const std::string& step) {
  DIR* dir = ::opendir(folder.empty() ? "/" : folder.c_str());
  if (dir == nullptr) return step;
  std::string best;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (SameAsciiText(name, step) && (best.empty() || name < best)) best = name;
  }
  ::closedir(dir);
  return best.empty() ? step : best;
}

std::string Join(const std::string& folder, const std::string& step) {
  if (folder.empty() || folder.back() == '/') return folder + step;
  return folder + "/" + step;
}

}  // namespace

std::string ExecutablePath() {
  std::vector<char> buffer(4096);
  const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  // readlink adds no terminating zero, so the length it returns sets the end. On failure the path
  // is empty.
  return n > 0 ? std::string(buffer.data(), static_cast<size_t>(n)) : std::string();
}

std::string ProgramFolder() {
  TProgramFolderState& state = FolderState();
  std::lock_guard lock(state.mutex);
  if (!state.set) {
    const std::string exe = ExecutablePath();
    const size_t slash = exe.rfind('/');
    // "/opt/tarvel3/tarvel3" has its last slash at 12 and gives "/opt/tarvel3"; "/game" gives "/",
    // and an unknown path gives the current folder.
    state.folder = slash == std::string::npos ? std::string(".") : exe.substr(0, slash == 0 ? 1 : slash);
    state.set = true;
  }
  return state.folder;
}

void SetProgramFolder(const std::string& folder) {
  TProgramFolderState& state = FolderState();
  std::lock_guard lock(state.mutex);
  std::string value = folder;
  for (char& c : value) {
    if (c == '\\') c = '/';
  }
  while (value.size() > 1 && value.back() == '/') value.pop_back();
  state.folder = value.empty() ? std::string(".") : value;
  // Keeps ProgramFolder from replacing the chosen folder with the executable's.
  state.set = true;
}

std::string HostSpelling(const std::string& name) {
  std::string spelled = name;
  for (char& c : spelled) {
    if (c == '\\') c = '/';
  }
  return spelled;
}

// With DATA/TEXTS.VTX in /opt/tarvel3, "data\texts.vtx" finds neither step as spelled, matches
// both in turn and gives "/opt/tarvel3/DATA/TEXTS.VTX".
std::string ResolvePath(const std::string& name) {
  const std::string path = HostSpelling(name);
  if (path.empty()) return ProgramFolder();
  if (path[0] == '/' && Exists(path)) return path;

  std::string result = path[0] == '/' ? std::string("/") : ProgramFolder();
  bool matching = Exists(result);  // once a step is missing, the rest is kept as given
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string step = path.substr(start, end - start);
    start = end + 1;
    if (step.empty() || step == ".") continue;
    if (step == "..") {
      // Kept in the path instead of cutting off the last step, since behind a symbolic link the
      // host's parent folder may be another one.
      result = Join(result, step);
      matching = matching && Exists(result);
      continue;
    }
    std::string candidate = Join(result, step);
    if (matching && !Exists(candidate)) candidate = Join(result, MatchStep(result, step));
    result = candidate;
    matching = matching && Exists(result);
  }
  return result;
}

}  // namespace tarvel
