// The settings window's settings without a window: the defaults, the option string and the
// command line they give, the interlocks between the check boxes, and the hidden stores' texts.

#include <QTest>

#include "ui/MainSettings.h"

#include "engine/OptionParser.h"

using namespace quillon;

// Drives the settings value and its free functions directly, with no window. Most checks are
// tables: a _data slot fills the rows, and Qt Test runs the slot of the same name once for each
// row. Two sample settings, one with every style on and one with unusual numbers, feed both the
// check of the command's text and the check that this text parses back to the preview's request.
// The other slots replay clicks on the check boxes, carry settings through their stored texts and
// back, and try texts that can't be read. The metatype declaration lets MainSettings be a table
// column.
Q_DECLARE_METATYPE(MainSettings)

namespace {

// Shared by the command, parsing and storing tests, so a changed value here also changes the
// expected texts in those tests, such as size='24' and the stored "24".
MainSettings Styled() {
    MainSettings settings;
    settings.Foreground = 0x0000FF;  // red: the value holds red in its low byte
    // Blue is E0, green C0 and red A0 in this value, so the command has to turn the bytes round
    // and write back='$A0C0E0'.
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

// Sets the fields directly and not through SetBackImage, so no interlock runs and
// ImageChoiceEnabled keeps its default although BackImage is true.
MainSettings Extremes() {
    MainSettings settings;
    settings.Foreground = 0xFFFFFF;
    settings.Background = 0x000001;
    settings.Transparent = false;
    settings.Size = -8;
    settings.Border = 100;
    settings.BevelWidth = -4;
    settings.BackImage = true;
    settings.ImageName = "/pictures/bg.bmp";
    settings.Justification = JustifyRight;
    settings.ReductionMethod = "Monochrome";
    return settings;
}

// Names the boxes in the click rows. The enum is unscoped so that its values convert to the int of
// each pair without a cast.
enum Box { Transparent, BackImage, Buttonize };

}  // namespace

// Holds no fields: each slot builds its own settings, so the slots don't depend on the order they
// run in. A new private slot becomes a test by itself, and one ending in _data becomes its table.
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
        // 2 is the number of JustifyLeft, and the 7 below is Quantize, which is also what an
        // unknown method name gives.
        QCOMPARE(int(settings.Justification), 2);
        QCOMPARE(int(ReductionMethodCode(settings.ReductionMethod)), 7);
    }

    // The command is worked out by hand from the option language's defaults (lime Times New Roman
    // 12 on black, border and bevel 10, left, Quantize), not from the window's.
    void SettingsGiveOneCommandLine_data() {
        QTest::addColumn<MainSettings>("settings");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("command");
        // An option appears only where a setting differs from the option language's default. Size
        // 10 differs from 12 and is written; border 10 and bevel 10 match and are left out.
        QTest::newRow("defaults") << MainSettings{} << QStringList{"Hello"}
                                  << "quillon text='Hello' outp='hello.gif' colr='$008000' size='10' tran='true'";
        // A line break can't stand in plain quotes here, so the text changes to the $'...' form
        // with \r\n. The file name comes from the first line alone: lower case, with the comma and
        // blank joined into one hyphen and the final mark dropped.
        QTest::newRow("every style, a pressed button")
            << Styled() << QStringList{"Hello, World!", "two"}
            << "quillon text=$'Hello, World!\\r\\ntwo' outp='hello-world.gif' colr='$FF0000' back='$A0C0E0' "
               "font='DejaVu Sans Mono' size='24' bold='true' ital='true' undr='true' bord='3' butn='true' "
               "prsd='true' bbrd='6'";
        // Two lines give one break between them, but an empty last line gets a break of its own,
        // so "a" and "" end in two.
        QTest::newRow("negative numbers, a picture, right, Monochrome")
            << Extremes() << QStringList{"a", ""}
            << "quillon text=$'a\\r\\n\\r\\n' outp='a.gif' colr='$FFFFFF' back='$010000' size='-8' bord='100' "
               "just='right' bimg='/pictures/bg.bmp' bbrd='-4' meth='Monochrome'";
        MainSettings quoted;
        quoted.Transparent = false;
        quoted.FontName = "Bitstream 'Vera'";
        quoted.Justification = JustifyCentre;
        quoted.ReductionMethod = "QuantizeWindows";
        // Inside single quotes the dollar sign, backslash, backticks and double quotes stand as
        // they are. Only an apostrophe needs care: it closes the quotes, follows as \' and opens
        // them again.
        QTest::newRow("apostrophes and shell characters, centred")
            << quoted << QStringList{R"($HOME \ `x` "y")"}
            << R"(quillon text='$HOME \ `x` "y"' outp='home-x-y.gif' colr='$008000' )"
               R"(font='Bitstream '\''Vera'\''' size='10' just='center' meth='QuantizeWindows')";
        // A tab forces the $'...' form just as a line break does, and adds no hyphen to the file
        // name.
        QTest::newRow("a tab") << MainSettings{} << QStringList{"\tx"}
                               << "quillon text=$'\\tx' outp='x.gif' colr='$008000' size='10' tran='true'";
    }

    void SettingsGiveOneCommandLine() {
        QFETCH(MainSettings, settings);
        QFETCH(QStringList, lines);
        QFETCH(QString, command);
        StringList given;
        for (const QString& line : lines) given.Add(line.toStdString());
        QCOMPARE(CommandLine(settings, given), command);
    }

    // The preview's request is the one the command's options give when parsed.
    void CommandParsesToThePreviewsRequest_data() {
        QTest::addColumn<MainSettings>("settings");
        QTest::newRow("defaults") << MainSettings{};
        QTest::newRow("styled") << Styled();
        QTest::newRow("extremes") << Extremes();
    }

    void CommandParsesToThePreviewsRequest() {
        QFETCH(MainSettings, settings);
        const StringList lines{"one", "two"};
        const JobRequest request = PreviewJobRequest(settings, "out.gif", lines);
        // What a POSIX shell and the program make of the command's words, for words without
        // apostrophes in their values: the quotes go, and the program puts them back.
        QString options = CommandLine(settings, lines).section(' ', 1, -1);
        // The raw string matches backslashes and letters; its replacement holds a real carriage
        // return and line feed, as a shell would pass on. The command names its output after the
        // first line, one.gif, while the request was built with out.gif, so that name is swapped
        // too.
        options.replace(R"($'one\r\ntwo')", "'one\r\ntwo'").replace("outp='one.gif'", "outp='out.gif'");
        const ParsedOptions parsed = ParseJobOptions(options.toStdString(), nullptr, {});
        // Checked first, so that a parse error isn't mistaken for a difference between the
        // requests.
        QVERIFY(!parsed.Errors.Any);
        QVERIFY(request == parsed.Request);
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
        // Switching the image off clears only BackImage. The name box is locked again by
        // transparency, as the next row shows, not by this box.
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
        QTest::newRow("transparency ends the button")
            << Clicks{{Buttonize, true}, {Transparent, true}} << true << false << false << false;
        // Buttonize and the background image both exclude transparency but not each other, so both
        // stay on.
        QTest::newRow("buttonize keeps the background image")
            << Clicks{{BackImage, true}, {Buttonize, true}} << false << true << true << true;
    }

    void InterlocksBetweenTheChecks() {
        using Clicks = QList<std::pair<int, bool>>;
        // QFETCH is a macro, and the comma inside the pair's type would split its arguments; the
        // alias hides it.
        QFETCH(Clicks, clicks);
        QFETCH(bool, transparent);
        QFETCH(bool, backImage);
        QFETCH(bool, imageChoice);
        QFETCH(bool, bevelChoice);
        MainSettings settings;
        // The clicks run in row order on settings that start transparent, and only the final state
        // is compared.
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
        MainSettings styled = Styled();
        // The empty line and the blanks at both ends of "  three " must come back unchanged.
        styled.Text = "one\n\n  three ";
        styled.Justification = JustifyCentre;
        styled.ReductionMethod = "GrayScale";
        styled.Animation = AnimationKind::Scroll;
        styled.AnimationDelay = 8;
        styled.AnimationLoop = 3;
        // On and then off leaves BackImage false but the name box usable, so the two states differ
        // and the stored "true" can only come from the name box.
        SetBackImage(styled, true);
        SetBackImage(styled, false);
        const StoredTexts stored = ToStoredTexts(styled);
        QCOMPARE(stored.Justification, QString("center"));
        QCOMPARE(stored.ImageChoice, QString("true"));
        QCOMPARE(stored.Animation, QString("scroll"));
        // Colours are kept as signed decimal numbers of the 0x00BBGGRR value.
        QCOMPARE(stored.Foreground, QString("255"));
        QCOMPARE(stored.Background, QString::number(0xE0C0A0));
        QCOMPARE(stored.Size, QString("24"));
        // The expected value starts from the defaults, so the styles and check boxes set in Styled
        // must not come back. QCOMPARE is a macro: a comma added to this lambda outside
        // parentheses would count as another argument.
        QCOMPARE(WithStoredTexts(MainSettings{}, stored), [&] {
            MainSettings expected;  // only the values kept as text come back
            expected.Foreground = styled.Foreground;
            expected.Background = styled.Background;
            expected.FontName = styled.FontName;
            expected.Size = styled.Size;
            expected.Border = styled.Border;
            expected.BevelWidth = styled.BevelWidth;
            expected.Text = styled.Text;
            expected.Justification = styled.Justification;
            expected.ReductionMethod = styled.ReductionMethod;
            expected.ImageChoiceEnabled = true;
            expected.Animation = AnimationKind::Scroll;
            expected.AnimationDelay = 8;
            expected.AnimationLoop = 3;
            return expected;
        }());
    }

    void UnreadableStoresKeepTheDefaults_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("size");
        QTest::newRow("empty") << "" << 10;
        QTest::newRow("a word") << "large" << 10;
        QTest::newRow("a fraction") << "10.5" << 10;
        // This is 2 to the power of 32. Cut to 32 bits it would turn into 0, so the default shows
        // that it was refused.
        QTest::newRow("beyond 32 bits") << "4294967296" << 10;
        QTest::newRow("negative") << "-3" << -3;
        QTest::newRow("blanks around") << " 14 " << 14;
    }

    void UnreadableStoresKeepTheDefaults() {
        QFETCH(QString, text);
        QFETCH(int, size);
        // The texts fill StoredTexts by position, so a field added or moved there shifts the
        // values here.
        const MainSettings restored =
            WithStoredTexts(MainSettings{}, StoredTexts{"", text, text, text, text, text, "", text, "", text, text, text, text});
        QCOMPARE(int(restored.Justification), int(JustifyLeft));
        QVERIFY(!restored.ImageChoiceEnabled);
        QVERIFY(restored.Animation == AnimationKind::None);
        // A size of 10 marks the rows whose text can't be read, so no row may hold a readable
        // "10". The mark also catches "10.5" being cut to 10: the delay would then be 10, not -1.
        // Readable values are raised to at least -1, so -3 gives -1 and 14 stays 14.
        QCOMPARE(restored.AnimationDelay, size == 10 ? -1 : std::max(size, -1));
        QCOMPARE(restored.AnimationLoop, size == 10 ? 0 : std::max(size, 0));
        QCOMPARE(restored.Size, size);
        QCOMPARE(restored.Border, size);
        QCOMPARE(restored.BevelWidth, size);
        // A negative number isn't refused as a colour; -3 is converted to the colour type as it
        // stands.
        QCOMPARE(restored.Foreground, size == 10 ? ColourValue{0x008000} : static_cast<ColourValue>(size));
        QCOMPARE(restored.FontName, QString("Times New Roman"));
    }

    void MethodCodes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code");
        QTest::newRow("first") << "Windows20" << 1;
        QTest::newRow("Netscape") << "Netscape" << 6;
        QTest::newRow("last") << "QuantizeWindows" << 8;
        // Names are matched with their case, so a wrong case counts as unknown and gives 7.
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

// Makes a main without an application object, which is enough because nothing here needs a widget
// or an event loop.
QTEST_APPLESS_MAIN(MainSettingsTest)
#include "MainSettingsTest.moc"
