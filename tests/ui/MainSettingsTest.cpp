// The settings window's settings without a window: the defaults, the option string and the
// command line they give, the interlocks between the check boxes, and the hidden stores' texts.

#include <QTest>

#include "ui/MainSettings.h"

#include "engine/OptionParser.h"

using namespace quillon;

Q_DECLARE_METATYPE(MainSettings)

namespace {

const QString OutputPlaceholder = "outp='<whatever filename you choose when you click save>'";
const QString TextPlaceholder = "text='<The text you have specified>'";

MainSettings Styled() {
    MainSettings settings;
    settings.Foreground = 0x0000FF;  // red: the value holds red in its low byte
    settings.Background = 0xE0C0A0;
    settings.Transparent = false;
    settings.FontName = "DejaVu Sans Mono";
    settings.Size = 24;
    settings.Border = 3;
    settings.Bold = settings.Italic = settings.Underline = true;
    settings.Buttonize = settings.Pressed = true;
    settings.BevelWidth = 6;
    return settings;
}

MainSettings Extremes() {
    MainSettings settings;
    settings.Foreground = 0xFFFFFF;
    settings.Background = 0x000001;
    settings.Transparent = false;
    settings.Size = -8;
    settings.Border = 100;
    settings.BevelWidth = -4;
    // Neither of these has a place on the command line.
    settings.BackImage = true;
    settings.ImageName = "/pictures/bg.bmp";
    settings.Justification = JustifyRight;
    settings.ReductionMethod = "Monochrome";
    return settings;
}

enum Box { Transparent, BackImage, Buttonize };

}  // namespace

class MainSettingsTest : public QObject {
    Q_OBJECT

private slots:
    void DefaultsAreTheFirstStart() {
        const MainSettings settings;
        QCOMPARE(settings.Foreground, ColourValue{0x008000});
        QCOMPARE(settings.Background, ColourValue{0});
        QCOMPARE(settings.FontName, QString("Times New Roman"));
        QCOMPARE(settings.Size, 10);
        QCOMPARE(settings.Border, 10);
        QCOMPARE(settings.BevelWidth, 10);
        QVERIFY(settings.Transparent);
        QVERIFY(!settings.BackImage && !settings.Bold && !settings.Italic && !settings.Underline);
        QVERIFY(!settings.Buttonize && !settings.Pressed);
        QVERIFY(!settings.ImageChoiceEnabled && !BevelChoiceEnabled(settings));
        QCOMPARE(int(settings.Justification), 2);
        QCOMPARE(int(ReductionMethodCode(settings.ReductionMethod)), 7);
    }

    void SettingsGiveOptionsAndCommandLine_data() {
        QTest::addColumn<MainSettings>("settings");
        QTest::addColumn<QString>("colourFont");
        QTest::addColumn<QString>("sizeStyle");
        QTest::addColumn<QString>("effect");
        QTest::newRow("defaults") << MainSettings{}
                                  << "colr='$008000' back='$000000' tran='true' font='Times New Roman'"
                                  << "size='10' bold='false' ital='false' undr='false' bord='10'"
                                  << "butn='false' prsd='false' bbrd='10'";
        QTest::newRow("every style, a pressed button")
            << Styled() << "colr='$FF0000' back='$A0C0E0' tran='false' font='DejaVu Sans Mono'"
            << "size='24' bold='true' ital='true' undr='true' bord='3'"
            << "butn='true' prsd='true' bbrd='6'";
        QTest::newRow("negative numbers, an image and right justification left out")
            << Extremes() << "colr='$FFFFFF' back='$010000' tran='false' font='Times New Roman'"
            << "size='-8' bold='false' ital='false' undr='false' bord='100'"
            << "butn='false' prsd='false' bbrd='-4'";
    }

    void SettingsGiveOptionsAndCommandLine() {
        QFETCH(MainSettings, settings);
        QFETCH(QString, colourFont);
        QFETCH(QString, sizeStyle);
        QFETCH(QString, effect);
        QCOMPARE(CommandLineLines(settings),
                 (QStringList{"quillon", colourFont, sizeStyle, effect, OutputPlaceholder, TextPlaceholder}));
        // The preview's request is the one the command line's colours, size and styles give, with
        // the names, the effect, the justification and the method that have no place there (a
        // name with an apostrophe could not travel in an option value).
        const StringList lines{"one", "two"};
        const std::string output = "/tmp/it's here/GifPreview.gif";
        const JobRequest request = PreviewJobRequest(settings, QString::fromStdString(output), lines);
        JobSettings direct{settings.BackImage ? settings.ImageName.toStdString() : std::string(),
                           settings.Buttonize,
                           settings.Pressed,
                           settings.BevelWidth,
                           settings.Justification,
                           output,
                           settings.FontName.toStdString()};
        direct.ReductionMethod = ReductionMethodCode(settings.ReductionMethod);
        const ParsedOptions parsed = ParseJobOptions(
            (colourFont.left(colourFont.indexOf(" font='")) + " " + sizeStyle + " text='h'").toStdString(), &lines, direct);
        QVERIFY(!parsed.Errors.Any);
        QVERIFY(request == parsed.Request);
        QCOMPARE(request.TextLines, lines);
    }

