#pragma once
// The fixed texts of the windows and controls. Callers and tests compare against these; "%s"
// stands for the one name a message is about (see FormatMessage). They are the source texts of
// the windows' translations (context "quillon::uimsg"): show them through Text or FormatMessage,
// which give them in the user's language.

#include <QCoreApplication>
#include <QString>

namespace quillon::uimsg {

// Settings store
inline constexpr const char* FailedToSetData = QT_TRANSLATE_NOOP(
    "quillon::uimsg", "Failed to set data for '%s'");
inline constexpr const char* FailedToGetData = QT_TRANSLATE_NOOP(
    "quillon::uimsg", "Failed to get data for '%s'");
inline constexpr const char* InvalidDataType = QT_TRANSLATE_NOOP(
    "quillon::uimsg", "Invalid data type for '%s'");
// INI files
inline constexpr const char* UnableToWrite = QT_TRANSLATE_NOOP(
    "quillon::uimsg", "Unable to write to %s");
// Shown once when the settings could not be read at start; %s is the store file.
inline constexpr const char* DamagedStore = QT_TRANSLATE_NOOP(
    "quillon::uimsg", "Your saved settings in %s could not be read, so Quillon starts with its default settings. "
                    "The file is left as it is until you next save your settings.");
// The same, when a copy of the damaged file could be kept beside it.
inline constexpr const char* DamagedStoreCopied = QT_TRANSLATE_NOOP(
    "quillon::uimsg", "Your saved settings in %s could not be read, so Quillon starts with its default settings. "
                    "A copy of the file is kept as %s.damaged.");
// One report for all the settings a window could not read at start or store at its end (%1: the
// store file, %2: the names of the settings).
inline constexpr const char* SettingsNotRead = QT_TRANSLATE_NOOP(
    "quillon::uimsg", "Quillon could not read these settings from %1, so they keep their default values: %2.");
inline constexpr const char* SettingsNotStored = QT_TRANSLATE_NOOP(
    "quillon::uimsg", "Quillon could not store these settings in %1: %2.");

// Main window and links; caption of the program's own refusals and link failures.
inline constexpr const char* ProgramCaption = "Quillon";
inline constexpr const char* SameColour = QT_TRANSLATE_NOOP(
    "quillon::uimsg", "Sorry, you can't choose the same colour for\nthe foreground and the background!!");
inline constexpr const char* CantConnect = QT_TRANSLATE_NOOP(
    "quillon::uimsg", "Sorry I can't connect to the internet for some reason.");
inline constexpr const char* CantSendMail = QT_TRANSLATE_NOOP(
    "quillon::uimsg", "Sorry I can't send email for some reason.");

// The font list's tooltip when the remembered face is not installed (%1: that face, %2: the face
// that draws the text instead).
inline constexpr const char* FaceStandsIn = QT_TRANSLATE_NOOP(
    "quillon::uimsg", "\"%1\" is not installed here: the text is drawn in \"%2\".");

// Preview: no image file where the job should have written it (%1: the contact page).
inline constexpr const char* PreviewErrorCaption = QT_TRANSLATE_NOOP(
    "quillon::uimsg", "Error!");
inline constexpr const char* PreviewErrorFormat = QT_TRANSLATE_NOOP(
    "quillon::uimsg", "An known potential error has occurred trying to preview the GIF.\n"
                    "Please contact the author at\n"
                    "\n"
                    "%1\n"
                    "\n"
                    "quoting the reference \"19354156-preview error\" and your\n"
                    "windows details.");
// The line under the preview's picture when the job had to leave something out (%1: the first
// warning; the second text follows it when there are more, %1 their number).
inline constexpr const char* PreviewWarningLine = QT_TRANSLATE_NOOP("quillon::uimsg", "Warning: %1");
inline constexpr const char* PreviewMoreWarnings = QT_TRANSLATE_NOOP("quillon::uimsg", " (and %1 more)");
// The same line when a following preview could not be made (%1: why).
inline constexpr const char* PreviewFailedLine = QT_TRANSLATE_NOOP("quillon::uimsg", "Not drawn: %1");
// Under the command line when a text, a face or a file name holds an apostrophe.
inline constexpr const char* CommandCannotCarry = QT_TRANSLATE_NOOP(
    "quillon::uimsg", "An apostrophe ends an option's value: this command makes another image.");
// A file dropped on the settings window that it cannot use (%1: the file's name).
inline constexpr const char* DropNotAPicture = QT_TRANSLATE_NOOP(
    "quillon::uimsg", "%1 is not a picture (BMP, PNG or JPEG) for the background.");
inline constexpr const char* DropNeitherTextNorPicture = QT_TRANSLATE_NOOP(
    "quillon::uimsg", "%1 is neither a text file nor a picture (BMP, PNG or JPEG).");
// The preview's private scratch folder could not be made.
inline constexpr const char* NoScratchFolder = QT_TRANSLATE_NOOP(
    "quillon::uimsg", "Cannot create a temporary folder for the preview");

// Printed on stderr when window mode is asked for but no display can be opened.
inline constexpr const char* NoDisplay =
    "quillon: cannot open the settings window: no display could be opened "
    "(set DISPLAY or WAYLAND_DISPLAY, or give the options on the command line; quillon --help)";
// Printed on stderr when the only display is Wayland's and Qt's Wayland platform plugin is missing.
inline constexpr const char* NoWaylandPlugin =
    "quillon: cannot open the settings window: Qt's Wayland platform plugin is not installed "
    "(install qt6-wayland, or set DISPLAY for XWayland, or give the options on the command line; quillon --help)";

// Folder tree
inline constexpr const char* InvalidDirectoryName = QT_TRANSLATE_NOOP(
    "quillon::uimsg", "Invalid Directory Name");

// Browse dialog and upgrade check
inline constexpr const char* DirectoryCaption = QT_TRANSLATE_NOOP(
    "quillon::uimsg", "Directory : ");
inline constexpr const char* UpdaterFoundStatus = QT_TRANSLATE_NOOP(
    "quillon::uimsg", "Ombrel Updater Found!");
inline constexpr const char* UpdaterNotFoundStatus = QT_TRANSLATE_NOOP(
    "quillon::uimsg", "Ombrel Updater NOT found.");
inline constexpr const char* UpdaterMissingQuestion = QT_TRANSLATE_NOOP(
    "quillon::uimsg", "To check for upgrades and download them from the Internet\nyou have to have the Ravensholt Updater plug-in "
                    "installed.\n\nQuillon cannot find the updater.\n\nHave you installed the updater on your system?");
inline constexpr const char* DownloadUpdaterQuestion = QT_TRANSLATE_NOOP(
    "quillon::uimsg", "Do you wish to download the Updater plug-in now?");
// %s is the updater's path; the system's reason follows on a line of its own.
inline constexpr const char* UpdaterStartFailed = QT_TRANSLATE_NOOP(
    "quillon::uimsg", "Quillon could not start the updater %s.");

// The message in the user's language.
inline QString Text(const char* message) { return QCoreApplication::translate("quillon::uimsg", message); }

// The message in the user's language with its "%s" replaced by name.
inline QString FormatMessage(const char* message, const QString& name) {
    return Text(message).replace(QStringLiteral("%s"), name);
}

}  // namespace quillon::uimsg
