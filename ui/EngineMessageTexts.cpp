#include "ui/EngineMessageTexts.h"

#include <QCoreApplication>

#include <string_view>

#include "engine/EngineMessages.h"
#include "gif/GIFMessages.h"
#include "platform/core/CoreMessages.h"

namespace quillon {

namespace {

constexpr const char* Context = "quillon::engmsg";

struct KnownText {
    const char* Engine;  // the engine's constant
    const char* Source;  // the same text, as the translators see it
};

// What a preview shows in its warning line or its error box. Longer texts first, so that a text
// that begins another is tried after it.
constexpr KnownText KnownTexts[] = {
    {engmsg::PictureNotFound,
     QT_TRANSLATE_NOOP("quillon::engmsg", "Background picture not found, the image has none - ")},
    {engmsg::MissingCharacters,
     QT_TRANSLATE_NOOP("quillon::engmsg", "No installed font can draw these characters, drawn as boxes - ")},
    {engmsg::NoPixels, QT_TRANSLATE_NOOP("quillon::engmsg", "Nothing to draw - the text gives an image without pixels")},
    {engmsg::Cancelled, QT_TRANSLATE_NOOP("quillon::engmsg", "The conversion was cancelled")},
    {gifmsg::PixelMemoryLimit, QT_TRANSLATE_NOOP("quillon::engmsg", "Image exceeds the pixel memory limit")},
    {platmsg::OutOfMemory, QT_TRANSLATE_NOOP("quillon::engmsg", "Out of memory")},
};

constexpr bool SameTexts() {
    for (const KnownText& text : KnownTexts)
        if (std::string_view(text.Engine) != std::string_view(text.Source)) return false;
    return true;
}
static_assert(SameTexts(), "a translatable text differs from the engine's constant");

}  // namespace

QString TranslatedEngineMessage(const QString& message) {
    for (const KnownText& text : KnownTexts) {
        const QString english = QString::fromUtf8(text.Engine);
        if (message.startsWith(english))
            return QCoreApplication::translate(Context, text.Source) + message.mid(english.size());
    }
    return message;
}

}  // namespace quillon
