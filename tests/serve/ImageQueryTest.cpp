/*
 * Checks how the target of an image request becomes an ImageJob, or is refused. Each test passes a
 * target through ReadImageRequest with the fixture's config_, which a test may change before a
 * further call. Two kinds of failure are kept apart: a Refusal is thrown with an HTTP status,
 * while a mistake in the drawing options comes back inside the job as an error to be drawn. The
 * later tests cover signatures, presets and the canonical form of a request.
 */
#include "serve/ImageQuery.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/EngineMessages.h"
#include "engine/OptionParser.h"
#include "serve/Refusal.h"
#include "serve/ServeMessages.h"
#include "serve/UrlSigning.h"
#include "tests/support/Paths.h"

namespace quillon {
namespace {

// Holds a configuration with one key, a folder with one picture, tight limits and two presets, one
// public and one not. It is built anew for each test, so a test may clear the keys or the folder
// without affecting another.
class ImageQueryTest : public testing::Test {
protected:
    void SetUp() override {
        pictures_ = test::ProcessTempDir("serve-pictures");
        std::filesystem::create_directories(pictures_);
        // Only the file's name counts in these tests: "logo" has to be found as logo.png, and its
        // content is no image.
        std::ofstream(pictures_ / "logo.png") << "not read here";
        config_.Pictures = pictures_;
        config_.Keys = ParseSigningKeys("000102030405060708090a0b0c0d0e0f");
        // Small enough for the refusal cases to pass them with short targets: 21 bytes of text, or
        // a colour of 200 letters.
        config_.Limits.TextBytes = 20;
        config_.Limits.QueryBytes = 200;
        // A preset lists its own options first, then the keys a request may set, then whether it
        // may be used without a signature.
        config_.Presets["badge"] = Preset{{{"back", "navy"}, {"colr", "white"}, {"text", "badge"}}, {"text"}, true};
        config_.Presets["private"] = Preset{{{"butn", "true"}}, {"text"}, false};
    }
    void TearDown() override { std::filesystem::remove_all(pictures_); }

    // Lets unsigned targets through, so that tests of the options need no signature.
    ImageJob Unsigned(const std::string& target) { return ReadImageRequest(target, config_, true); }
    // The status and reason the request is refused with, signed or not as asked.
    std::pair<int, std::string> RefusalOf(const std::string& target, bool allowUnsigned = true) {
        // Only a Refusal is turned into a result; another exception leaves the helper and fails
        // the test. Status 0 stands for a request that was accepted.
        try {
            ReadImageRequest(target, config_, allowUnsigned);
        } catch (const Refusal& refusal) {
            return {refusal.Status(), refusal.what()};
        }
        return {0, "accepted"};
    }
    // Signs the path together with the decoded parameters, using the first key and an empty salt.
    // The salt has to agree with config_.Salt, which the fixture leaves at its default.
    std::string Signed(const std::string& target) {
        const RequestTarget split = SplitTarget(target);
        return SignTarget(config_.Keys[0], "", split.Path, ParseQuery(split.Query));
    }

