#pragma once
// The preview job runs beside the window: a test that presses Preview waits for it to end.

namespace quillon {
class TMainform;
}

namespace quillon::test {

// Presses Preview and runs the event loop until the job has ended and its picture, warnings or
// error are shown; false when that takes longer than timeoutMs.
bool PressPreviewAndWait(TMainform& form, int timeoutMs = 60000);

}  // namespace quillon::test
