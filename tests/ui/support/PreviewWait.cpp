#include "support/PreviewWait.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "ui/Mainform.h"

namespace quillon::test {

bool PressPreviewAndWait(TMainform& form, int timeoutMs) {
    QSignalSpy ended(&form, &TMainform::PreviewEnded);
    QTest::mouseClick(form.BTN_Preview, Qt::LeftButton);
    return ended.count() > 0 || ended.wait(timeoutMs);
}

}  // namespace quillon::test
