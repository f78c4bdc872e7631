// The windows in the user's language: started under a German locale they show the German
// catalogue, every text of every window included, and a language without a catalogue stays
// English.

#include <QAbstractButton>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include <memory>

#include <QTemporaryDir>
#include <stdexcept>

#include "engine/EngineMessages.h"
#include "support/ConfigHome.h"
#include "support/PreviewWait.h"
#include "ui/ErrorBox.h"
#include "ui/GifForm.h"
#include "ui/MainSettingsControls.h"
#include "ui/TSaveEdit.h"
#include "ui/MainSettings.h"
#include "ui/ProgramWindows.h"
#include "ui/TSaveCheckBox.h"
#include "ui/Translations.h"
#include "ui/UiMessages.h"
#include "ui/WebAddresses.h"

using namespace quillon;
using quillon::test::ConfigHome;

namespace {

// One widget's texts: what a user reads on it or in its hint.
struct ShownTexts {
    QString Widget;
    QStringList Texts;
};

QList<ShownTexts> WindowTexts(QWidget* window) {
    QList<ShownTexts> shown;
    QList<QWidget*> widgets{window};
    widgets += window->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        ShownTexts entry{QString("%1 %2").arg(widget->metaObject()->className(), widget->objectName()),
                         {widget->toolTip(), widget->accessibleName()}};
        if (widget->isWindow()) entry.Texts << widget->windowTitle();
        if (auto* label = qobject_cast<QLabel*>(widget)) entry.Texts << label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) entry.Texts << button->text();
        if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) entry.Texts << memo->toPlainText();
        shown << entry;
    }
    return shown;
}

QList<ShownTexts> ProgramTexts(ProgramWindows& windows) {
    QList<ShownTexts> shown;
    for (QWidget* window : std::initializer_list<QWidget*>{&windows.Mainform, &windows.AboutBox, &windows.GifForm,
                                                           &windows.CommandLineBox, &windows.ColRedHelp})
        shown += WindowTexts(window);
    return shown;
}

// Texts that read the same in both languages: names, addresses, version numbers.
bool SameInEveryLanguage(const QString& text) {
    static const QStringList names{"Quillon", "Quillon v4.5", "Version 4.5", "OK", AuthorEmail, MakerWebSite};
    return names.contains(text) || !text.contains(QRegularExpression("[A-Za-z]{2,}"));
}

}  // namespace

class TranslationTest : public QObject {
    Q_OBJECT

private slots:
    void GermanLocaleGivesGermanWindows() {
        ConfigHome home;
        const Translations translations;  // the locale of the environment, as the program does
        QVERIFY(translations.ProgramCatalogueLoaded());
        ProgramWindows windows;
        TMainform& form = windows.Mainform;
        QCOMPARE(form.Button1->text(), QString("Befehls&zeile"));
        QCOMPARE(form.BitBtn2->text(), QString("&Schließen"));
        QCOMPARE(form.CK_Transparent->text(), QString("Trans&parenter Hintergrund"));
        QCOMPARE(form.SpeedButton3->toolTip(), QString("Text zentrieren"));
        QCOMPARE(windows.AboutBox.windowTitle(), QString("Info"));
        QCOMPARE(windows.GifForm.windowTitle(), QString("GIF-Vorschau"));
        QCOMPARE(windows.ColRedHelp.Memo1->toPlainText().section('\n', 0, 0), QString("Hilfe zur Farbreduktion."));
        QCOMPARE(uimsg::FormatMessage(uimsg::InvalidDataType, "SV_Size"), QString("Ungültiger Datentyp für 'SV_Size'"));
        // The method names are names, not words, and the option names are the command line's own.
        QCOMPARE(form.ComboBox1->itemText(7), QString("QuantizeWindows"));
        QCOMPARE(CommandLine(MainSettings{}, StringList{"Hallo"}),
                 QString("quillon text='Hallo' outp='hallo.gif' colr='$008000' size='10' tran='true'"));
    }

    // The engine's messages that a preview shows read in German, their file names and characters
    // as they are; the command line keeps the engine's English.
    void EngineMessagesInTheWindowAreTranslated() {
        ConfigHome home;
        const Translations translations;
        QTemporaryDir folder;
        const QString missing = folder.filePath("fehlt.png");
        ProgramWindows windows;
        TMainform& form = windows.Mainform;
        form.Text->setPlainText("Hallo");
        form.CK_BackImage->setChecked(true);
        form.ED_ImageName->setText(missing);
        QVERIFY(test::PressPreviewAndWait(form));
        QCOMPARE(windows.GifForm.WarningText->toolTip(), "Hintergrundbild nicht gefunden, das Bild hat keines - " + missing);
        QVERIFY(CommandLine(ReadControls(form), StringList{"Hallo"}).contains("bimg='" + missing + "'"));

        // An error of the engine in the error box.
        const std::runtime_error cancelled(engmsg::Cancelled);
        QCOMPARE(ErrorBoxText(cancelled), QString("Die Umwandlung wurde abgebrochen."));
        // A message the window has no translation for stays as the engine wrote it.
        const std::runtime_error other("Something else");
        QCOMPARE(ErrorBoxText(other), QString("Something else."));
    }

    void QtsOwnDialogsFollow() {
        const Translations translations;
        QColorDialog dialog;
        dialog.setOption(QColorDialog::DontUseNativeDialog);
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        QVERIFY(buttons != nullptr);
        QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text(), QString("Abbrechen"));
    }

    void EveryTextOfEveryWindowIsTranslated() {
        ConfigHome home;
        QList<ShownTexts> english;
        {
            ProgramWindows windows;
            english = ProgramTexts(windows);
        }
        const Translations translations;
        ProgramWindows windows;
        const QList<ShownTexts> german = ProgramTexts(windows);
        QCOMPARE(german.size(), english.size());
        int compared = 0;
        for (qsizetype i = 0; i < english.size(); ++i) {
            QCOMPARE(german[i].Widget, english[i].Widget);
            for (qsizetype t = 0; t < english[i].Texts.size(); ++t) {
                const QString& source = english[i].Texts[t];
                if (SameInEveryLanguage(source)) continue;
                ++compared;
                QVERIFY2(german[i].Texts[t] != source,
                         qPrintable(QString("%1 still reads \"%2\"").arg(english[i].Widget, source)));
            }
        }
        QVERIFY(compared > 50);  // the walk reached the windows' texts
    }

    void LanguagesWithoutACatalogueStayEnglish_data() {
        QTest::addColumn<QString>("locale");
        QTest::newRow("English") << "en_GB";
        QTest::newRow("French") << "fr_FR";
        QTest::newRow("C") << "C";
    }

    void LanguagesWithoutACatalogueStayEnglish() {
        QFETCH(QString, locale);
        ConfigHome home;
        const Translations translations{QLocale(locale)};
        QVERIFY(!translations.ProgramCatalogueLoaded());
        ProgramWindows windows;
        QCOMPARE(windows.Mainform.Button1->text(), QString("Command &Line"));
        QCOMPARE(windows.AboutBox.windowTitle(), QString("About"));
        QCOMPARE(uimsg::Text(uimsg::SameColour), QString(uimsg::SameColour));
        QCOMPARE(ErrorBoxText(std::runtime_error(engmsg::Cancelled)), QString(engmsg::Cancelled) + ".");
    }
};

int main(int argc, char** argv) {
    // The user's locale as a German desktop session sets it; Qt reads it when the application
    // object is made.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"}) qunsetenv(name);
    qputenv("LANG", "de_DE.UTF-8");
    QApplication application(argc, argv);
    TranslationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "TranslationTest.moc"
