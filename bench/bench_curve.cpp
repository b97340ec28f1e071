// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

// Time per call of the program's correctly rounded exponential against glibc's exp and LLVM's correctly
// rounded exp, on the exponents -b of the curve, and of the curve f against the same steps with glibc's exp.
#include "benchtable.h"
#include "calculation.h"
#include "exponential.h"
#include "productivity.h"

#include <benchmark/benchmark.h>

#include <iostream>
#include <map>
#include <string>
#include <vector>

// LLVM's C library, linked statically, defines exp as well as this name of it; glibc's exp is therefore
// named by its version in libm.
namespace __llvm_libc_19_1_7_ {
double exp(double x);
}
extern "C" double glibcExp(double x);
__asm__(".symver glibcExp, exp@GLIBC_2.29");

namespace {

using Exponential = double (*)(double);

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

// -b at those levels: the arguments of the curve's exponential.
const std::vector<double> &exponents()
{
    static const std::vector<double> values = [] {
        std::vector<double> result;
        for (const double x : levels())
            result.push_back(-((0.27458408 * x) / 82 + (-0.59360158)));
        return result;
    }();
    return values;
}

void curve(benchmark::State &state)
{
    for (auto _ : state) {
        for (const double x : levels())
            benchmark::DoNotOptimize(f(x));
    }
}

// f's steps (model/productivity.cpp) with glibc's exp in place of the program's: what the curve would cost
// with the fastest exponential at hand, whose last bits are not the same everywhere. Called as f is, from
// another unit: not inlined into the loop.
[[gnu::noinline]] double curveWithGlibcExp(double x)
{
    const double u = 0.27458408 * x;
    const double b = (u / 82) + (-0.59360158);
    if (b == 0)
        throw DivisionByZero(x);
    const double ratio = u / b;
    return -ratio + ((59.2 + ratio) * glibcExp(-b));
}

void curveThroughGlibc(benchmark::State &state)
{
    for (auto _ : state) {
        for (const double x : levels())
            benchmark::DoNotOptimize(curveWithGlibcExp(x));
    }
}

// Each exponential is called through a pointer, so that all three are called alike.
void exponentialThrough(benchmark::State &state, Exponential exp)
{
    benchmark::DoNotOptimize(exp);
    for (auto _ : state) {
        for (const double x : exponents())
            benchmark::DoNotOptimize(exp(x));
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

int main(int argc, char *argv[])
{
    // The repetitions of the five in random order, so that a change in the machine's speed falls on all alike.
    std::vector<char *> arguments(argv, argv + argc);
    std::string interleaved = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleaved.data());
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    benchmark::RegisterBenchmark("curve", curve)->Repetitions(15)->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("curve with glibc", curveThroughGlibc)->Repetitions(15)->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("exponential", exponentialThrough, &exponential)
        ->Repetitions(15)->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("glibc", exponentialThrough, &glibcExp)->Repetitions(15)->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("llvm", exponentialThrough, &__llvm_libc_19_1_7_::exp)
        ->Repetitions(15)->ReportAggregatesOnly(true);
    MedianCollector collector;
    collector.SetOutputStream(&std::cerr);
    collector.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&collector);

    const double curveTime = collector.nanosecondsPerCall.at("curve");
    const double glibcCurveTime = collector.nanosecondsPerCall.at("curve with glibc");
    const double ownTime = collector.nanosecondsPerCall.at("exponential");
    const double glibcTime = collector.nanosecondsPerCall.at("glibc");
    const double llvmTime = collector.nanosecondsPerCall.at("llvm");
    printRow("The exponential, correctly rounded, on the curve's exponents, median of 15 repetitions",
             formatted("%.2f ns per call vs glibc's exp %.2f ns: ratio %.2f (LLVM's correctly rounded exp %.2f ns: "
                       "ratio %.2f)",
                       ownTime, glibcTime, ownTime / glibcTime, llvmTime, llvmTime / glibcTime),
             "at most 1.5 times glibc's exp", ownTime <= 1.5 * glibcTime);
    printRow("The curve f, median of 15 repetitions",
             formatted("%.2f ns per call vs the same steps with glibc's exp %.2f ns: ratio %.2f", curveTime,
                       glibcCurveTime, curveTime / glibcCurveTime),
             "at most 1.5 times the same steps with glibc's exp", curveTime <= 1.5 * glibcCurveTime);
    benchmark::Shutdown();
    return 0;
}
