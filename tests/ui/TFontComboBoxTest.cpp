// The font list over a fixed font set (FixtureFonts.h): which families it lists and in what
// order, the TrueType filter, the "TT" mark against a hand-drawn picture, where marks and texts
// go in the open list and the closed box, and the faces entries are drawn in.

#include <QListView>
#include <QPainter>
#include <QTest>

#include "support/FixtureFonts.h"
#include "ui/TFontComboBox.h"

using quillon::TFontComboBox;

namespace {

// The mark as worked out by hand from its pen lines: G grey, B black, . background.
const char* const MarkPicture[TFontComboBox::MarkSize] = {
    "GGGGGGGG....",
    "G..GG..G....",
    "G..GG..G....",
    "...GBBBBBBBB",
    "...GB..BB..B",
    "...GB..BB..B",
    "...GG..BB...",
    "...GG..BB...",
    ".GGGGG.BB...",
    ".......BB...",
    ".......BB...",
    ".....BBBBB..",
};

// Whether the mark, on any one background colour, sits with its corner at (x, y).
bool MarkAt(const QImage& image, int x, int y) {
    const QRgb background = image.pixel(x + TFontComboBox::MarkSize - 1, y);
    for (int row = 0; row < TFontComboBox::MarkSize; ++row)
        for (int column = 0; column < TFontComboBox::MarkSize; ++column) {
            const QRgb expected = MarkPicture[row][column] == 'G'   ? TFontComboBox::MarkGrey.rgb()
                                  : MarkPicture[row][column] == 'B' ? qRgb(0, 0, 0)
                                                                    : background;
            if (image.pixel(x + column, y + row) != expected) return false;
        }
    return true;
}

QList<QPoint> FindMarks(const QImage& image) {
    QList<QPoint> found;
    for (int y = 0; y + TFontComboBox::MarkSize <= image.height(); ++y)
        for (int x = 0; x + TFontComboBox::MarkSize <= image.width(); ++x)
            if (MarkAt(image, x, y)) found.append({x, y});
    return found;
}

QStringList Items(const QComboBox& box) {
    QStringList items;
    for (int i = 0; i < box.count(); ++i) items.append(box.itemText(i));
    return items;
}

const QColor Background(255, 255, 255);

// One entry drawn on its own into a 200 x 16 picture, in black on white.
QImage DrawnItem(TFontComboBox& box, const QString& face, bool inClosedBox) {
    QImage image(200, TFontComboBox::ItemHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    box.DrawItem(painter, box.findText(face), image.rect(), Background, inClosedBox);
    return image;
}

// The leftmost column with a pixel other than the background, from column `from` on; -1 if none.
int FirstInkColumn(const QImage& image, int from) {
    for (int x = from; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixel(x, y) != Background.rgb()) return x;
    return -1;
}

QFont ControlFont(const QString& family) {
    QFont font(family);
    font.setPixelSize(13);
    return font;
}

}  // namespace

class TFontComboBoxTest : public QObject {
    Q_OBJECT

public:
    static void initMain() { quillon::test::UseFixtureFonts(); }

private slots:
    void ListsFamiliesSortedWithoutDefault() {
        TFontComboBox box;
        // Sorted without regard to case: a plain byte order would put "beta Serif" last.
        QCOMPARE(Items(box), (QStringList{"beta Serif", "Bitmap Test", "Liberation Sans"}));
        QCOMPARE(box.currentIndex(), 0);
    }

    void TrueTypeFilter() {
        TFontComboBox box;
        QCOMPARE((QList<bool>{box.IsTrueTypeFont(0), box.IsTrueTypeFont(1), box.IsTrueTypeFont(2)}),
                 (QList<bool>{true, false, true}));
        box.setCurrentIndex(2);
        box.SetTTonly(true);
        QCOMPARE(Items(box), (QStringList{"beta Serif", "Liberation Sans"}));
        QCOMPARE(box.currentIndex(), 0);
        box.SetUseItemFont(false);  // refills, keeping the filter
        QCOMPARE(Items(box), (QStringList{"beta Serif", "Liberation Sans"}));
        box.SetTTonly(false);
        QCOMPARE(box.count(), 3);
    }

