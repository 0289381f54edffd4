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
      if (r.run_type == Run::RT_Aggregate) {
        // By the name and arguments only ("BM_Foo/100"), whatever iteration settings it ran with.
        const std::string key =
            r.run_name.function_name + (r.run_name.args.empty() ? "" : "/" + r.run_name.args) + "@" + r.aggregate_name;
        real_[key] = r.GetAdjustedRealTime();
        cpu_[key] = r.GetAdjustedCPUTime();
        for (const auto& [counter, c] : r.counters) counters_[key + ":" + counter] = c.value;
      }
    ConsoleReporter::ReportRuns(runs);
  }
  // Median real time of a benchmark by its name ("BM_Foo/100"), in its display unit.
  double Median(const std::string& name) const { return Find(real_, name + "@median"); }
  // CPU time of the main thread, by aggregate ("median", or one a benchmark adds: "max").
  double Cpu(const std::string& name, const std::string& aggregate = "median") const {
    return Find(cpu_, name + "@" + aggregate);
  }
  double Counter(const std::string& name, const std::string& counter, const std::string& aggregate = "median") const {
    return Find(counters_, name + "@" + aggregate + ":" + counter);
  }

 private:
  static double Find(const std::map<std::string, double>& m, const std::string& key) {
    auto it = m.find(key);
    return it == m.end() ? NAN : it->second;
  }
  std::map<std::string, double> real_, cpu_, counters_;
};

// The slowest repetition, for goals with a floor as well as a typical value.
inline double MaxOf(const std::vector<double>& v) {
  double m = v.empty() ? NAN : v[0];
  for (double x : v) m = x > m ? x : m;
  return m;
}

struct Goal {
  std::string what;
  double value;
  std::string goal;
  bool met;  // a NAN measurement (the benchmark did not run) never meets its goal
};

// Prints the goals as Run does (for programs that measure without Google Benchmark); 0 when
// every goal is met.
inline int PrintGoals(const std::vector<Goal>& goals) {
  bool all = true;
  std::printf("\n%-62s %12s  %-14s %s\n", "goal", "measured", "target", "");
  for (const Goal& g : goals) {
    const bool met = g.met && !std::isnan(g.value);
    std::printf("%-62s %12.3f  %-14s %s\n", g.what.c_str(), g.value, g.goal.c_str(), met ? "ok" : "MISSED");
    std::fprintf(stderr, "GOAL\t%s\t%.3f\t%s\t%s\n", g.what.c_str(), g.value, g.goal.c_str(), met ? "ok" : "MISSED");
    all = all && met;
  }
  return all ? 0 : 1;
}

// `repetitions`: more for measurements short enough to afford them and noisy enough to need them.
inline int Run(int argc, char** argv, const std::function<std::vector<Goal>(const MedianCollector&)>& goals,
               int repetitions = 5) {
  std::vector<char*> args(argv, argv + argc);
  std::string reps = "--benchmark_repetitions=" + std::to_string(repetitions),
              inter = "--benchmark_enable_random_interleaving=true", agg = "--benchmark_report_aggregates_only=true";
  args.push_back(reps.data());
  args.push_back(inter.data());
  args.push_back(agg.data());
  int n = static_cast<int>(args.size());
  benchmark::Initialize(&n, args.data());
  MedianCollector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::Shutdown();
  // One machine-readable line per goal (on stderr) for scripts/bench.sh's table.
  return PrintGoals(goals(collector));
}

}  // namespace tp::bench
