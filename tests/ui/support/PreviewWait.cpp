/*
 * Presses the form's preview button as a user would, and tells from the form's signal, job state
 * and timer when previews are at rest.
 */
#include "support/PreviewWait.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "support/Settled.h"
#include "ui/Mainform.h"

namespace quillon::test {

bool PressPreviewAndWait(TMainform& form, int timeoutMs) {
    // The spy must exist before the click: an end signalled during the click is then counted,
    // while wait sees only later signals.
    QSignalSpy ended(&form, &TMainform::PreviewEnded);
    QTest::mouseClick(form.BTN_Preview, Qt::LeftButton);
    return ended.count() > 0 || ended.wait(timeoutMs);
}

const QTimer* FollowTimer(const TMainform& form) {
    for (const QTimer* timer : form.findChildren<QTimer*>(Qt::FindDirectChildrenOnly))
        if (timer->isSingleShot() && timer->interval() == TMainform::FollowDelayMs) return timer;
    return nullptr;
}

bool PreviewsSettled(const TMainform& form) {
    // Events go first, since handling one may start the job or timer checked next.
    return HandlePostedEvents() && !form.PreviewRunning() && FollowTimer(form) != nullptr &&
           !FollowTimer(form)->isActive();
}

}  // namespace quillon::test