    void MarkMatchesItsPenLines() {
        TFontComboBox box;
        const QImage& mark = box.PaintTrueTypeGlyph(QColor(10, 200, 30));
        QCOMPARE(mark.size(), QSize(12, 12));
        QVERIFY(MarkAt(mark, 0, 0));
        QCOMPARE(mark.pixel(11, 0), qRgb(10, 200, 30));
    }

    void MarkAndTextPlaces_data() {
        QTest::addColumn<QString>("face");
        QTest::addColumn<bool>("inClosedBox");
        QTest::addColumn<QList<QPoint>>("marks");
        QTest::newRow("TrueType entry in the list") << "Liberation Sans" << false << QList<QPoint>{{2, 2}};
        QTest::newRow("bitmap entry in the list") << "Bitmap Test" << false << QList<QPoint>{};
        QTest::newRow("TrueType entry in the closed box") << "Liberation Sans" << true << QList<QPoint>{};
    }

    void MarkAndTextPlaces() {
        QFETCH(QString, face);
        QFETCH(bool, inClosedBox);
        QFETCH(QList<QPoint>, marks);
        TFontComboBox box;
        box.setFont(ControlFont(QStringLiteral("Liberation Sans")));
        const QImage image = DrawnItem(box, face, inClosedBox);
        QCOMPARE(FindMarks(image), marks);
        // The text starts at the left edge in the closed box and 16 pixels in, marked or not, in
        // the list; the first ink may lie a pixel or two in, by the first letter's side bearing.
        const int textStart = FirstInkColumn(image, marks.isEmpty() ? 0 : 2 + TFontComboBox::MarkSize);
        const int expectedStart = inClosedBox ? 0 : 16;
        QVERIFY2(textStart >= expectedStart && textStart <= expectedStart + 2, qPrintable(QString::number(textStart)));
    }

    void EntriesUseTheirOwnFaceOnlyWhenAsked() {
        TFontComboBox sansBox;
        sansBox.setFont(ControlFont(QStringLiteral("Liberation Sans")));
        const QImage ownFace = DrawnItem(sansBox, QStringLiteral("beta Serif"), false);
        sansBox.SetUseItemFont(false);
        const QImage controlFace = DrawnItem(sansBox, QStringLiteral("beta Serif"), false);

        TFontComboBox serifBox;  // its own font is the entry's face
        serifBox.setFont(ControlFont(QStringLiteral("beta Serif")));
        serifBox.SetUseItemFont(false);
        QCOMPARE(ownFace, DrawnItem(serifBox, QStringLiteral("beta Serif"), false));
        QVERIFY(controlFace != ownFace);
    }

    void OpenListShowsMarksClosedBoxNone() {
        TFontComboBox box;
        box.setFont(ControlFont(QStringLiteral("Liberation Sans")));
        box.resize(220, 24);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QVERIFY(FindMarks(box.grab().toImage()).isEmpty());
        box.showPopup();
        QVERIFY(QTest::qWaitForWindowExposed(box.view()));
        const QImage list = box.view()->viewport()->grab().toImage();
        const QList<QPoint> marks = FindMarks(list);
        // Entries 0 and 2 are TrueType; each is 16 pixels high.
        QCOMPARE(marks.size(), 2);
        QCOMPARE(marks[1].y() - marks[0].y(), 2 * TFontComboBox::ItemHeight);
        box.hidePopup();
    }

    void ShowsThePlaceholderWithNothingChosen() {
        TFontComboBox box;
        box.resize(220, 24);
        box.setCurrentIndex(-1);
        const QImage empty = box.grab().toImage();
        box.setPlaceholderText(QStringLiteral("Missing Font"));
        QVERIFY(box.grab().toImage() != empty);
    }
};

QTEST_MAIN(TFontComboBoxTest)
#include "TFontComboBoxTest.moc"
