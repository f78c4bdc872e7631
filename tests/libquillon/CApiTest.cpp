// The C API of the shared library as a program sees it: arguments refused, the configuration's
// effects, the file entry, and many threads on one renderer.
#include <quillon/quillon.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <latch>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/EngineMessages.h"
#include "libquillon/LibraryMessages.h"
#include "platform/core/CoreMessages.h"
#include "tests/support/GiflibDecode.h"
#include "tests/support/Paths.h"

namespace quillon {
namespace {

using Bytes = std::vector<std::uint8_t>;

// These deleters let unique_ptr hand each handle back to the library's matching free function,
// also when a check ends a test early.
struct RendererDeleter {
    void operator()(quillon_renderer* renderer) const { quillon_renderer_free(renderer); }
};
struct ConfigDeleter {
    void operator()(quillon_config* config) const { quillon_config_free(config); }
};
struct ResultDeleter {
    void operator()(quillon_result* result) const { quillon_result_free(result); }
};
using RendererPointer = std::unique_ptr<quillon_renderer, RendererDeleter>;
using ConfigPointer = std::unique_ptr<quillon_config, ConfigDeleter>;
using ResultPointer = std::unique_ptr<quillon_result, ResultDeleter>;

// Without a configuration the renderer gets the library's defaults. The check does not end the
// test, as that is impossible in a function that returns a value; callers then hold a null
// pointer.
RendererPointer MakeRenderer(const quillon_config* config = nullptr) {
    quillon_renderer* renderer = nullptr;
    const char* message = nullptr;
    EXPECT_EQ(quillon_renderer_new(config, &renderer, &message), QUILLON_OK) << message;
    return RendererPointer(renderer);
}

// Copies the bytes out, because the pointer belongs to the result and is of no use once that is
// freed. No data gives an empty vector.
Bytes DataOf(const quillon_result* result) {
    std::size_t size = 0;
    const unsigned char* data = quillon_result_data(result, &size);
    return data ? Bytes(data, data + size) : Bytes();
}

// What one call gave back.
struct Outcome {
    quillon_status Status;
    std::string Message;
    Bytes Gif;
};

// Makes one call and copies everything out of its result, so an Outcome outlives it. It also
// checks two rules for each call made through it: a result comes back even on failure, and its
// status equals the returned one.
Outcome Render(quillon_renderer* renderer, const char* options, std::vector<const char*> lines = {}) {
    quillon_result* raw = nullptr;
    // An empty list is passed as null with a count of 0, the form for no lines.
    const quillon_status status = quillon_render(renderer, options, lines.empty() ? nullptr : lines.data(), lines.size(), &raw);
    // Takes ownership before the checks. The returned Outcome is built before this is destroyed,
    // so the message and data are still there to copy.
    const ResultPointer result(raw);
    EXPECT_NE(raw, nullptr);
    EXPECT_EQ(quillon_result_status(raw), status);
    return {status, quillon_result_message(raw), DataOf(raw)};
}

// A file that cannot be opened reads as empty, so comparing with real image bytes also shows that
// the file exists.
Bytes FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class CApiTest : public testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(dir_); }
    // Removes what a test wrote, so the next one starts with an empty folder.
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_ = test::ProcessTempDir("capi");
};

struct BadCall {
    const char* name;
    // Gets the renderer and the folder as arguments, since the table is built before either
    // exists.
    std::function<Outcome(quillon_renderer*, const std::filesystem::path& dir)> call;
    quillon_status status;
    std::string message;  // what the message starts with
    bool errorImage;      // whether the bytes are the error image
};

// 10,485,760 characters. The parentheses matter: with braces the two values would be taken as a
// list of two characters.
const std::string TenMegabytes(10 << 20, 'a');

