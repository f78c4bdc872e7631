/*
 * Writes a fontconfig file into a temporary folder and points FONTCONFIG_FILE at it, so that
 * fontconfig scans two known folders and renames two families as it does.
 */
#include "support/FixtureFonts.h"

#include <QTemporaryDir>
#include <memory>

#include "support/Files.h"

namespace quillon::test {

void UseFixtureFonts() {
    // Lives until the process ends: fontconfig keeps its cache there.
    static const auto folder = std::make_unique<QTemporaryDir>();
    const QString config = folder->filePath(QStringLiteral("fonts.conf"));
    // The two-argument arg fills %1 with the test data's fonts folder and %2 with a cache folder
    // beside the configuration, in one pass: a "%2" inside the first path would stay as it is.
    WriteFile(config, QStringLiteral(R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/liberation2</dir>
  <dir>%1</dir>
  <cachedir>%2</cachedir>
  <match target="scan">
    <test name="family"><string>Liberation Mono</string></test>
    <edit name="family" mode="assign" binding="same"><string>Default</string></edit>
  </match>
  <match target="scan">
    <test name="family"><string>Liberation Serif</string></test>
    <edit name="family" mode="assign" binding="same"><string>beta Serif</string></edit>
  </match>
</fontconfig>
)")
                          .arg(QStringLiteral(QUILLON_UI_TEST_DATA_DIR "/fonts"), folder->filePath(QStringLiteral("cache")))
                          .toUtf8());
    qputenv("FONTCONFIG_FILE", config.toLocal8Bit());
}

}  // namespace quillon::test
