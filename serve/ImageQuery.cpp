/*
 * Turns a request target into an ImageJob or throws a Refusal. ReadImageRequest splits the target,
 * finds the preset, decodes the query and checks the signature, and only then applies options to
 * the job, the preset's first and the request's own after them. An unknown key is recorded in the
 * job's Errors rather than thrown, so a job can come back with errors in it. The configuration is
 * only read here.
 */
#include "serve/ImageQuery.h"

#include <algorithm>
#include <filesystem>

#include "engine/EngineMessages.h"
#include "engine/OptionParser.h"
#include "platform/core/Errors.h"
#include "serve/Refusal.h"
#include "serve/ServeMessages.h"
#include "serve/UrlSigning.h"

namespace quillon {

namespace {

// The path must have passed IsImagePath, since the prefix is cut off unchecked. The result points
// into config.Presets, so it is good only while that map keeps the entry; null stands for the
// plain image path.
const Preset* FindPreset(std::string_view path, const ServeConfig& config) {
    if (path == ImagePath) return nullptr;
    const auto preset = config.Presets.find(std::string(path.substr(PresetPrefix.size())));
    if (preset == config.Presets.end())
        throw Refusal(404, "unknown_preset", servemsg::UnknownPreset + std::string(path.substr(PresetPrefix.size())));
    return &preset->second;
}

// Needs the parameters with the signature still among them. With unsigned requests allowed, or a
// public preset, it returns before looking for one.
void CheckSignature(std::string_view path, const std::vector<QueryParameter>& parameters, const ServeConfig& config,
                    const Preset* preset, bool allowUnsigned) {
    if (allowUnsigned || (preset != nullptr && preset->Public)) return;
    const bool signedAtAll = std::any_of(parameters.begin(), parameters.end(),
                                         [](const QueryParameter& p) { return p.Key == SignatureKey; });
    if (!signedAtAll) throw Refusal(403, "unsigned", servemsg::Unsigned);
    if (!SignatureMatches(config.Keys, config.Salt, path, parameters))
        throw Refusal(403, "bad_signature", servemsg::BadSignature);
}

std::string PicturePath(const std::string& name, const ServeConfig& config) {
    if (!config.Pictures) throw Refusal(400, "picture", servemsg::NoPictureFolder);
    if (!IsPlainName(name)) throw Refusal(400, "picture", servemsg::BadPictureName + name);
    const std::filesystem::path path = *config.Pictures / (name + ".png");
    // With the error code, a failing lookup yields false instead of throwing, so it ends in the
    // same 400 as a missing picture.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) throw Refusal(400, "picture", servemsg::UnknownPicture + name);
    return path.string();
}

bool IsOptionKey(const std::string& key) {
    return key.size() == 4 && std::all_of(key.begin(), key.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// Applies one parameter as its option; the text value is only kept.
void Apply(const QueryParameter& parameter, const ServeConfig& config, ImageJob& job, std::string& textValue) {
    // The named keys are tested before IsOptionKey because they too are four lower-case letters
    // and would otherwise reach ApplyOption.
    const std::string& key = parameter.Key;
    if (key == "text") {
        if (parameter.Value.size() > config.Limits.TextBytes)
            throw Refusal(400, "text_too_long", servemsg::TextTooLong + std::to_string(config.Limits.TextBytes));
        textValue = parameter.Value;  // a later text wins, as in an option string
    } else if (key == "file" || key == "outp") {
        throw Refusal(400, "file_key", servemsg::FileKeyRefused + key);
    } else if (key == "bimg") {
        job.Request.BackgroundImageName = PicturePath(parameter.Value, config);
    } else if (!IsOptionKey(key)) {
        // Only the table's four letters: "colrx" must not pass for colr as a token would.
        job.Errors.Record(engmsg::UnknownParameter + key);
    } else {
        // The value is passed whole: an apostrophe in it cannot end it, as it would in a string.
        ApplyOption(key + "='" + parameter.Value + "'", job.Request, job.Errors);
    }
}

}  // namespace

bool IsImagePath(std::string_view path) {
    return path == ImagePath || (path.starts_with(PresetPrefix) && path.size() > PresetPrefix.size());
}

StringList TextValueLines(const std::string& text) {
    StringList lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const std::size_t next = end == std::string::npos ? text.size() : end + 1;
        if (end == std::string::npos) end = text.size();
        // Only a CR directly before an LF is dropped: for "a", CR, LF, "b" the LF is at 2, the
        // line is "a" and the next starts at 3, while a CR ending the whole text stays. A final LF
        // adds no empty line.
        if (end > start && text[end - 1] == '\r' && end < text.size()) --end;
        lines.Add(text.substr(start, end - start));
        start = next;
    }
    return lines;
}

ImageJob ReadImageRequest(std::string_view target, const ServeConfig& config, bool allowUnsigned) {
    const RequestTarget split = SplitTarget(target);
    if (!IsImagePath(split.Path)) throw Refusal(404, "not_found", servemsg::NotFound);
    // Measured on the encoded query, before any decoding is spent on it.
    if (split.Query.size() > config.Limits.QueryBytes)
        throw Refusal(414, "query_too_long", servemsg::QueryTooLong + std::to_string(config.Limits.QueryBytes));
    const Preset* preset = FindPreset(split.Path, config);
    std::vector<QueryParameter> parameters = ParseQuery(split.Query);
    CheckSignature(split.Path, parameters, config, preset, allowUnsigned);
    // Removed only after the check, so that it is neither held against the preset's allowed keys,
    // nor applied as an option, nor put in Canonical.
    std::erase_if(parameters, [](const QueryParameter& p) { return p.Key == SignatureKey; });
    if (preset != nullptr) {
        for (const QueryParameter& parameter : parameters) {
            if (!preset->Allowed.contains(parameter.Key))
                throw Refusal(400, "not_allowed", servemsg::NotAllowedByPreset + parameter.Key);
        }
    }

    ImageJob job;
    job.Request = RequestFromSettings({});
    job.Request.OutputPixelLimit = OutputPixelLimitSetting(config.Limits.Pixels);
    job.Request.PicturePixelLimit = config.Limits.Pixels;
    job.Request.AnimationPixelLimit = config.Limits.FramePixels;
    std::string textValue;
    // A Refusal thrown by Apply passes the catch below unchanged, as it is a std::runtime_error
    // and no PlatformError.
    try {
        if (preset != nullptr) {
            for (const QueryParameter& option : preset->Options) Apply(option, config, job, textValue);
        }
        for (const QueryParameter& parameter : parameters) Apply(parameter, config, job, textValue);
    } catch (const PlatformError& error) {
        // What would abort a command-line job (a size that is no integer) refuses the request.
        throw Refusal(400, "bad_option", error.what());
    }
    CheckTextAndDeadline(job.Request, !textValue.empty(), false, job.Errors);
    if (!textValue.empty()) job.Request.TextLines = TextValueLines(textValue);
    if (job.Errors.Any) job.Request.TextLines.Clear();

    job.Canonical = std::string(split.Path) + "?" + (preset ? CanonicalQuery(preset->Options) : std::string()) + "?" +
                    CanonicalQuery(parameters);
    return job;
}

}  // namespace quillon
