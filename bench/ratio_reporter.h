// A console reporter that keeps the time per iteration of every benchmark (the median when
// it is repeated), so a benchmark program can print its subjects' ratios to their yardsticks
// measured in the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class RatioReporterBase : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const std::string name = run.run_name.str();
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        times_[name] = run.GetAdjustedRealTime();
        medians_[name] = true;
      } else if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !medians_[name]) {
        times_[name] = run.GetAdjustedRealTime();
      }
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
  std::map<std::string, bool> medians_;
};
