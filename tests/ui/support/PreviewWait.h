#pragma once
// The preview job runs beside the window: a test that presses Preview waits for it to end.

class QTimer;

namespace quillon {
class TMainform;
}

namespace quillon::test {

// Presses Preview and runs the event loop until the job has ended and its picture, warnings or
// error are shown; false when that takes longer than timeoutMs.
bool PressPreviewAndWait(TMainform& form, int timeoutMs = 60000);

// The pause after a change, while the preview window is open, before the preview follows it: the
// form's timer of that interval.
const QTimer* FollowTimer(const TMainform& form);

// Nothing more will run without a further change: no job runs, no such pause is counting down,
// and no event that might start one is waiting.
bool PreviewsSettled(const TMainform& form);

}  // namespace quillon::test
