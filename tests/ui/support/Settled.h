#pragma once
// Waiting for what a check that something did NOT happen must wait on: the events that would
// have shown it, rather than a length of time.

namespace quillon::test {

// How long a wait may take before the test gives up: only a hang gets this far.
constexpr int HangMs = 60000;

// Runs the event loop until every event and zero-delay timer posted before the call has been
// handled, and any box they opened has been answered (a marker posted now is handled after them,
// and the box's own loop returns before the call's loop sees the marker). False after HangMs.
bool HandlePostedEvents();

// True once every process this one started has ended (a defunct entry or collected): whatever a
// started program would have written, it has written by then.
bool StartedProcessesEnded();

}  // namespace quillon::test
