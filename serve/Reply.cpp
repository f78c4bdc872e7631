#include "serve/Reply.h"

#include <algorithm>
#include <chrono>
#include <new>

#include "engine/Job.h"
#include "platform/core/Errors.h"
#include "reduce/GIFException.h"
#include "serve/EntityTag.h"
#include "serve/ServeMessages.h"

namespace quillon {

Reply TextReply(int status, const std::string& text) {
    Reply reply;
    reply.Status = status;
    const std::string line = text + "\n";
    reply.Body.assign(line.begin(), line.end());
    return reply;
}

Reply RefusalReply(const Refusal& refusal) {
    Reply reply = TextReply(refusal.Status(), refusal.what());
    reply.RefusalCode = refusal.Code();
    reply.Headers.emplace_back("X-Quillon-Refusal", refusal.what());
    if (refusal.Status() == 429 || refusal.Status() == 503) reply.Headers.emplace_back("Retry-After", "1");
    return reply;
}

namespace {

std::int64_t ClockSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

std::string CountdownCacheControl(std::optional<std::int64_t> until, std::int64_t now) {
    // The same lifetime for every copy rather than one up to the next whole minute: that would
    // send every cache back at the same second.
    std::int64_t age = CountdownMaxAge;
    if (until && *until > now) age = std::min(age, *until - now);
    return "public, max-age=" + std::to_string(age);
}

Reply RenderReply(const ImageJob& job, TextRenderer& renderer, const std::atomic<bool>& cancel, EntityTagMaker& tags) {
    const bool countdown = job.Request.Animation.Kind == AnimationKind::Countdown;
    // Frame 1 shows the time left when the image is drawn, not when the request came in: a
    // request that waited in the queue must not show a second that has gone.
    JobRequest request = job.Request;
    if (countdown && !request.Countdown.Now) request.Countdown.Now = ClockSeconds();
    JobContext context;
    context.Renderer = &renderer;
    context.Cancel = &cancel;
    try {
        JobResult result = MakeGif(request, context, job.Errors);
        Reply reply;
        reply.ContentType = "image/gif";
        reply.Body = std::move(result.Gif);
        // Any page may draw the images onto its canvas: they are meant to be embedded anywhere.
        reply.Headers.emplace_back("Access-Control-Allow-Origin", "*");
        if (result.Errors.Any) {
            // The error image, as the command line writes it: an <img> shows why.
            reply.Status = 400;
            reply.CacheControl = CacheErrorImage;
            reply.RefusalCode = "option_error";
            reply.Headers.emplace_back("X-Quillon-Refusal", result.Errors.Message);
            return reply;
        }
        for (const std::string& warning : result.Warnings) reply.Headers.emplace_back("X-Quillon-Warning", warning);
        if (countdown) {
            // No tag: the same URL gives another image a second later, so none may answer 304.
            reply.CacheControl = CountdownCacheControl(request.Countdown.Until, *request.Countdown.Now);
            return reply;
        }
        reply.CacheControl = result.Warnings.empty() ? CacheImage : CacheImageWithWarnings;
        reply.EntityTag = tags.Tag(job.Canonical, job.Request);
        return reply;
    } catch (const JobCancelled&) {
        return RefusalReply(Refusal(503, "render_timeout", servemsg::RenderTimeout));
    } catch (const ErrorImageUnavailable& error) {
        return RefusalReply(Refusal(400, "option_error", error.what() + std::string(" (") + error.Reason() + ")"));
    } catch (const GIFException& error) {
        return RefusalReply(Refusal(400, "too_large", servemsg::ImageRefused + std::string(error.what())));
    } catch (const PlatformError& error) {
        return RefusalReply(Refusal(400, "image_refused", servemsg::ImageRefused + std::string(error.what())));
    } catch (const std::bad_alloc&) {
        return RefusalReply(Refusal(503, "out_of_memory", servemsg::ServerFault));
    } catch (const std::exception&) {
        return RefusalReply(Refusal(500, "fault", servemsg::ServerFault));
    }
}

}  // namespace quillon
