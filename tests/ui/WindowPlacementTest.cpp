// Where the windows appear and how the keyboard moves through the settings window: companion
// windows centred on the screen when first shown (not over the main window), the help window
// keeping its place, the font list scrolling after 8 entries, focus starting in the text box and
// Tab running through the rows in the order they are seen.

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QSet>
#include <QFrame>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyleOptionComboBox>
#include <QTest>
#include <algorithm>
#include <tuple>

#include "support/ConfigHome.h"
#include "ui/ProgramWindows.h"
#include "ui/TBrowseForFolderDlg.h"
#include "ui/TFontComboBox.h"

using namespace quillon;
using quillon::test::ConfigHome;

Q_DECLARE_METATYPE(std::function<QWidget*(ProgramWindows&)>)

namespace {

using WindowOf = std::function<QWidget*(ProgramWindows&)>;

QPoint ScreenCentre(const QWidget* window) { return window->screen()->geometry().center(); }

// The row frame (a direct child of the main window) that holds the widget.
const QWidget* RowOf(const QWidget* widget, const QWidget* form) {
    while (widget->parentWidget() != form) widget = widget->parentWidget();
    return widget;
}

}  // namespace

class WindowPlacementTest : public QObject {
    Q_OBJECT

private slots:
    void CompanionsAreCentredOnTheScreenWhenFirstShown_data() {
        QTest::addColumn<WindowOf>("window");
        QTest::newRow("command line") << WindowOf([](ProgramWindows& w) -> QWidget* { return &w.CommandLineBox; });
        QTest::newRow("colour reduction help") << WindowOf([](ProgramWindows& w) -> QWidget* { return &w.ColRedHelp; });
        QTest::newRow("about") << WindowOf([](ProgramWindows& w) -> QWidget* { return &w.AboutBox; });
        QTest::newRow("browse") << WindowOf([](ProgramWindows& w) -> QWidget* { return w.AboutBox.BrowseForFolderDlg; });
    }

    void CompanionsAreCentredOnTheScreenWhenFirstShown() {
        QFETCH(WindowOf, window);
        ConfigHome home;
        ProgramWindows windows;
        windows.Mainform.show();
        windows.Mainform.move(windows.Mainform.screen()->geometry().topLeft());  // far from the centre
        QWidget* shown = window(windows);
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        const QPoint offset = shown->frameGeometry().center() - ScreenCentre(shown);
        QVERIFY2(offset.manhattanLength() <= 2, qPrintable(QString("%1,%2").arg(offset.x()).arg(offset.y())));

        // Moved by the user and opened again, it stays where it was left.
        const QPoint moved = shown->pos() + QPoint(40, 30);
        shown->move(moved);
        shown->hide();
        shown->show();
        QCOMPARE(shown->pos(), moved);
    }

    void FontListScrollsAfterEightEntries() {
        ConfigHome home;
        ProgramWindows windows;
        windows.Mainform.show();
        TFontComboBox* box = windows.Mainform.FontBox;
        // Whatever the machine has installed, more entries than the list shows at once.
        while (box->count() <= 12) box->addItem(QString("Stand-in face %1").arg(box->count()));
        QStyleOptionComboBox option;
        option.initFrom(box);
        QCOMPARE(box->style()->styleHint(QStyle::SH_ComboBox_Popup, &option, box), 0);
        box->showPopup();
        QAbstractItemView* list = box->view();
        QTRY_VERIFY(list->isVisible());
        const int rowHeight = list->sizeHintForRow(0);
        const int rowsShown = list->viewport()->height() / rowHeight;
        box->hidePopup();
        QCOMPARE(rowsShown, 8);
    }

    // Expected order from the screen alone: rows top to bottom; inside a row, columns left to
    // right and each column top to bottom.
    void FocusStartsInTheTextAndTabFollowsTheRows() {
        ConfigHome home;
        ProgramWindows windows;
        TMainform& form = windows.Mainform;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form.Text));

        QList<QWidget*> stops;
        for (QWidget* widget : form.findChildren<QWidget*>())
            if (widget->isVisibleTo(&form) && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus) &&
                widget->focusProxy() == nullptr && !qobject_cast<QAbstractItemView*>(widget) &&
                widget->window() == &form && widget->parentWidget() != nullptr &&
                !widget->parentWidget()->inherits("QAbstractScrollArea") &&
                !widget->parentWidget()->inherits("QAbstractSpinBox") && !widget->parentWidget()->inherits("QComboBox"))
                stops << widget;
        std::sort(stops.begin(), stops.end(), [&form](QWidget* a, QWidget* b) {
            const QPoint pa = a->mapTo(&form, QPoint()), pb = b->mapTo(&form, QPoint());
            return std::make_tuple(RowOf(a, &form)->y(), pa.x(), pa.y()) <
                   std::make_tuple(RowOf(b, &form)->y(), pb.x(), pb.y());
        });
        // Tab enters a group of exclusive buttons once, as it does a group of radio buttons.
        QSet<QButtonGroup*> groups;
        stops.removeIf([&groups](QWidget* widget) {
            const auto* button = qobject_cast<QAbstractButton*>(widget);
            if (button == nullptr || button->group() == nullptr || !button->group()->exclusive()) return false;
            if (groups.contains(button->group())) return true;
            groups.insert(button->group());
            return false;
        });
        QVERIFY(stops.size() > 10);

        stops.first()->setFocus();
        for (qsizetype i = 1; i < stops.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY2(QApplication::focusWidget() == stops[i],
                     qPrintable(QString("stop %1: expected %2 at %3, got %4")
                                    .arg(i)
                                    .arg(stops[i]->metaObject()->className())
                                    .arg(stops[i]->mapTo(&form, QPoint()).x())
                                    .arg(QApplication::focusWidget()->metaObject()->className())));
        }
    }
};

QTEST_MAIN(WindowPlacementTest)
#include "WindowPlacementTest.moc"
