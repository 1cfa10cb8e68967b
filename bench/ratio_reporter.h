// A console reporter that keeps the time per iteration of every benchmark, so a benchmark
// program can print its subjects' ratios to their yardsticks measured in the same run. A
// benchmark repeated (--benchmark_repetitions) counts with its fastest repetition: on a shared
// machine whatever else runs only ever slows a repetition down, so the fastest is the one the
// rest of the machine disturbed least, for the subject and the yardstick alike.
// The program's arguments with five repetitions in a random order put first, so that flags
// given on the command line override them; for benchmark::Initialize.
class RepeatedRunArgs {
 public:
  RepeatedRunArgs(int argc, char** argv) : args_(argv, argv + argc) {
    args_.insert(args_.begin() + (argc > 0 ? 1 : 0), {repetitions_, interleaving_});
    count_ = static_cast<int>(args_.size());
  }
  int* Count() { return &count_; }
  char** Values() { return args_.data(); }

 private:
  char repetitions_[32] = "--benchmark_repetitions=5";
  char interleaving_[48] = "--benchmark_enable_random_interleaving=true";
  std::vector<char*> args_;
  int count_ = 0;
};

class RatioReporterBase : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const std::string name = run.run_name.str();
      if (run.run_type != Run::RT_Iteration || run.iterations <= 0 || run.error_occurred) continue;
      const double time = run.GetAdjustedRealTime();
      auto kept = times_.find(name);
      if (kept == times_.end() || time < kept->second) times_[name] = time;
    }
    ConsoleReporter::ReportRuns(runs);
  }

 protected:
  // One line "subject / yardstick = ratio"; nothing when either did not run.
  void Ratio(const std::string& subject, const std::string& yardstick) const {
    auto a = times_.find(subject);
    auto b = times_.find(yardstick);
    if (a == times_.end() || b == times_.end() || b->second <= 0) return;
    std::printf("  %-26s / %-26s = %6.2f\n", subject.c_str(), yardstick.c_str(), a->second / b->second);
  }
  // The fastest time per iteration of the benchmark (in its own unit); 0 when it did not run.
  double FastestTime(const std::string& name) const {
    auto kept = times_.find(name);
    return kept == times_.end() ? 0 : kept->second;
  }

 private:
  std::map<std::string, double> times_;
};

// Runs the benchmarks the arguments select, with five repetitions in a random order unless
// told otherwise, and prints the reporter's ratios; false (after saying why) for an argument
// the benchmark library does not know.
template <typename Reporter>
bool RunWithRatios(int argc, char** argv, Reporter& reporter) {
  RepeatedRunArgs args(argc, argv);
  benchmark::Initialize(args.Count(), args.Values());
  if (benchmark::ReportUnrecognizedArguments(*args.Count(), args.Values())) return false;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  return true;
}
