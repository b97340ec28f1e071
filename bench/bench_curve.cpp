// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

// Time per call of the curve f against one call of std::exp on the same opioid-use levels.
#include "benchtable.h"
#include "calculation.h"
#include "productivity.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

// Use levels for changes from -100 % to +300 %, the range a user types.
const std::vector<double> &levels()
{
    static const std::vector<double> values = [] {
        std::vector<double> result;
        for (int step = 0; step < 1024; ++step)
            result.push_back(useLevel(-100.0 + 400.0 * step / 1024));
        return result;
    }();
    return values;
}

void curve(benchmark::State &state)
{
    for (auto _ : state) {
        for (double x : levels())
            benchmark::DoNotOptimize(f(x));
    }
}

void exponential(benchmark::State &state)
{
    for (auto _ : state) {
        for (double x : levels())
            benchmark::DoNotOptimize(std::exp(x));
    }
}

// Keeps the median real time per call of each benchmark while the console shows the usual report.
class MedianCollector : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.aggregate_name == "median")
                nanosecondsPerCall[run.run_name.function_name] =
                    run.GetAdjustedRealTime() / static_cast<double>(levels().size());
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, double> nanosecondsPerCall;
};

} // namespace

BENCHMARK(curve)->Repetitions(15)->ReportAggregatesOnly(true);
BENCHMARK(exponential)->Repetitions(15)->ReportAggregatesOnly(true);

int main(int argc, char *argv[])
{
    benchmark::Initialize(&argc, argv);
    MedianCollector collector;
    collector.SetOutputStream(&std::cerr);
    collector.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&collector);

    const double curveTime = collector.nanosecondsPerCall.at("curve");
    const double expTime = collector.nanosecondsPerCall.at("exponential");
    printRow("The curve f, median of 15 repetitions",
             formatted("%.2f ns per call vs std::exp %.2f ns: ratio %.2f", curveTime, expTime, curveTime / expTime),
             "at most 2 calls of exp", curveTime <= 2 * expTime);
    benchmark::Shutdown();
    return 0;
}
