// The windows for a screen reader and a keyboard: every control has a name, the controls whose
// caption says nothing (colour swatches, justification pictures, the gauge) describe themselves,
// and every control can be reached with Tab.

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "support/ConfigHome.h"
#include "ui/AboutBox.h"
#include "ui/ClickableLabel.h"
#include "ui/ColourSwatch.h"
#include "ui/ProgramWindows.h"
#include "ui/TBrowseForFolderDlg.h"
#include "ui/TGauge.h"

using namespace quillon;
using quillon::test::ConfigHome;

namespace {

// Roles a user acts on, besides whatever takes the keyboard focus.
bool Interactive(QAccessibleInterface* control) {
    static const QList<QAccessible::Role> roles{
        QAccessible::PushButton, QAccessible::CheckBox,     QAccessible::RadioButton, QAccessible::ComboBox,
        QAccessible::SpinBox,    QAccessible::EditableText, QAccessible::Link,        QAccessible::Tree,
        QAccessible::List,       QAccessible::Slider,       QAccessible::ButtonDropDown};
    return control->state().focusable || roles.contains(control->role());
}

// The parts of a compound control (a combo box's or spin box's editor, a text box's scroll bars
// and viewport) are spoken as the control they belong to.
bool PartOfAnotherControl(const QWidget* widget) {
    const QWidget* parent = widget->parentWidget();
    if (qobject_cast<const QScrollBar*>(widget)) return true;
    if (parent == nullptr) return false;
    if (qobject_cast<const QComboBox*>(parent) || qobject_cast<const QAbstractSpinBox*>(parent)) return true;
    auto* area = qobject_cast<const QAbstractScrollArea*>(parent);
    return area != nullptr && area->viewport() == widget;
}

// Every control a user can see in the window, with its name; on this platform Qt speaks a combo
// box by its current entry and its label by relation, so the box's own name is read there.
struct Control {
    QWidget* Widget;
    QString Name;
};

QList<Control> Controls(QWidget* window) {
    QList<Control> controls;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(window) || PartOfAnotherControl(widget)) continue;
        QAccessibleInterface* control = QAccessible::queryAccessibleInterface(widget);
        if (control == nullptr || !Interactive(control)) continue;
        QString name = control->text(QAccessible::Name);
        if (qobject_cast<QComboBox*>(widget)) name = widget->accessibleName();
        controls << Control{widget, name};
    }
    return controls;
}

QList<QWidget*> Windows(ProgramWindows& windows) {
    return {&windows.Mainform, &windows.AboutBox, windows.AboutBox.BrowseForFolderDlg, &windows.GifForm,
            &windows.CommandLineBox, &windows.ColRedHelp};
}

QString Describe(QWidget* widget) {
    return QString("%1 %2 in %3").arg(widget->metaObject()->className(), widget->objectName(),
                                      widget->window()->metaObject()->className());
}

QString Spoken(QWidget* widget, QAccessible::Text text) {
    return QAccessible::queryAccessibleInterface(widget)->text(text);
}

}  // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void EveryControlHasAName() {
        ConfigHome home;
        ProgramWindows windows;
        QStringList unnamed;
        int controls = 0;
        for (QWidget* window : Windows(windows))
            for (const Control& control : Controls(window)) {
                ++controls;
                if (control.Name.trimmed().isEmpty()) unnamed << Describe(control.Widget);
            }
        QVERIFY2(unnamed.isEmpty(), qPrintable("no accessible name: " + unnamed.join(", ")));
        QVERIFY(controls > 30);  // the walk reached the windows' controls
    }

    void EveryControlIsReachedWithTab() {
        ConfigHome home;
        ProgramWindows windows;
        QStringList unreachable;
        for (QWidget* window : Windows(windows))
            for (const Control& control : Controls(window))
                if ((control.Widget->focusPolicy() & Qt::TabFocus) == 0) unreachable << Describe(control.Widget);
        QVERIFY2(unreachable.isEmpty(), qPrintable("not in the Tab order: " + unreachable.join(", ")));
    }

    void PicturesSayWhatTheyShow_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("name");
        QTest::newRow("right") << "SpeedButton1" << "Right";
        QTest::newRow("centre") << "SpeedButton3" << "Centre";
        QTest::newRow("left") << "SpeedButton2" << "Left";
    }

    void PicturesSayWhatTheyShow() {
        QFETCH(QString, button);
        QFETCH(QString, name);
        ConfigHome home;
        ProgramWindows windows;
        auto* justify = windows.Mainform.findChild<QToolButton*>(button);
        QVERIFY(justify != nullptr);
        QCOMPARE(Spoken(justify, QAccessible::Name), name);
        QCOMPARE(Spoken(justify, QAccessible::Description), justify->toolTip());
    }

    void SwatchesSayTheirColourAsTheCommandLineWritesIt() {
        ConfigHome home;
        ProgramWindows windows;
        TMainform& form = windows.Mainform;
        QCOMPARE(Spoken(form.ForePanel, QAccessible::Name), QString("Foreground colour"));
        QCOMPARE(Spoken(form.ForePanel, QAccessible::Description), QString("$008000"));
        QCOMPARE(Spoken(form.BackPanel, QAccessible::Description), QString("$000000"));
        form.BackPanel->SetColour(0x0000FF);  // red is the low byte
        QCOMPARE(Spoken(form.BackPanel, QAccessible::Description), QString("$FF0000"));
    }

    void GaugeSaysItsPercentage() {
        TGauge gauge;
        QCOMPARE(Spoken(&gauge, QAccessible::Description), QString("0%"));
        gauge.SetMaxValue(8);
        gauge.SetProgress(3);
        QCOMPARE(Spoken(&gauge, QAccessible::Description), QString("37%"));
        gauge.SetProgress(8);
        QCOMPARE(Spoken(&gauge, QAccessible::Description), QString("100%"));
    }

    void LinksFollowTheKeyboard_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("clicks");
        QTest::newRow("Return") << int(Qt::Key_Return) << 1;
        QTest::newRow("Enter") << int(Qt::Key_Enter) << 1;
        QTest::newRow("space") << int(Qt::Key_Space) << 1;
        QTest::newRow("a letter") << int(Qt::Key_A) << 0;
    }

    void LinksFollowTheKeyboard() {
        QFETCH(int, key);
        QFETCH(int, clicks);
        ClickableLabel link("More info...");
        QSignalSpy clicked(&link, &ClickableLabel::clicked);
        QTest::keyClick(&link, Qt::Key(key));
        QCOMPARE(clicked.size(), clicks);
    }
};

QTEST_MAIN(AccessibilityTest)
#include "AccessibilityTest.moc"