    void InterlocksBetweenTheChecks_data() {
        QTest::addColumn<QList<std::pair<int, bool>>>("clicks");
        // Expected: transparent, back image, name box and Browse usable, bevel controls usable.
        QTest::addColumn<bool>("transparent");
        QTest::addColumn<bool>("backImage");
        QTest::addColumn<bool>("imageChoice");
        QTest::addColumn<bool>("bevelChoice");
        using Clicks = QList<std::pair<int, bool>>;
        QTest::newRow("back image") << Clicks{{BackImage, true}} << false << true << true << false;
        QTest::newRow("back image off keeps the name box usable")
            << Clicks{{BackImage, true}, {BackImage, false}} << false << false << true << false;
        QTest::newRow("transparent takes the image away")
            << Clicks{{BackImage, true}, {Transparent, true}} << true << false << false << false;
        QTest::newRow("transparent off changes nothing else")
            << Clicks{{Transparent, false}} << false << false << false << false;
        QTest::newRow("buttonize ends transparency")
            << Clicks{{Buttonize, true}} << false << false << false << true;
        QTest::newRow("buttonize off does not bring transparency back")
            << Clicks{{Buttonize, true}, {Buttonize, false}} << false << false << false << false;
        QTest::newRow("transparency back with buttonize on")
            << Clicks{{Buttonize, true}, {Transparent, true}} << true << false << false << true;
        QTest::newRow("buttonize keeps the background image")
            << Clicks{{BackImage, true}, {Buttonize, true}} << false << true << true << true;
    }

    void InterlocksBetweenTheChecks() {
        using Clicks = QList<std::pair<int, bool>>;
        QFETCH(Clicks, clicks);
        QFETCH(bool, transparent);
        QFETCH(bool, backImage);
        QFETCH(bool, imageChoice);
        QFETCH(bool, bevelChoice);
        MainSettings settings;
        for (const auto& [box, checked] : clicks) {
            if (box == Transparent) SetTransparent(settings, checked);
            if (box == BackImage) SetBackImage(settings, checked);
            if (box == Buttonize) SetButtonize(settings, checked);
        }
        QCOMPARE(settings.Transparent, transparent);
        QCOMPARE(settings.BackImage, backImage);
        QCOMPARE(settings.ImageChoiceEnabled, imageChoice);
        QCOMPARE(BevelChoiceEnabled(settings), bevelChoice);
    }

    void StoredTextsComeBack() {
        const MainSettings styled = Styled();
        const StoredTexts stored = ToStoredTexts(styled);
        // Colours are kept as signed decimal numbers of the 0x00BBGGRR value.
        QCOMPARE(stored.Foreground, QString("255"));
        QCOMPARE(stored.Background, QString::number(0xE0C0A0));
        QCOMPARE(stored.Size, QString("24"));
        QCOMPARE(WithStoredTexts(MainSettings{}, stored), [&] {
            MainSettings expected;  // only the values kept as text come back
            expected.Foreground = styled.Foreground;
            expected.Background = styled.Background;
            expected.FontName = styled.FontName;
            expected.Size = styled.Size;
            expected.Border = styled.Border;
            expected.BevelWidth = styled.BevelWidth;
            return expected;
        }());
    }

    void UnreadableStoresKeepTheDefaults_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("size");
        QTest::newRow("empty") << "" << 10;
        QTest::newRow("a word") << "large" << 10;
        QTest::newRow("a fraction") << "10.5" << 10;
        QTest::newRow("beyond 32 bits") << "4294967296" << 10;
        QTest::newRow("negative") << "-3" << -3;
        QTest::newRow("blanks around") << " 14 " << 14;
    }

    void UnreadableStoresKeepTheDefaults() {
        QFETCH(QString, text);
        QFETCH(int, size);
        const MainSettings restored = WithStoredTexts(MainSettings{}, StoredTexts{"", text, text, text, text, text});
        QCOMPARE(restored.Size, size);
        QCOMPARE(restored.Border, size);
        QCOMPARE(restored.BevelWidth, size);
        QCOMPARE(restored.Foreground, size == 10 ? ColourValue{0x008000} : static_cast<ColourValue>(size));
        QCOMPARE(restored.FontName, QString("Times New Roman"));
    }

    void MethodCodes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code");
        QTest::newRow("first") << "Windows20" << 1;
        QTest::newRow("Netscape") << "Netscape" << 6;
        QTest::newRow("last") << "QuantizeWindows" << 8;
        QTest::newRow("another case") << "quantizewindows" << 7;
        QTest::newRow("no method") << "Octree" << 7;
        QTest::newRow("empty") << "" << 7;
    }

    void MethodCodes() {
        QFETCH(QString, text);
        QFETCH(int, code);
        QCOMPARE(int(ReductionMethodCode(text)), code);
    }
};

QTEST_APPLESS_MAIN(MainSettingsTest)
#include "MainSettingsTest.moc"
