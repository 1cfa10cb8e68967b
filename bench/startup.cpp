// Whole-process figures of the game, measured on tarvel3-replay runs as child processes:
//
//  - start-up: the time from starting the process to its first frame, taken as the moment
//    the state the script writes after "frames 1" reaches this program's pipe; many runs
//    with warm caches, the median beside the median of starting a process that does nothing
//    (/bin/true through the same pipe), the floor any program has;
//  - the music's CPU: the child's CPU time (user and system, every thread) over a run of
//    many frames with the virtual clock advancing, with the music on against the music off
//    (CONFIG.INI PlayMIDI=1 / 0), in pairs of runs one after the other in alternating order
//    (or, with --side-by-side, at the same time), the median of the paired differences being
//    the figure; the least times, the system time and the context switches are shown beside
//    it. A run of the first frame alone is measured as well, so that the difference can also
//    be given against the CPU time of the frames alone.
//
// usage: bench_startup [--replay PATH] [--runs N] [--frames N] [--only startup|music]
//                      [--side-by-side]
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/path.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr double kStartupTargetMs = 300.0;
constexpr double kMusicTargetPercent = 5.0;
constexpr int kFrameMs = 16;

double NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double CpuMs(const rusage& usage) {
  auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// The value below which the fraction q of the values lies (nearest rank).
double Quantile(std::vector<double> values, double q) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t at = static_cast<size_t>(q * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(at, values.size() - 1)];
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct RunResult {
  bool Ok = false;
  std::string Error;
  double FirstOutputMs = 0;  // start to the first byte on standard output
  double ExitMs = 0;         // start to the end of the process
  double CpuMs = 0;          // user + system time of the child, every thread
  double SysMs = 0;          // of which system time
  double Switches = 0;       // context switches, voluntary and involuntary
  std::string Output;
};

// A child process with standard output into a pipe and standard error into a file.
class Child {
 public:
  // Starts argv; false (and Error set) when it cannot be started.
  bool Start(const std::vector<std::string>& argv, const fs::path& errFile) {
    argv0_ = argv[0];
    err_file_ = errFile;
    int out[2];
    if (pipe(out) != 0) {
      result_.Error = std::string("pipe: ") + std::strerror(errno);
      return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    start_ = NowMs();
    const int spawned = posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
      close(out[0]);
      result_.Error = "cannot start " + argv0_ + ": " + std::strerror(spawned);
      return false;
    }
    out_ = out[0];
    return true;
  }

  // Reads the output to its end, waits for the process and gives what it measured.
  RunResult Finish() {
    if (out_ < 0) return result_;
    char buffer[65536];
    bool first = true;
    for (;;) {
      const ssize_t n = read(out_, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      if (first) {
        result_.FirstOutputMs = NowMs() - start_;
        first = false;
      }
      result_.Output.append(buffer, static_cast<size_t>(n));
    }
    close(out_);
    out_ = -1;
    int status = 0;
    rusage usage{};
    while (wait4(pid_, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    result_.ExitMs = NowMs() - start_;
    result_.CpuMs = CpuMs(usage);
    result_.SysMs =
        static_cast<double>(usage.ru_stime.tv_sec) * 1e3 + static_cast<double>(usage.ru_stime.tv_usec) / 1e3;
    result_.Switches = static_cast<double>(usage.ru_nvcsw + usage.ru_nivcsw);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::ifstream err(err_file_);
      std::stringstream text;
      text << err.rdbuf();
      result_.Error = argv0_ + " ended with status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) +
                      (text.str().empty() ? std::string() : ": " + text.str());
      return result_;
    }
    result_.Ok = true;
    return result_;
  }

 private:
  std::string argv0_;
  fs::path err_file_;
  pid_t pid_ = 0;
  int out_ = -1;
  double start_ = 0;
  RunResult result_;
};

// Runs argv to its end.
RunResult Run(const std::vector<std::string>& argv, const fs::path& errFile) {
  Child child;
  child.Start(argv, errFile);
  return child.Finish();  // the error, when it could not start
}

// A program folder for the replay: DATA linked to the build's, a CONFIG.INI, the scripts.
class TempProgramFolder {
 public:
  explicit TempProgramFolder(const fs::path& data) {
    std::string pattern = (fs::temp_directory_path() / "t3_bench_startup_XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return;
    root_ = pattern;
    std::error_code ec;
    fs::create_directory_symlink(data, root_ / "DATA", ec);
    ok_ = !ec;
  }
  ~TempProgramFolder() {
    std::error_code ec;
    if (!root_.empty()) fs::remove_all(root_, ec);
  }
  bool Ok() const { return ok_; }
  const fs::path& Root() const { return root_; }

  // The game's settings: a window of 800 x 600 at 32 bits, the music on or off.
  bool WriteConfig(bool music) const {
    std::ofstream ini(root_ / "CONFIG.INI", std::ios::binary | std::ios::trunc);
    ini << "[Graphic]\r\nFullScreen=0\r\nSystemMem=0\r\nVBlank=1\r\nShowFPS=0\r\nWidth=800\r\nHeight=600\r\n"
        << "Bits=32\r\n[MIDI]\r\nPlayMIDI=" << (music ? 1 : 0) << "\r\n";
    return static_cast<bool>(ini);
  }
  fs::path WriteScript(const std::string& name, const std::string& text) const {
    const fs::path path = root_ / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return path;
  }

 private:
  fs::path root_;
  bool ok_ = false;
};

struct Options {
  std::string Replay;
  int Runs = 30;
  int Frames = 2000;
  bool Startup = true;
  bool Music = true;
  bool SideBySide = false;  // the two runs of a pair at the same time instead of one after the other
};

const char* kUsage =
    "usage: bench_startup [--replay PATH] [--runs N] [--frames N] [--only startup|music]\n"
    "                     [--side-by-side]\n";

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--replay" && hasValue) {
      options.Replay = argv[++i];
    } else if (arg == "--runs" && hasValue) {
      options.Runs = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--frames" && hasValue) {
      options.Frames = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--side-by-side") {
      options.SideBySide = true;
    } else if (arg == "--only" && hasValue) {
      const std::string what = argv[++i];
      if (what != "startup" && what != "music") return false;
      options.Startup = what == "startup";
      options.Music = what == "music";
    } else {
      return false;
    }
  }
  return true;
}

// The "presented" count of a state JSON, or -1 when the text has none.
int PresentedCount(const std::string& state) {
  const std::string key = "\"presented\":";
  const size_t at = state.find(key);
  if (at == std::string::npos) return -1;
  return std::atoi(state.c_str() + at + key.size());
}

// tarvel3-replay beside this program or one folder above it (the build folder).
std::string FindReplay() {
  const fs::path exe = fs::path(tarvel::ExecutablePath()).parent_path();
  for (const fs::path& folder : {exe, exe.parent_path()}) {
    if (fs::exists(folder / "tarvel3-replay")) return (folder / "tarvel3-replay").string();
  }
  return {};
}

void PrintSpread(const char* what, const std::vector<double>& values) {
  std::printf("  %-34s median %8.1f ms   min %8.1f   max %8.1f   (%zu runs)\n", what, Median(values),
              *std::min_element(values.begin(), values.end()), *std::max_element(values.begin(), values.end()),
              values.size());
}

bool MeasureStartup(const Options& options, const TempProgramFolder& folder) {
  if (!folder.WriteConfig(true)) return false;
  const fs::path script = folder.WriteScript("first_frame.replay", "frames 1\nstate -\n");
  const std::vector<std::string> replay = {options.Replay, "--root", folder.Root().string(), script.string()};
  const std::vector<std::string> idle = {"/bin/true"};
  const fs::path err = folder.Root() / "stderr.txt";
  // Warm the caches: the program, its libraries, the data files and the soundfont.
  for (int i = 0; i < 3; ++i) {
    const RunResult warm = Run(replay, err);
    if (!warm.Ok) {
      std::fprintf(stderr, "%s\n", warm.Error.c_str());
      return false;
    }
    if (PresentedCount(warm.Output) < 1) {
      std::fprintf(stderr, "tarvel3-replay presented no frame in its first pass\n");
      return false;
    }
  }
  std::vector<double> firstFrame, exit, cpu, floor;
  for (int i = 0; i < options.Runs; ++i) {
    const RunResult r = Run(replay, err);
    const RunResult t = Run(idle, err);
    if (!r.Ok || !t.Ok) {
      std::fprintf(stderr, "%s\n", (!r.Ok ? r.Error : t.Error).c_str());
      return false;
    }
    if (PresentedCount(r.Output) < 1) {
      std::fprintf(stderr, "tarvel3-replay presented no frame in its first pass\n");
      return false;
    }
    firstFrame.push_back(r.FirstOutputMs);
    exit.push_back(r.ExitMs);
    cpu.push_back(r.CpuMs);
    floor.push_back(t.ExitMs);
  }
  std::printf("Start-up (tarvel3-replay, frames 1 then the state; warm caches):\n");
  PrintSpread("process start to first frame", firstFrame);
  PrintSpread("process start to process end", exit);
  PrintSpread("CPU time of the whole run", cpu);
  PrintSpread("yardstick: /bin/true start to end", floor);
  const double median = Median(firstFrame);
  std::printf("  first frame: %.1f ms, %.1fx the empty process; target under %.0f ms: %s\n\n", median,
              Median(floor) > 0 ? median / Median(floor) : 0.0, kStartupTargetMs,
              median < kStartupTargetMs ? "met" : "MISSED");
  return true;
}

bool MeasureMusic(const Options& options, const fs::path& data) {
  // Two program folders, the music on in one and off in the other. The frames run with the
  // clock advancing as at 60 frames a second, and the script checks at the end that the music
  // is (or is not) playing, so that a silent "on" run cannot pass for one.
  const TempProgramFolder onFolder(data), offFolder(data);
  if (!onFolder.Ok() || !offFolder.Ok() || !onFolder.WriteConfig(true) || !offFolder.WriteConfig(false)) {
    std::fprintf(stderr, "Cannot make the program folders in %s\n", fs::temp_directory_path().c_str());
    return false;
  }
  std::string loop = "frames 1\n";
  for (int i = 0; i < options.Frames; ++i) loop += "wait " + std::to_string(kFrameMs) + "\nframes 1\n";
  const fs::path onScript = onFolder.WriteScript("music_on.replay", loop + "expect music.playing true\n");
  const fs::path offScript = offFolder.WriteScript("music_off.replay", loop + "expect music.playing false\n");
  const fs::path firstScript = offFolder.WriteScript("music_first.replay", "frames 1\n");
  auto replay = [&](const TempProgramFolder& folder, const fs::path& script) {
    return std::vector<std::string>{options.Replay, "--root", folder.Root().string(), script.string()};
  };

  // Pairs of runs close together in time, so that whatever else the machine does weighs on
  // both of a pair alike; the paired differences are the figure.
  struct Sample {
    std::vector<double> Cpu, Sys, Switches;
  } on, off;
  std::vector<double> pairedPercent, first;
  const int pairs = std::max(3, options.Runs / 2);
  for (int i = -1; i < pairs; ++i) {  // the first pair warms the caches and is not counted
    Child a, b;
    RunResult onRun, offRun;
    bool started = true;
    if (options.SideBySide) {
      started = a.Start(replay(onFolder, onScript), onFolder.Root() / "stderr.txt") &&
                b.Start(replay(offFolder, offScript), offFolder.Root() / "stderr.txt");
      onRun = a.Finish();
      offRun = b.Finish();
    } else if (i % 2 == 0) {  // one after the other, the order alternating
      onRun = Run(replay(onFolder, onScript), onFolder.Root() / "stderr.txt");
      offRun = Run(replay(offFolder, offScript), offFolder.Root() / "stderr.txt");
    } else {
      offRun = Run(replay(offFolder, offScript), offFolder.Root() / "stderr.txt");
      onRun = Run(replay(onFolder, onScript), onFolder.Root() / "stderr.txt");
    }
    const RunResult firstRun = Run(replay(offFolder, firstScript), offFolder.Root() / "stderr.txt");
    for (const RunResult* r : {&std::as_const(onRun), &std::as_const(offRun), &firstRun}) {
      if (!started || !r->Ok) {
        std::fprintf(stderr, "%s\n", r->Error.c_str());
        return false;
      }
    }
    if (i < 0) continue;
    for (auto [sample, run] : {std::pair{&on, &onRun}, std::pair{&off, &offRun}}) {
      sample->Cpu.push_back(run->CpuMs);
      sample->Sys.push_back(run->SysMs);
      sample->Switches.push_back(run->Switches);
    }
    first.push_back(firstRun.CpuMs);
    pairedPercent.push_back((onRun.CpuMs - offRun.CpuMs) / offRun.CpuMs * 100);
  }
  const double virtualSeconds = options.Frames * kFrameMs / 1000.0;
  std::printf(
      "The music's CPU (tarvel3-replay, %d frames over %.1f s of virtual time, main menu;\n"
      "music on and off in pairs, %s):\n",
      options.Frames, virtualSeconds, options.SideBySide ? "side by side" : "one after the other");
  PrintSpread("CPU, music on", on.Cpu);
  PrintSpread("CPU, music off", off.Cpu);
  PrintSpread("of which system time, music on", on.Sys);
  PrintSpread("of which system time, music off", off.Sys);
  PrintSpread("CPU of the first frame alone", first);
  std::printf("  %-34s median %8.0f        music off: %.0f\n", "context switches, music on", Median(on.Switches),
              Median(off.Switches));

  const double paired = Median(pairedPercent);
  const double leastOff = *std::min_element(off.Cpu.begin(), off.Cpu.end());
  const double least = (*std::min_element(on.Cpu.begin(), on.Cpu.end()) - leastOff) / leastOff * 100;
  const double startup = Median(first);
  const double framesOff = Median(off.Cpu) - startup;
  const double framesOn = Median(on.Cpu) - startup;
  std::printf(
      "  music on against off, whole process: median of %zu paired differences %+.1f %% "
      "(quartiles %+.1f %% to %+.1f %%)\n",
      pairedPercent.size(), paired, Quantile(pairedPercent, 0.25), Quantile(pairedPercent, 0.75));
  std::printf("  the least CPU time of each setting: %+.1f %%\n", least);
  std::printf("  per frame: %+.1f us of CPU, %+.1f us of it system time, %+.2f context switches\n",
              (Median(on.Cpu) - Median(off.Cpu)) * 1000 / options.Frames,
              (Median(on.Sys) - Median(off.Sys)) * 1000 / options.Frames,
              (Median(on.Switches) - Median(off.Switches)) / options.Frames);
  std::printf("  of the frames alone (start-up taken off): %.1f ms against %.1f ms, %+.1f %%\n", framesOn, framesOff,
              framesOff > 0 ? (framesOn - framesOff) / framesOff * 100 : 0.0);
  std::printf("  target: the play thread's polling raises the CPU time by at most %.0f %%: %s\n", kMusicTargetPercent,
              paired <= kMusicTargetPercent ? "met" : "MISSED");
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fputs(kUsage, stderr);
    return 1;
  }
  if (options.Replay.empty()) options.Replay = FindReplay();
  if (options.Replay.empty() || !fs::exists(options.Replay)) {
    std::fprintf(stderr, "No tarvel3-replay beside %s or above it: build it, or name it with --replay\n",
                 tarvel::ExecutablePath().c_str());
    return 2;
  }
  options.Replay = fs::absolute(options.Replay).string();
  const fs::path data = fs::path(options.Replay).parent_path() / "DATA";
  if (!fs::is_directory(data)) {
    std::fprintf(stderr, "No DATA folder beside %s: build the game's data first\n", options.Replay.c_str());
    return 2;
  }
  TempProgramFolder folder(data);
  if (!folder.Ok()) {
    std::fprintf(stderr, "Cannot make a program folder in %s\n", fs::temp_directory_path().c_str());
    return 2;
  }
  if (options.Startup && !MeasureStartup(options, folder)) return 1;
  if (options.Music && !MeasureMusic(options, data)) return 1;
  return 0;
}
