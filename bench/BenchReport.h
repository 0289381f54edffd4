#pragma once
// Runs the registered benchmarks as interleaved repetitions and prints the goals as
// ratios of medians measured side by side in the same run, so they hold on a noisy machine.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tp::bench {

class MedianCollector : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
        medians_[r.run_name.str()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  // Median real time of a benchmark by its name ("BM_Foo/100"), in its display unit.
  double Median(const std::string& name) const {
    auto it = medians_.find(name);
    return it == medians_.end() ? NAN : it->second;
  }

 private:
  std::map<std::string, double> medians_;
};

struct Goal {
  std::string what;
  double value;
  std::string goal;
  bool met;
};

inline int Run(int argc, char** argv, const std::function<std::vector<Goal>(const MedianCollector&)>& goals) {
  std::vector<char*> args(argv, argv + argc);
  std::string reps = "--benchmark_repetitions=5", inter = "--benchmark_enable_random_interleaving=true",
              agg = "--benchmark_report_aggregates_only=true";
  args.push_back(reps.data());
  args.push_back(inter.data());
  args.push_back(agg.data());
  int n = static_cast<int>(args.size());
  benchmark::Initialize(&n, args.data());
  MedianCollector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::Shutdown();
  bool all = true;
  std::printf("\n%-62s %12s  %-14s %s\n", "goal", "measured", "target", "");
  for (const Goal& g : goals(collector)) {
    std::printf("%-62s %12.3f  %-14s %s\n", g.what.c_str(), g.value, g.goal.c_str(), g.met ? "ok" : "MISSED");
    all = all && g.met;
  }
  return all ? 0 : 1;
}

}  // namespace tp::bench
