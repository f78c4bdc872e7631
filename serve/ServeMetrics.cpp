/*
 * Collects counts from many threads and renders them as one Prometheus page. The Count and Observe
 * methods add to the members under one mutex, and Text holds the same mutex while it writes, so
 * the numbers of a page belong to one moment. The gauges are not kept here: the caller passes
 * their current values to Text.
 */
#include "serve/ServeMetrics.h"

#include <cstdio>

namespace quillon {

namespace {

// Six significant digits without trailing zeros, so a bound prints as 0.0025 or 1; even a long
// exponent form fits the 32 bytes.
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

}  // namespace

void ServeMetrics::CountResponse(int status, std::uint64_t bodyBytes) {
    std::lock_guard lock(mutex_);
    // The map creates a missing entry at 0, so a status appears on the page from its first
    // response on.
    ++responses_[status];
    bytes_ += bodyBytes;
}

void ServeMetrics::CountRefusal(const std::string& reason) {
    std::lock_guard lock(mutex_);
    ++refusals_[reason];
}

void ServeMetrics::ObserveRender(double seconds) {
    std::lock_guard lock(mutex_);
    // The buckets are cumulative, as Prometheus expects: a render of 0.03 s counts in those for
    // 0.05, 0.1, 0.25, 1 and 5. One of 7 s counts in none of them and shows up just in the total.
    for (std::size_t i = 0; i < RenderBuckets.size(); ++i) {
        if (seconds <= RenderBuckets[i]) ++renderBuckets_[i];
    }
    ++renders_;
    renderSeconds_ += seconds;
}

std::string ServeMetrics::Text(const ServeGauges& gauges) const {
    std::lock_guard lock(mutex_);
    std::string text;
    text += "# HELP quillon_requests_total Responses sent, by status.\n# TYPE quillon_requests_total counter\n";
    for (const auto& [status, count] : responses_)
        text += "quillon_requests_total{status=\"" + std::to_string(status) + "\"} " + std::to_string(count) + "\n";
    text += "# HELP quillon_refusals_total Requests refused, by reason.\n# TYPE quillon_refusals_total counter\n";
    for (const auto& [reason, count] : refusals_)
        text += "quillon_refusals_total{reason=\"" + reason + "\"} " + std::to_string(count) + "\n";
    text += "# HELP quillon_sent_bytes_total Bytes of response bodies sent.\n# TYPE quillon_sent_bytes_total counter\n";
    text += "quillon_sent_bytes_total " + std::to_string(bytes_) + "\n";
    text += "# HELP quillon_render_seconds Time to make an image.\n# TYPE quillon_render_seconds histogram\n";
    for (std::size_t i = 0; i < RenderBuckets.size(); ++i)
        text += "quillon_render_seconds_bucket{le=\"" + Number(RenderBuckets[i]) + "\"} " + std::to_string(renderBuckets_[i]) + "\n";
    // The +Inf bucket takes in each render, so it must equal the count below; both come from
    // renders_.
    text += "quillon_render_seconds_bucket{le=\"+Inf\"} " + std::to_string(renders_) + "\n";
    text += "quillon_render_seconds_sum " + Number(renderSeconds_) + "\n";
    text += "quillon_render_seconds_count " + std::to_string(renders_) + "\n";
    text += "# HELP quillon_queue_length Images waiting for a thread.\n# TYPE quillon_queue_length gauge\n";
    text += "quillon_queue_length " + std::to_string(gauges.Queued) + "\n";
    text += "# HELP quillon_jobs_in_flight Images being made.\n# TYPE quillon_jobs_in_flight gauge\n";
    text += "quillon_jobs_in_flight " + std::to_string(gauges.Rendering) + "\n";
    text += "# HELP quillon_connections Open connections.\n# TYPE quillon_connections gauge\n";
    text += "quillon_connections " + std::to_string(gauges.Connections) + "\n";
    text += "# HELP quillon_requests_in_flight Requests being read, made or answered.\n# TYPE quillon_requests_in_flight gauge\n";
    text += "quillon_requests_in_flight " + std::to_string(gauges.Requests) + "\n";
    text += "# HELP quillon_draining 1 while the server shuts down.\n# TYPE quillon_draining gauge\n";
    text += std::string("quillon_draining ") + (gauges.Draining ? "1" : "0") + "\n";
    return text;
}

}  // namespace quillon