const BadCall BadCalls[] = {
    {"no renderer", [](quillon_renderer*, const auto&) { return Render(nullptr, "text='Hi'"); },
     QUILLON_ERROR_NULL_ARGUMENT, std::string(libmsg::NullArgument) + "renderer", false},
    {"no options", [](quillon_renderer* r, const auto&) { return Render(r, nullptr); },
     QUILLON_ERROR_NULL_ARGUMENT, std::string(libmsg::NullArgument) + "options", false},
    {"lines counted but none given",
     [](quillon_renderer* r, const auto&) {
         // Calls the library directly, because the helper would turn an empty list into a count of
         // 0 and this case needs a count of 2 with a null pointer.
         quillon_result* raw = nullptr;
         const quillon_status status = quillon_render(r, "", nullptr, 2, &raw);
         const ResultPointer result(raw);
         return Outcome{status, quillon_result_message(raw), DataOf(raw)};
     },
     QUILLON_ERROR_NULL_ARGUMENT, std::string(libmsg::NullArgument) + "lines", false},
    {"a null line", [](quillon_renderer* r, const auto&) { return Render(r, "", {"one", nullptr}); },
     QUILLON_ERROR_NULL_ARGUMENT, std::string(libmsg::NullArgument) + "line 2", false},
    {"empty options", [](quillon_renderer* r, const auto&) { return Render(r, ""); },
     QUILLON_ERROR_OPTION, engmsg::NoText, true},
    {"ten megabytes of options", [](quillon_renderer* r, const auto&) { return Render(r, TenMegabytes.c_str()); },
     QUILLON_ERROR_LIMIT, libmsg::OptionsTooLong, false},
    {"options not UTF-8", [](quillon_renderer* r, const auto&) { return Render(r, "text='caf\xC3('"); },
     QUILLON_ERROR_INVALID_ARGUMENT, std::string(libmsg::NotUtf8) + "options", false},
    {"an overlong form", [](quillon_renderer* r, const auto&) { return Render(r, "text='\xC0\xAF'"); },
     QUILLON_ERROR_INVALID_ARGUMENT, std::string(libmsg::NotUtf8) + "options", false},
    {"a line not UTF-8", [](quillon_renderer* r, const auto&) { return Render(r, "", {"fine", "\xFF"}); },
     QUILLON_ERROR_INVALID_ARGUMENT, std::string(libmsg::NotUtf8) + "line 2", false},
    {"a bad integer", [](quillon_renderer* r, const auto&) { return Render(r, "bord='ten' text='Hi'"); },
     QUILLON_ERROR_VALUE, platmsg::NotAnInteger("ten"), false},
    {"an unknown key", [](quillon_renderer* r, const auto&) { return Render(r, "text='Hi' SIZE='12'"); },
     QUILLON_ERROR_OPTION, std::string(engmsg::UnknownParameter) + "SIZE", true},
    {"a missing text file",
     [](quillon_renderer* r, const auto& dir) { return Render(r, ("file='" + (dir / "none.txt").string() + "'").c_str()); },
     QUILLON_ERROR_UNREADABLE_INPUT, "Cannot open file", false},
    {"a size no glyph engine draws", [](quillon_renderer* r, const auto&) { return Render(r, "size='2000000' text='Hi'"); },
     QUILLON_ERROR_FAILED, "Font size 2000000", false},
    {"output in a missing folder",
     [](quillon_renderer* r, const auto& dir) {
         quillon_result* raw = nullptr;
         const std::string path = (dir / "missing" / "out.gif").string();
         const quillon_status status = quillon_render_file(r, "text='Hi'", nullptr, 0, path.c_str(), &raw);
         const ResultPointer result(raw);
         // The library must not create the missing folder on its own.
         EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
         return Outcome{status, quillon_result_message(raw), DataOf(raw)};
     },
     QUILLON_ERROR_OUTPUT, "Cannot create file", false},
    {"no output path",
     [](quillon_renderer* r, const auto&) {
         quillon_result* raw = nullptr;
         const quillon_status status = quillon_render_file(r, "text='Hi'", nullptr, 0, nullptr, &raw);
         const ResultPointer result(raw);
         return Outcome{status, quillon_result_message(raw), DataOf(raw)};
     },
     QUILLON_ERROR_NULL_ARGUMENT, std::string(libmsg::NullArgument) + "path", false},
};

