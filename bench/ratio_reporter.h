// A console reporter that also keeps each benchmark's time, so a program can print ratios after
// the table (ours against SDL's, against memcpy, ...).
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

inline double nanoseconds_per(benchmark::TimeUnit unit) {
  switch (unit) {
    case benchmark::kSecond: return 1e9;
    case benchmark::kMillisecond: return 1e6;
    case benchmark::kMicrosecond: return 1e3;
    default: return 1.0;
  }
}

// Keeps every run's time per iteration in nanoseconds, by benchmark name.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // With repetitions the median stands for the benchmark, otherwise the single run.
    for (const Run& r : runs) {
      if (r.error_occurred) continue;
      std::string name = r.benchmark_name();
      if (r.run_type == Run::RT_Aggregate) {
        if (r.aggregate_name != "median") continue;
        name = name.substr(0, name.size() - std::string("_median").size());
      } else if (r.repetitions > 1) {
        continue;
      }
      ns[name] = r.GetAdjustedRealTime() * nanoseconds_per(r.time_unit);
    }
  }
  std::map<std::string, double> ns;
};

}  // namespace bench
