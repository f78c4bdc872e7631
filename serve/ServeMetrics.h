#pragma once
// The service's counters in Prometheus's text format: requests by status, refusals by reason,
// bytes sent, a histogram of render times, and the gauges the caller reads at the moment.

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace quillon {

struct ServeGauges {
    std::size_t Queued = 0;
    std::size_t Rendering = 0;
    std::size_t Connections = 0;
    std::size_t Requests = 0;  // being read, made or answered
    bool Draining = false;
};

class ServeMetrics {
public:
    void CountResponse(int status, std::uint64_t bodyBytes);
    void CountRefusal(const std::string& reason);
    void ObserveRender(double seconds);
    std::string Text(const ServeGauges& gauges) const;

    // The upper bounds of the render time histogram's buckets, in seconds.
    static constexpr std::array<double, 10> RenderBuckets{0.001, 0.0025, 0.005, 0.01, 0.025, 0.05, 0.1, 0.25, 1, 5};

private:
    mutable std::mutex mutex_;
    std::map<int, std::uint64_t> responses_;
    std::map<std::string, std::uint64_t> refusals_;
    std::uint64_t bytes_ = 0;
    std::array<std::uint64_t, RenderBuckets.size()> renderBuckets_{};
    std::uint64_t renders_ = 0;
    double renderSeconds_ = 0;
};

}  // namespace quillon
