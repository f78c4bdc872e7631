#pragma once
// A console reporter for benchmarks named CASE/quillon and CASE/PEER that, after the usual
// table, prints for each case both throughputs in MB of pixels per CPU second and quillon/PEER,
// the median over the repetitions. CPU time, because the machines these run on are shared: wall
// time counts the waits too.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace quillon::bench {

class PeerRatioReporter : public benchmark::ConsoleReporter {
public:
    // bytesPerIteration: the pixel bytes one iteration of a case handles, by case name.
    PeerRatioReporter(std::string peer, std::map<std::string, double> bytesPerIteration)
        : peer_(std::move(peer)), bytesPerIteration_(std::move(bytesPerIteration)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.cpu_accumulated_time <= 0) continue;
            const std::string name = run.run_name.str();
            const std::size_t slash = name.rfind('/');
            if (slash == std::string::npos) continue;
            const std::string test = name.substr(0, slash);
            const auto bytes = bytesPerIteration_.find(test);
            if (bytes == bytesPerIteration_.end()) continue;
            const double rate = bytes->second * static_cast<double>(run.iterations) / run.cpu_accumulated_time / 1e6;
            rates_[test][name.substr(slash + 1)].push_back(rate);
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-24s %14s %14s %10s\n", "case (MB of pixels/CPU s)", "quillon", peer_.c_str(),
                    ("quillon/" + peer_).c_str());
        for (const auto& [test, byName] : rates_) {
            const auto ours = byName.find("quillon"), theirs = byName.find(peer_);
            if (ours == byName.end() || theirs == byName.end()) continue;
            const double oursRate = Median(ours->second), theirsRate = Median(theirs->second);
            std::printf("%-24s %14.1f %14.1f %9.2fx\n", test.c_str(), oursRate, theirsRate, oursRate / theirsRate);
        }
    }

private:
    static double Median(std::vector<double> values) {
        std::sort(values.begin(), values.end());
        const std::size_t middle = values.size() / 2;
        return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
    }

    std::string peer_;
    std::map<std::string, double> bytesPerIteration_;
    std::map<std::string, std::map<std::string, std::vector<double>>> rates_;
};

}  // namespace quillon::bench
