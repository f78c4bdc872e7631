#include "serve/Reply.h"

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

Reply RenderReply(const ImageJob& job, TextRenderer& renderer, const std::atomic<bool>& cancel, EntityTagMaker& tags) {
    JobContext context;
    context.Renderer = &renderer;
    context.Cancel = &cancel;
    try {
        JobResult result = MakeGif(job.Request, context, job.Errors);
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
        reply.CacheControl = result.Warnings.empty() ? CacheImage : CacheImageWithWarnings;
        for (const std::string& warning : result.Warnings) reply.Headers.emplace_back("X-Quillon-Warning", warning);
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
