// A console reporter that keeps the time per iteration of every benchmark, so a benchmark
// program can print its subjects' ratios to their yardsticks measured in the same run. A
// benchmark repeated (--benchmark_repetitions) counts with its fastest repetition: on a shared
// machine whatever else runs only ever slows a repetition down, so the fastest is the one the
// rest of the machine disturbed least, for the subject and the yardstick alike.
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

 private:
  std::map<std::string, double> times_;
};
