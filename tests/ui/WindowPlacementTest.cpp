// Where the windows appear and what the user sees of them: companion windows centred on the
// screen when first shown (not over the main window), moved ones keeping their place, the about
// window's links clear of their labels, the font list scrolling after 8 entries and showing a
// remembered face that is not installed, focus starting in the text box and Tab running through
// the rows in the order they are seen.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QSet>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyleOptionComboBox>
#include <QTest>
#include <algorithm>
#include <tuple>

#include "support/ConfigHome.h"
#include "support/Files.h"
#include "support/Settled.h"
#include "ui/ProgramWindows.h"
#include "ui/SettingsStore.h"
#include "ui/AboutBox.h"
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

    // Each link starts after its label's text in the face actually used.
    void AboutLinksStartAfterTheirLabels_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("label");
        QTest::newRow("e-mail") << "StaticText3" << "Email suggestions or comments to :";
        QTest::newRow("web site") << "StaticText4" << "Authors Homepage :";
    }

    void AboutLinksStartAfterTheirLabels() {
        QFETCH(QString, link);
        QFETCH(QString, label);
        ConfigHome home;
        ProgramWindows windows;
        windows.AboutBox.show();
        QVERIFY(QTest::qWaitForWindowExposed(&windows.AboutBox));
        const QLabel* linkLabel = windows.AboutBox.findChild<QLabel*>(link);
        QVERIFY(linkLabel != nullptr);
        const QLabel* textLabel = nullptr;
        for (const QLabel* candidate : linkLabel->parentWidget()->findChildren<QLabel*>())
            if (candidate->text() == label) textLabel = candidate;
        QVERIFY(textLabel != nullptr);
        // Where the label's glyphs end, from its own font.
        const int labelEnd = textLabel->x() + QFontMetrics(textLabel->font()).boundingRect(label).right();
        QVERIFY2(linkLabel->x() > labelEnd, qPrintable(QString("%1 <= %2").arg(linkLabel->x()).arg(labelEnd)));
        QVERIFY(linkLabel->geometry().right() < linkLabel->parentWidget()->width());
        QVERIFY(linkLabel->width() >= 100);
    }

    // A remembered face that is not installed is the face in use: the box shows its name in the
    // ordinary text colour (a greyed hint would look like no choice), and its tooltip names the
    // face that draws the text instead.
    void RememberedFaceNotInstalledLooksChosen() {
        ConfigHome home;
        test::WriteFile(SettingsStore::UserStorePath(),
                        R"({"Software\\Holmvane\\Quillon\\Settings": {"SV_Font": "Nowhere Sans"}})");
        ProgramWindows windows;
        windows.Mainform.show();
        QVERIFY(QTest::qWaitForWindowExposed(&windows.Mainform));
        TFontComboBox* box = windows.Mainform.FontBox;
        QCOMPARE(box->currentIndex(), -1);
        const QString tip = box->StandInTip();
        QVERIFY2(tip.startsWith("\"Nowhere Sans\" is not installed here"), qPrintable(tip));
        QVERIFY(!tip.endsWith("\"Nowhere Sans\"."));

        const QImage shot = box->grab().toImage();
        const QRgb ink = box->palette().color(QPalette::ButtonText).rgb();
        bool inked = false;
        for (int y = 0; y < shot.height() && !inked; ++y)
            for (int x = 0; x < shot.width() / 2 && !inked; ++x) inked = shot.pixel(x, y) == ink;
        QVERIFY2(inked, "the name is drawn greyed");

        box->setCurrentIndex(0);
        QCOMPARE(box->StandInTip(), QString());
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
        QTRY_VERIFY_WITH_TIMEOUT(list->isVisible(), test::HangMs);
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