    std::filesystem::path pictures_;
    ServeConfig config_;
};

// The same options as a query and as an option string make the same request.
TEST_F(ImageQueryTest, GivesTheRequestTheOptionStringGives) {
    // The query is percent-encoded and the option string is not: %24FF8000 has to arrive as
    // $FF8000, and the plus of a time zone is written %2B because a bare + means a blank.
    struct Case {
        const char* query;
        const char* options;
    } cases[] = {
        {"colr=red&back=white&text=Hello", "colr='red' back='white' text='Hello' "},
        {"text=Hi&font=Liberation+Sans&size=20&bold=true&ital=true&undr=true", "text='Hi' font='Liberation Sans' size='20' bold='true' ital='true' undr='true' "},
        {"text=Hi&butn=true&prsd=true&bbrd=4&bord=3&just=center&tran=true", "text='Hi' butn='true' prsd='true' bbrd='4' bord='3' just='center' tran='true' "},
        {"text=Hi&anim=scroll&dely=7&loop=2", "text='Hi' anim='scroll' dely='7' loop='2' "},
        {"colr=%24FF8000&text=a&text=b", "colr='$FF8000' text='a' text='b' "},
        {"anim=countdown&untl=2027-01-01T00%3A00%3A00%2B01%3A00&cfmt=hours+h&cfrm=5&cend=over",
         "anim='countdown' untl='2027-01-01T00:00:00+01:00' cfmt='hours h' cfrm='5' cend='over' "},
    };
    for (const Case& c : cases) {
        const ImageJob job = Unsigned(std::string("/gif?") + c.query);
        JobRequest expected = ParseJobOptions(c.options, nullptr, {}).Request;
        EXPECT_FALSE(job.Errors.Any) << c.query << ": " << job.Errors.Message;
        // The option string knows nothing of the service's limits, so they are set here by hand;
        // without them the two requests would differ in these three fields.
        expected.OutputPixelLimit = OutputPixelLimitSetting(config_.Limits.Pixels);
        expected.PicturePixelLimit = config_.Limits.Pixels;
        expected.AnimationPixelLimit = config_.Limits.FramePixels;
        EXPECT_EQ(job.Request, expected) << c.query;
    }
}

TEST_F(ImageQueryTest, TextBreaksAtLineFeedsAndKeepsApostrophes) {
    // The text decodes to it's, LF, one, CR LF, two. CR LF counts as one break, so there are three
    // lines and no empty one.
    const ImageJob job = Unsigned("/gif?text=it%27s%0Aone%0D%0Atwo");
    ASSERT_EQ(job.Request.TextLines.Count(), 3);
    EXPECT_EQ(job.Request.TextLines[0], "it's");
    EXPECT_EQ(job.Request.TextLines[1], "one");
    EXPECT_EQ(job.Request.TextLines[2], "two");
}

TEST_F(ImageQueryTest, OptionErrorsAskForTheErrorImage) {
    struct Case {
        const char* query;
        std::string message;
    } cases[] = {
        {"/gif?colr=blurple&text=Hi", engmsg::BadColour},
        {"/gif?colrx=red&text=Hi", std::string(engmsg::UnknownParameter) + "colrx"},
        {"/gif?SIZE=12&text=Hi", std::string(engmsg::UnknownParameter) + "SIZE"},
        {"/gif?colr=red", engmsg::NoText},
        {"/gif?text=", engmsg::NoText},
        {"/gif?anim=countdown&untl=2027-01-01T00:00Z&text=Hi", engmsg::CountdownWithText},
        {"/gif?anim=countdown&cfmt=seconds", engmsg::NoDeadline},
    };
    // None of these throws. The job carries the message, and its text lines are empty even where
    // the query gave a text. Keys are case-sensitive: SIZE is unknown although size is an option.
    for (const Case& c : cases) {
        const ImageJob job = Unsigned(c.query);
        EXPECT_TRUE(job.Errors.Any) << c.query;
        EXPECT_EQ(job.Errors.Message, c.message) << c.query;
        EXPECT_TRUE(job.Request.TextLines.Empty()) << c.query;
    }
}

TEST_F(ImageQueryTest, RefusesWhatAServiceMustNotDo) {
    struct Case {
        std::string target;
        int status;
        std::string reason;
    } cases[] = {
        {"/other?text=Hi", 404, servemsg::NotFound},
        {"/gif/?text=Hi", 404, servemsg::NotFound},
        {"/p/?text=Hi", 404, servemsg::NotFound},
        {"/p/nope?text=Hi", 404, std::string(servemsg::UnknownPreset) + "nope"},
        {"/gif?text=Hi&file=/etc/passwd", 400, std::string(servemsg::FileKeyRefused) + "file"},
        {"/gif?text=Hi&outp=/tmp/x.gif", 400, std::string(servemsg::FileKeyRefused) + "outp"},
        {"/gif?text=Hi&bimg=../x", 400, std::string(servemsg::BadPictureName) + "../x"},
        {"/gif?text=Hi&bimg=%2Fetc%2Fpasswd", 400, std::string(servemsg::BadPictureName) + "/etc/passwd"},
        {"/gif?text=Hi&bimg=logo.png", 400, std::string(servemsg::BadPictureName) + "logo.png"},
        {"/gif?text=Hi&bimg=", 400, std::string(servemsg::BadPictureName)},
        {"/gif?text=Hi&bimg=absent", 400, std::string(servemsg::UnknownPicture) + "absent"},
        {"/gif?text=Hi&size=big", 400, "'big' is not a valid integer value"},
        {"/gif?text=" + std::string(21, 'x'), 400, std::string(servemsg::TextTooLong) + "20"},
        {"/gif?text=" + std::string(9, 'x') + "%E2%82%AC%E2%82%AC%E2%82%AC%E2%82%AC&colr=red", 400, std::string(servemsg::TextTooLong) + "20"},
        {"/gif?text=Hi&colr=" + std::string(200, 'r'), 414, std::string(servemsg::QueryTooLong) + "200"},
        {"/gif?text=%zz", 400, servemsg::BadPercentEncoding},
        {"/p/badge?colr=red", 400, std::string(servemsg::NotAllowedByPreset) + "colr"},
        {"/p/badge?file=x", 400, std::string(servemsg::NotAllowedByPreset) + "file"},
    };
    // Unsigned requests are allowed here, so no refusal comes from a missing signature. The text
    // limit counts decoded bytes, not characters: nine x and four euro signs of three bytes each
    // make 9 + 12 = 21, one over 20. Under a preset, the key file is refused as not allowed by the
    // preset, not as a file key.
    for (const Case& c : cases) EXPECT_EQ(RefusalOf(c.target), std::make_pair(c.status, c.reason)) << c.target;
}

TEST_F(ImageQueryTest, ANamedPictureIsTheFolders) {
    // The request names the picture without its extension, and the job gets the full path inside
    // the folder.
    EXPECT_EQ(Unsigned("/gif?text=Hi&bimg=logo").Request.BackgroundImageName, (pictures_ / "logo.png").string());
    config_.Pictures.reset();
    EXPECT_EQ(RefusalOf("/gif?text=Hi&bimg=logo"), std::make_pair(400, std::string(servemsg::NoPictureFolder)));
}

TEST_F(ImageQueryTest, OnlySignedRequestsPassUnlessThePresetIsPublic) {
    const std::string target = Signed("/gif?text=Hello&colr=red");
    EXPECT_EQ(RefusalOf(target, false), std::make_pair(0, std::string("accepted")));
    // A missing signature and a wrong one have different reasons, though both give 403.
    EXPECT_EQ(RefusalOf("/gif?text=Hello&colr=red", false), std::make_pair(403, std::string(servemsg::Unsigned)));
    // The signature of one query on another.
    const std::string replayed = "/gif?text=Hello&colr=blue" + target.substr(target.find("&sig="));
    // The signature is cut from the signed target and put behind a query that differs only in its
    // colour, so it no longer fits.
    EXPECT_EQ(RefusalOf(replayed, false), std::make_pair(403, std::string(servemsg::BadSignature)));
    // The same query on another path.
    EXPECT_EQ(RefusalOf("/p/private" + target.substr(4), false), std::make_pair(403, std::string(servemsg::BadSignature)));
    // A preset that is not public works like /gif: it needs a signature made for its own path. The
    // public one passes without.
    EXPECT_EQ(RefusalOf(Signed("/p/private?text=Hi"), false), std::make_pair(0, std::string("accepted")));
    EXPECT_EQ(RefusalOf("/p/badge?text=Hi", false), std::make_pair(0, std::string("accepted")));
    // With no keys there is nothing a signature could match, so the target accepted at the start
    // is now refused.
    config_.Keys.clear();
    EXPECT_EQ(RefusalOf(target, false), std::make_pair(403, std::string(servemsg::BadSignature)));
}

TEST_F(ImageQueryTest, APresetGivesItsOptionsAndTheRequestItsAllowedKeys) {
    const ImageJob plain = Unsigned("/p/badge");
    EXPECT_EQ(plain.Request.BackColour, 0x800000u);  // navy, as 0x00BBGGRR
    ASSERT_EQ(plain.Request.TextLines.Count(), 1);
    EXPECT_EQ(plain.Request.TextLines[0], "badge");
    const ImageJob given = Unsigned("/p/badge?text=Mine");
    // The request's text replaces the preset's instead of adding a second line.
    EXPECT_EQ(given.Request.TextLines[0], "Mine");
    EXPECT_NE(plain.Canonical, given.Canonical);
}

TEST_F(ImageQueryTest, TheCanonicalRequestIgnoresSpellingAndSignature) {
    // The canonical form is built from decoded values: + and %20 are the same blank, and %72 is
    // the letter r.
    EXPECT_EQ(Unsigned("/gif?text=a+b&colr=red").Canonical, Unsigned("/gif?text=a%20b&colr=%72ed").Canonical);
    // The signature stays out of the canonical form, so a signed request and its unsigned twin
    // compare equal.
    EXPECT_EQ(Unsigned("/gif?text=a").Canonical, Unsigned(Signed("/gif?text=a")).Canonical);
    EXPECT_NE(Unsigned("/gif?text=a&colr=red").Canonical, Unsigned("/gif?text=a&colr=blue").Canonical);
}

}  // namespace
}  // namespace quillon
