// Runs the registered benchmarks and prints one line per figure: `name: value unit`.
// Repeated benchmarks report their median; counters are printed as figures of their own.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>

namespace {
const char* unitName(benchmark::TimeUnit u) {
    switch (u) {
    case benchmark::kNanosecond:
        return "ns";
    case benchmark::kMicrosecond:
        return "us";
    case benchmark::kMillisecond:
        return "ms";
    case benchmark::kSecond:
        return "s";
    }
    return "ns";
}

class FigureReporter : public benchmark::BenchmarkReporter {
public:
    // Returning false here would end the run before its first benchmark.
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // A benchmark repeated five times arrives as five plain runs plus its aggregates. The
            // two checks below leave just the median of those, while a benchmark run once keeps
            // its single plain run.
            bool aggregate = run.run_type == Run::RT_Aggregate;
            if (aggregate && run.aggregate_name != "median")
                continue;
            if (!aggregate && run.repetitions > 1)
                continue;
            // Built from the function and its arguments alone, so parts such as the repetition
            // count stay out of the printed name: BM_X with argument 8 gives BM_X/8.
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty())
                name += "/" + run.run_name.args;
            std::printf("%s: %.3f %s\n", name.c_str(), run.GetAdjustedRealTime(), unitName(run.time_unit));
            for (const auto& [counter, value] : run.counters)
                std::printf("%s.%s: %.3f\n", name.c_str(), counter.c_str(), double(value));
        }
        // Flushed on each call, so a reader on a pipe gets these figures while later benchmarks
        // still run.
        std::fflush(stdout);
    }
};
} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
