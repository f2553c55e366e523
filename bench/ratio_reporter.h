// A console reporter that also keeps each benchmark's time, so a program can print ratios after
// the table (ours against SDL's, against memcpy, ...).
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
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

  // One line "what  a / b" when both benchmarks ran (below 1: a is faster).
  void print_ratio(const std::string& what, const std::string& a, const std::string& b) const {
    const auto ta = ns.find(a), tb = ns.find(b);
    if (ta == ns.end() || tb == ns.end() || tb->second <= 0) return;
    std::printf("%-52s %7.3f  (%s / %s)\n", what.c_str(), ta->second / tb->second, a.c_str(),
                b.c_str());
  }
};

}  // namespace bench