TEST_F(CApiTest, BadCallsGiveAStatusAndAMessage) {
    // One renderer serves the whole table, so a refusal that left it in a bad state would show in
    // a later entry or in the final render.
    const RendererPointer renderer = MakeRenderer();
    for (const BadCall& bad : BadCalls) {
        const Outcome outcome = bad.call(renderer.get(), dir_);
        EXPECT_EQ(outcome.Status, bad.status) << bad.name << ": " << outcome.Message;
        EXPECT_EQ(outcome.Message.substr(0, bad.message.size()), bad.message) << bad.name;
        // Decoding proves that the error image is a real GIF with one frame and not just some
        // bytes.
        if (bad.errorImage) EXPECT_EQ(test::DecodeWithGiflib(outcome.Gif).frames.size(), 1u) << bad.name;
        else EXPECT_TRUE(outcome.Gif.empty()) << bad.name;
    }
    // The renderer still works after every refusal.
    EXPECT_EQ(Render(renderer.get(), "text='Hi'").Status, QUILLON_OK);
}

TEST_F(CApiTest, NullHandlesAreRefusedOrIgnored) {
    // Without a place for the result the call is refused, although the renderer and options are
    // valid. The temporary renderer lives until the end of the statement.
    EXPECT_EQ(quillon_render(MakeRenderer().get(), "text='Hi'", nullptr, 0, nullptr), QUILLON_ERROR_NULL_ARGUMENT);
    const char* message = nullptr;
    // The null configuration is allowed; it is the missing place for the renderer that is refused,
    // and the message says so.
    EXPECT_EQ(quillon_renderer_new(nullptr, nullptr, &message), QUILLON_ERROR_NULL_ARGUMENT);
    EXPECT_STREQ(message, (std::string(libmsg::NullArgument) + "renderer").c_str());
    EXPECT_EQ(quillon_result_status(nullptr), QUILLON_ERROR_NULL_ARGUMENT);
    EXPECT_STREQ(quillon_result_message(nullptr), "");
    // Starts at 7 so that the check shows the call really sets the size to 0 and does not leave it
    // alone.
    std::size_t size = 7;
    EXPECT_EQ(quillon_result_data(nullptr, &size), nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(quillon_result_warning_count(nullptr), 0u);
    EXPECT_EQ(quillon_result_warning(nullptr, 0), nullptr);
    for (const auto& set : std::vector<std::function<quillon_status()>>{
             [] { return quillon_config_add_font_folder(nullptr, "/"); },
             [] { return quillon_config_use_system_fonts(nullptr, 0); },
             [] { return quillon_config_set_pixel_limit(nullptr, 5); },
             [] { return quillon_config_set_method(nullptr, QUILLON_METHOD_NETSCAPE); }})
        EXPECT_EQ(set(), QUILLON_ERROR_NULL_ARGUMENT);
    const ConfigPointer config(quillon_config_new());
    EXPECT_EQ(quillon_config_add_font_folder(config.get(), nullptr), QUILLON_ERROR_NULL_ARGUMENT);
    // A missing folder is reported when it is added, before a renderer is made from the
    // configuration.
    EXPECT_EQ(quillon_config_add_font_folder(config.get(), (dir_ / "none").c_str()), QUILLON_ERROR_UNREADABLE_INPUT);
    // 9 is not one of the methods; a C caller can pass such a number, so the library has to check
    // the range itself.
    EXPECT_EQ(quillon_config_set_method(config.get(), static_cast<quillon_method>(9)), QUILLON_ERROR_INVALID_ARGUMENT);
    // Freeing null does nothing, as with free() in C, so callers can clean up without testing
    // first.
    quillon_renderer_free(nullptr);
    quillon_config_free(nullptr);
    quillon_result_free(nullptr);
}

// Lines given to the call are drawn as the text value cut at CR LF would be, with or without a
// text in the options; a missing picture is a warning, not a failure.
TEST_F(CApiTest, LinesAndWarnings) {
    const RendererPointer renderer = MakeRenderer();
    const Outcome split = Render(renderer.get(), "colr='red' text='one\r\ntwo'");
    // The lines win over the text in the options, which must not appear in the picture.
    const Outcome given = Render(renderer.get(), "colr='red' text='ignored'", {"one", "two"});
    ASSERT_EQ(given.Status, QUILLON_OK) << given.Message;
    EXPECT_EQ(given.Gif, split.Gif);
    // Lines need no text in the options.
    const Outcome alone = Render(renderer.get(), "colr='red'", {"one", "two"});
    EXPECT_EQ(alone.Status, QUILLON_OK) << alone.Message;
    EXPECT_EQ(alone.Gif, split.Gif);
    // Guards the comparisons above: if the second line were dropped everywhere, they could agree
    // and prove nothing.
    EXPECT_NE(given.Gif, Render(renderer.get(), "colr='red' text='one'").Gif);

    const std::string options = "text='Hi' bimg='" + (dir_ / "none.bmp").string() + "'";
    quillon_result* raw = nullptr;
    ASSERT_EQ(quillon_render(renderer.get(), options.c_str(), nullptr, 0, &raw), QUILLON_OK);
    const ResultPointer result(raw);
    ASSERT_EQ(quillon_result_warning_count(raw), 1u);
    EXPECT_EQ(std::string(quillon_result_warning(raw, 0)), engmsg::PictureNotFound + (dir_ / "none.bmp").string());
    // An index past the last warning gives null, so a caller can also loop until it meets one.
    EXPECT_EQ(quillon_result_warning(raw, 1), nullptr);
}

// The file entry writes what the memory entry gives, to the path it is given (not outp=), and
// with an option error the error image, as the command does.
TEST_F(CApiTest, RenderFileWritesTheBytesOfRender) {
    const RendererPointer renderer = MakeRenderer();
    const std::filesystem::path path = dir_ / "out.gif";
    // Placed before the options of the file call only. The memory call does without it, so equal
    // bytes also show that outp= has no effect on the picture.
    const std::string elsewhere = "outp='" + (dir_ / "other.gif").string() + "' ";
    // One set that succeeds and one with an unknown key, whose error image must reach the file
    // too.
    for (const std::string options : {"colr='navy' butn='true' text='Filed'", "text='Hi' SIZE='1'"}) {
        // Otherwise the second round could find the file of the first and not notice that nothing
        // was written.
        std::filesystem::remove(path);
        quillon_result* raw = nullptr;
        const quillon_status status =
            quillon_render_file(renderer.get(), (elsewhere + options).c_str(), nullptr, 0, path.c_str(), &raw);
        const ResultPointer result(raw);
        const Outcome memory = Render(renderer.get(), options.c_str());
        EXPECT_EQ(status, memory.Status) << options;
        EXPECT_EQ(FileBytes(path), memory.Gif) << options;
        EXPECT_EQ(DataOf(raw), memory.Gif) << options;
        EXPECT_FALSE(std::filesystem::exists(dir_ / "other.gif"));
    }
    // A null result is accepted here, unlike in quillon_render, since the file already carries the
    // outcome.
    EXPECT_EQ(quillon_render_file(renderer.get(), "text='No result'", nullptr, 0, path.c_str(), nullptr), QUILLON_OK);
}

TEST_F(CApiTest, PixelLimitAndMethodOfTheConfiguration) {
    const ConfigPointer config(quillon_config_new());
    // 400 pixels is a picture of 20 by 20, far too small for the sentence drawn below.
    ASSERT_EQ(quillon_config_set_pixel_limit(config.get(), 400), QUILLON_OK);
    ASSERT_EQ(quillon_config_set_method(config.get(), QUILLON_METHOD_MONOCHROME), QUILLON_OK);
    const RendererPointer limited = MakeRenderer(config.get());
    const Outcome over = Render(limited.get(), "text='Far more than four hundred pixels'");
    EXPECT_EQ(over.Status, QUILLON_ERROR_LIMIT);
    EXPECT_NE(over.Message.find("over the output pixel limit of 400 pixels"), std::string::npos) << over.Message;

    // With 0 the limit of 400 no longer holds, so the same configuration can now make a renderer
    // that draws a whole word. The monochrome method set earlier stays in force.
    ASSERT_EQ(quillon_config_set_pixel_limit(config.get(), 0), QUILLON_OK);
    const RendererPointer monochrome = MakeRenderer(config.get());
    const Outcome twoColours = Render(monochrome.get(), "colr='red' back='yellow' text='Mono'");
    ASSERT_EQ(twoColours.Status, QUILLON_OK) << twoColours.Message;
    const test::GiflibGif gif = test::DecodeWithGiflib(twoColours.Gif);
    ASSERT_EQ(gif.frames.size(), 1u);
    // The writer may put the colours in either table; a local one takes precedence, as in any GIF
    // reader.
    const auto& table = gif.frames[0].localTable ? *gif.frames[0].localTable : *gif.globalTable;
    std::set<std::tuple<int, int, int>> shown;
    // Collects only the colours that pixels use, so padding in the table does not count. An index
    // beyond the table makes at() throw and fails the test.
    for (const std::uint8_t index : gif.frames[0].pixels) {
        const test::GiflibColor colour = table.colors.at(index);
        shown.insert({colour.red, colour.green, colour.blue});
    }
    // Red on yellow was asked for, but the method leaves black and white, and both must occur.
    EXPECT_EQ(shown, (std::set<std::tuple<int, int, int>>{{0, 0, 0}, {255, 255, 255}}));
}

// A copy of a face whose family names say another family, of the same length.
void CopyRenamed(const std::filesystem::path& from, const std::filesystem::path& to, const std::string& family,
                 const std::string& renamed) {
    std::string bytes;
    {
        std::ifstream in(from, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The name table holds the names in ASCII (Macintosh) and UTF-16BE (Windows).
    auto wide = [](const std::string& text) {
        // Puts a zero byte before each ASCII character, so L becomes 0x00 0x4C. The braces build a
        // string of exactly two characters; a literal starting with a zero would be read as empty.
        std::string utf16;
        for (const char c : text) utf16 += std::string{'\0', c};
        return utf16;
    };
    std::size_t replaced = 0;
    for (const auto& [old, now] : {std::pair{family, renamed}, std::pair{wide(family), wide(renamed)}}) {
        // The search goes on after the text just written, so a replacement is not searched again.
        for (std::size_t at = bytes.find(old); at != std::string::npos; at = bytes.find(old, at + now.size())) {
            // Both names must have the same length, as with Liberation Sans and Liberation Mono at
            // 15 characters each. A longer or shorter one would shift the rest of the file away
            // from the offsets stored in it.
            bytes.replace(at, old.size(), now);
            ++replaced;
        }
    }
    // With no match the copy would keep its old name, and the font test would fail later for a
    // reason that is hard to see.
    ASSERT_GT(replaced, 0u);
    std::ofstream(to, std::ios::binary) << bytes;
}

const char* const LiberationSans = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

// Font folders come before the system's fonts, or instead of them: the same text in the same
// family comes out in the folder's face. The oracle is the system's own face of the family the
// folder's copy was made from.
TEST_F(CApiTest, FontFoldersBeforeOrInsteadOfTheSystems) {
    if (!std::filesystem::exists(LiberationSans)) GTEST_SKIP() << LiberationSans << " is not installed";
    const std::filesystem::path fonts = dir_ / "fonts";
    std::filesystem::create_directories(fonts);
    CopyRenamed(LiberationSans, fonts / "Renamed.ttf", "Liberation Sans", "Liberation Mono");

    const RendererPointer system = MakeRenderer();
    const Bytes sans = Render(system.get(), "font='Liberation Sans' text='Which face?'").Gif;
    const Bytes mono = Render(system.get(), "font='Liberation Mono' text='Which face?'").Gif;
    const Bytes serif = Render(system.get(), "font='Liberation Serif' text='Which face?'").Gif;
    // If both names gave the same picture, for instance because one face stood in for the other,
    // the checks below could not tell the folder's font from the system's.
    ASSERT_NE(sans, mono);

    const ConfigPointer config(quillon_config_new());
    ASSERT_EQ(quillon_config_add_font_folder(config.get(), fonts.c_str()), QUILLON_OK);
    const RendererPointer before = MakeRenderer(config.get());
    // Asks for Mono and must get the Sans picture, which only the renamed copy can give under that
    // name.
    EXPECT_EQ(Render(before.get(), "font='Liberation Mono' text='Which face?'").Gif, sans);
    // A family that the folder lacks still comes from the system, so adding a folder does not hide
    // the rest.
    EXPECT_EQ(Render(before.get(), "font='Liberation Serif' text='Which face?'").Gif, serif);

    // Changes the configuration that already holds the folder, so the next renderer has the
    // renamed copy and nothing else.
    ASSERT_EQ(quillon_config_use_system_fonts(config.get(), 0), QUILLON_OK);
    const RendererPointer instead = MakeRenderer(config.get());
    // The folder's one face stands in for every family.
    EXPECT_EQ(Render(instead.get(), "font='Liberation Serif' text='Which face?'").Gif, sans);

    // The folder exists, so adding it succeeds. The lack of a font shows only when text is drawn,
    // as a status and not as a crash.
    const ConfigPointer empty(quillon_config_new());
    std::filesystem::create_directories(dir_ / "no fonts");
    ASSERT_EQ(quillon_config_add_font_folder(empty.get(), (dir_ / "no fonts").c_str()), QUILLON_OK);
    ASSERT_EQ(quillon_config_use_system_fonts(empty.get(), 0), QUILLON_OK);
    const RendererPointer none = MakeRenderer(empty.get());
    const Outcome noFont = Render(none.get(), "text='No face at all'");
    EXPECT_EQ(noFont.Status, QUILLON_ERROR_NO_FONT);
}

// Many threads on one renderer each get the bytes the renderer gives one call at a time.
TEST(LibraryThreads, OneRendererFromEightThreads) {
    // Each entry exercises another kind of work: styles, buttons, animation, transparency, an
    // emoji, centred lines and Hebrew text that runs right to left. The last one is an option
    // error, whose error image is compared like the others.
    const char* const options[] = {
        "colr='red' back='white' font='Liberation Sans' size='20' bold='true' text='Hello threads'",
        "colr='navy' back='$F0E0A0' font='DejaVu Serif' size='16' butn='true' anim='blink' text='Blink'",
        "colr='$FFCC33' back='black' size='24' tran='true' text='Hi \xF0\x9F\x98\x80'",
        "colr='black' back='white' font='Liberation Mono' ital='true' just='center' text='one\r\ntwo lines'",
        "colr='lime' back='$203040' size='14' anim='type' dely='5' text='Typed'",
        "colr='white' back='maroon' undr='true' text='\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D'",
        "colr='yellow' back='blue' butn='true' prsd='true' bbrd='4' text='Pressed'",
        "text='Hi' SIZE='12'",
    };
    // One thread for each option, so adding an entry above adds a thread as well.
    constexpr std::size_t Threads = std::size(options);
    constexpr int Rounds = 6;
    std::vector<Bytes> alone;
    {
        // The expected bytes come from a separate renderer. The shared one is thus new when the
        // threads start, and whatever it sets up on first use happens under contention.
        const RendererPointer renderer = MakeRenderer();
        for (const char* option : options) alone.push_back(Render(renderer.get(), option).Gif);
    }
    const RendererPointer shared = MakeRenderer();
    // Holds each thread until all have arrived. Without it the first could be done before the last
    // is even created.
    std::latch start(Threads);
    // Each thread writes only its own element, which needs no lock. With bool the vector would
    // pack its elements into shared words and lose that property.
    std::vector<int> mismatches(Threads, 0);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < Threads; ++t) {
        // The index is captured by value, because the loop changes t while the threads are
        // running; the rest outlives them and is shared by reference.
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            // Each thread walks the list from its own place, so that all kinds run at once.
            for (int round = 0; round < Rounds; ++round) {
                // In the same round the threads all have different options: thread 6 in round 3
                // takes (6 + 3) % 8 = 1. Over six rounds each option is drawn six times, by six
                // different threads.
                const std::size_t i = (t + static_cast<std::size_t>(round)) % Threads;
                mismatches[t] += Render(shared.get(), options[i]).Gif != alone[i];
            }
        });
    }
    // The counts may be read only after the joins, which also make the threads' writes visible
    // here.
    for (std::thread& thread : threads) thread.join();
    // Comparing the whole vector shows in a failure which threads got wrong bytes and how often.
    EXPECT_EQ(mismatches, std::vector<int>(Threads, 0));
}

}  // namespace
}  // namespace quillon
