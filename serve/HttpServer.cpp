/*
 * Serves rendered images over HTTP from a single network thread, with the rendering done on a pool
 * of threads. A connection loops through reading a head, routing it, answering and waiting again;
 * an image request leaves the loop for the pool, and its finished reply is posted back to the
 * network thread. The connection list, busy count and drain flag therefore need no lock, while the
 * pool's tasks touch the shared metrics and tag maker. The constructor already listens, but
 * connections are accepted and signals handled only once Run is called. SIGHUP swaps the
 * configuration; SIGTERM or SIGINT starts a drain that ends Run.
 */
#include "serve/HttpServer.h"

#include <systemd/sd-daemon.h>
#include <sys/socket.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ip/v6_only.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <cstdio>
#include <csignal>
#include <list>

#include "platform/core/Errors.h"
#include "serve/EntityTag.h"
#include "serve/RenderPool.h"
#include "serve/RequestHead.h"
#include "serve/Reply.h"
#include "serve/ServeLog.h"
#include "serve/ServeMessages.h"
#include "serve/ServeMetrics.h"

namespace quillon {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {

using Response = http::response<http::vector_body<std::uint8_t>>;

std::chrono::steady_clock::duration ToDuration(Seconds seconds) {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(seconds);
}

// A header value carries only printable ASCII: a reason may quote what the client sent.
std::string HeaderSafe(const std::string& text) {
    std::string safe = text.substr(0, 300);
    for (char& c : safe) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7F) c = '?';
    }
    return safe;
}

// One decimal place: 1234567 ns is 1.234567 ms and gives "1.2ms".
std::string Milliseconds(Clock::duration elapsed) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1fms", std::chrono::duration<double, std::milli>(elapsed).count());
    return text;
}

std::string EndpointText(const tcp::endpoint& endpoint) {
    const net::ip::address address = endpoint.address();
    const std::string host = address.is_v6() ? "[" + address.to_string() + "]" : address.to_string();
    return host + ":" + std::to_string(endpoint.port());
}

}  // namespace

class Session;

// The server's state. Members are destroyed in reverse order, so io, declared first, outlives the
// acceptors, timers and signal set that are bound to it.
struct HttpServer::Impl {
    Impl(ServeConfig config, const ServeOptions& options);
    ~Impl();

    void Listen();
    void Accept(std::size_t index);
    void AcceptMore();
    void StartDrain();
    void CheckDrained();
    void Reload();
    void WaitForSignal();
    void SessionEnded(Session* session);
    void BusyChanged(int delta);
    ServeGauges Gauges() const;

    net::io_context io{1};
    // Replaced as a whole by Reload and read on the network thread. A connection looks it up anew
    // at each step, so new time limits reach open connections too.
    std::shared_ptr<const ServeConfig> config;
    std::optional<std::filesystem::path> configFile;
    std::vector<ListenAddress> listenOverride;
    bool allowUnsigned = false;
    std::vector<std::unique_ptr<tcp::acceptor>> acceptors;
    std::vector<bool> accepting;  // per acceptor: an accept is pending
    net::signal_set signals{io};
    net::steady_timer graceTimer{io};
    // Pointers without ownership: a session lives through the shared pointers in its pending
    // handlers and its render task, and takes itself out when destroyed. A list keeps the other
    // sessions' stored iterators valid on each removal.
    std::list<Session*> sessions;
    std::size_t busy = 0;  // sessions between a request's first byte and its answer's last
    bool draining = false;
    bool ending = false;  // the server is being destroyed: its connections only say they ended
    ServeMetrics metrics;
    EntityTagMaker tags;
    // Last, so that it ends (and its threads finish their tasks) before what they use.
    std::unique_ptr<RenderPool> pool;
};

// One connection: reads a request, answers it, and waits for the next while kept alive. All of
// it runs on the server's one network thread.
class Session : public std::enable_shared_from_this<Session> {
public:
    // Enters the session in the server's list, where it counts towards the connection limit at
    // once. A peer that has already gone has no endpoint and is logged as "-"; the first read then
    // finds the connection ended.
    Session(HttpServer::Impl& server, tcp::socket socket)
        : server_(server), stream_(std::move(socket)), deadline_(server.io) {
        beast::error_code error;
        const tcp::endpoint peer = stream_.socket().remote_endpoint(error);
        peer_ = error ? "-" : EndpointText(peer);
        server_.sessions.push_back(this);
        place_ = std::prev(server_.sessions.end());
    }
    ~Session() { server_.SessionEnded(this); }

    // Separate from the constructor because shared_from_this works only once a shared pointer owns
    // the session. The handler started here is what keeps the session alive afterwards.
    void Start() { WaitForRequest(server_.config->ReadTimeout); }

    // Closes a connection that waits for its next request; one that is busy finishes first.
    void CloseIfIdle() {
        if (!busy_) Close();
    }
    // Raises the flag of a render in progress, then closes the socket, which makes pending reads
    // and writes complete with an error; their handlers then release the session. A second call is
    // harmless, since the socket errors are ignored.
    void Close() {
        if (cancel_) cancel_->store(true);
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
        stream_.socket().close(ignored);
    }
    std::list<Session*>::iterator Place() const { return place_; }
    bool Busy() const { return busy_; }

private:
    // Repeated values are dropped so that a session counts at most once in the server's total.
    // busy_ changes before the report because the report can lead, during a drain, straight back
    // to CloseIfIdle on this same session.
    void SetBusy(bool busy) {
        if (busy == busy_) return;
        busy_ = busy;
        server_.BusyChanged(busy ? 1 : -1);
    }

    // The first bytes of a request, within the time a client may stay silent.
    void WaitForRequest(Seconds limit) {
        if (buffer_.size() > 0) return ReadRequest();  // the client sent the next one already
        stream_.expires_after(ToDuration(limit));
        stream_.async_read_some(buffer_.prepare(4096), [self = shared_from_this()](beast::error_code error, std::size_t n) {
            self->buffer_.commit(n);
            // Silence past the limit arrives here as an error as well, because the stream's timer
            // ends the read.
            if (error || n == 0) return self->Close();
            self->ReadRequest();
        });
    }

    // Busy starts here, with the first bytes, so a drain waits for a request whose head is still
    // arriving. A Beast parser reads one message only, hence a new one each time.
    void ReadRequest() {
        SetBusy(true);
        started_ = Clock::now();
        const ServeConfig& config = *server_.config;
        parser_.emplace();
        LimitRequestParser(*parser_, config.Limits);
        // One limit for the whole head, not for each read within it: a client sending a byte now
        // and then does not extend it.
        stream_.expires_after(ToDuration(config.ReadTimeout));
        http::async_read_header(stream_, buffer_, *parser_, [self = shared_from_this()](beast::error_code error, std::size_t) {
            self->OnHeader(error);
        });
    }

    // Sorts the outcome of reading a head: a client that left or fell silent gets no answer, an
    // unreadable head is refused and the connection closed, and a readable one goes on to Route.
    void OnHeader(beast::error_code error) {
        if (error == beast::error::timeout || error == net::error::operation_aborted || error == http::error::end_of_stream ||
            error == net::error::eof || error == net::error::connection_reset) {
            return Close();
        }
        if (error == http::error::header_limit) {
            // Without a line end in what arrived, the request line alone is too long.
            const auto data = buffer_.data();
            const std::string_view seen(static_cast<const char*>(data.data()), data.size());
            // A long target with no line end yet gives 414; a finished request line followed by
            // too many header bytes gives 431.
            const bool lineTooLong = seen.find('\n') == std::string_view::npos;
            return Refuse(lineTooLong ? Refusal(414, "header_too_large", servemsg::HeaderTooLarge)
                                      : Refusal(431, "header_too_large", servemsg::HeaderTooLarge));
        }
        if (error) return Refuse(Refusal(400, "bad_request", servemsg::BadRequest));
        auto& request = parser_->get();
        // Copied out because Send uses them for the log and for the HEAD and keep-alive decisions.
        // Until this point method_ is empty, which is how Refuse knows that no request line was
        // read.
        method_ = std::string(request.method_string());
        target_ = std::string(request.target());
        keepAlive_ = request.keep_alive();
        if (const std::optional<Refusal> refusal = RefusalOfHead(*parser_)) {
            // A 405 bypasses Refuse, so the connection stays open if the client asked for that;
            // the other refusals of a head end it.
            if (refusal->Status() != 405) return Refuse(*refusal);
            Reply reply = RefusalReply(*refusal);
            reply.Headers.emplace_back("Allow", "GET, HEAD");
            return Send(std::move(reply));
        }
        Route(std::string(request[http::field::if_none_match]));
    }

    // The three fixed paths are answered directly on the network thread, so they work even when
    // the render queue is full. /healthz ignores a drain, while /readyz turns to 503.
    void Route(const std::string& ifNoneMatch) {
        const std::string_view path = SplitTarget(target_).Path;
        if (path == "/healthz") return Send(TextReply(200, "ok"));
        if (path == "/readyz") return Send(server_.draining ? RefusalReply(Refusal(503, "draining", servemsg::Draining)) : TextReply(200, "ready"));
        if (path == "/metrics") {
            Reply reply = TextReply(200, server_.metrics.Text(server_.Gauges()));
            reply.Body.pop_back();  // the text ends with its own line end
            reply.ContentType = "text/plain; version=0.0.4; charset=utf-8";
            return Send(std::move(reply));
        }
        std::shared_ptr<ImageJob> job;
        try {
            job = std::make_shared<ImageJob>(ReadImageRequest(target_, *server_.config, server_.allowUnsigned));
        } catch (const Refusal& refusal) {
            // The head itself was read properly, so this refusal goes through Send and leaves
            // keepAlive_ as it was.
            return Send(RefusalReply(refusal));
        }
        ifNoneMatch_ = ifNoneMatch;
        Render(std::move(job));
    }

    // Queues the image and returns; the answer is sent later from the posted handler. Each request
    // has its own cancel flag, shared by the session, the deadline and the render task.
    void Render(std::shared_ptr<ImageJob> job) {
        cancel_ = std::make_shared<std::atomic<bool>>(false);
        // No timeout on the socket while the image is made: the deadline below is the limit.
        stream_.expires_never();
        // The clock starts before the job is queued, so time spent waiting for a worker counts.
        // Expiry only raises the flag; the reply still comes from RenderReply. The handler holds
        // the flag and not the session, so one that fires late cannot touch a later request.
        deadline_.expires_after(ToDuration(server_.config->RenderTimeout));
        deadline_.async_wait([cancel = cancel_](beast::error_code error) {
            if (!error) cancel->store(true);
        });
        auto self = shared_from_this();
        const bool queued = server_.pool->TrySubmit([self, job, cancel = cancel_](TextRenderer& renderer) mutable {
            // Measured on the worker, so the metric leaves out the wait in the queue.
            const Clock::time_point start = Clock::now();
            Reply reply = RenderReply(*job, renderer, *cancel, self->server_.tags);
            self->server_.metrics.ObserveRender(std::chrono::duration<double>(Clock::now() - start).count());
            // The render thread hands its reference on: were it the last one left when this task
            // ends, the session would be destroyed here, off the network thread that owns the
            // server's list of sessions.
            net::io_context& io = self->server_.io;
            // io was fetched beforehand because self is moved into this handler and is null
            // afterwards.
            net::post(io, [self = std::move(self), reply = std::move(reply)]() mutable {
                self->deadline_.cancel();
                self->Send(std::move(reply));
            });
        });
        // The task was not taken and will not post a reply, so the answer is sent from here.
        if (!queued) {
            deadline_.cancel();
            Send(RefusalReply(Refusal(429, "queue_full", servemsg::QueueFull)));
        }
    }

    void Refuse(const Refusal& refusal) {
        keepAlive_ = false;  // what follows a request that could not be read cannot be trusted
        if (method_.empty()) method_ = "-";
        Send(RefusalReply(refusal));
    }

    // The single way out for answers: it applies If-None-Match, counts, logs and starts the write.
    void Send(Reply reply) {
        if (reply.Status == 200 && !reply.EntityTag.empty() && !ifNoneMatch_.empty() &&
            NoneMatchNames(ifNoneMatch_, reply.EntityTag)) {
            reply.Status = 304;
            reply.Body.clear();
        }
        if (!reply.RefusalCode.empty()) server_.metrics.CountRefusal(reply.RefusalCode);
        // Decided once and handed to OnWritten, so that what the header tells the client and what
        // the server then does agree even if a drain starts during the write.
        const bool keep = keepAlive_ && !server_.draining;
        // Kept in a member because async_write refers to the response until it completes;
        // OnWritten releases it. 11 stands for HTTP/1.1.
        response_ = std::make_unique<Response>(static_cast<http::status>(reply.Status), 11);
        Response& response = *response_;
        response.set(http::field::server, "quillon");
        // A refusal's text quotes the request: no browser may take it for a page.
        response.set("X-Content-Type-Options", "nosniff");
        if (reply.Status != 304) response.set(http::field::content_type, reply.ContentType);
        response.set(http::field::cache_control, reply.CacheControl);
        if (!reply.EntityTag.empty()) response.set(http::field::etag, reply.EntityTag);
        for (const auto& [name, value] : reply.Headers) response.insert(name, HeaderSafe(value));
        response.keep_alive(keep);
        // Taken before the body is moved away. HEAD for a 5000-byte image announces a length of
        // 5000, but counts and logs 0 bytes sent.
        const std::size_t size = reply.Body.size();
        if (reply.Status == 304) {
            // No length: a 304's would have to be the image's own.
        } else if (method_ == "HEAD") {
            response.content_length(size);
        } else {
            response.body() = std::move(reply.Body);
            response.prepare_payload();
        }
        const std::size_t sent = method_ == "HEAD" ? 0 : size;
        server_.metrics.CountResponse(reply.Status, sent);
        LogLine(peer_ + " \"" + method_ + " " + HeaderSafe(LoggedTarget(target_)) + "\" " + std::to_string(reply.Status) +
                " " + std::to_string(sent) + " " + Milliseconds(Clock::now() - started_));
        // Puts a limit back on the socket after Render removed it.
        stream_.expires_after(ToDuration(server_.config->ReadTimeout));
        http::async_write(stream_, response, [self = shared_from_this(), keep](beast::error_code error, std::size_t) {
            self->OnWritten(error, keep);
        });
    }

    // Clears the request's state before SetBusy(false), which during a drain may close this very
    // session. buffer_ is left alone: it may already hold the start of the next request.
    void OnWritten(beast::error_code error, bool keep) {
        response_.reset();
        parser_.reset();
        cancel_.reset();
        method_.clear();
        target_.clear();
        ifNoneMatch_.clear();
        SetBusy(false);
        if (error) return Close();
        if (!keep) return Linger();
        WaitForRequest(server_.config->IdleTimeout);
    }

    // Ends the answer and reads what the client still sends for a while: closing a socket with
    // unread input resets the connection, and the client could lose the answer to that.
    void Linger() {
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
        // The time limit starts afresh with each read; the byte total in lingered_ is what bounds
        // a client that keeps sending.
        stream_.expires_after(ToDuration(server_.config->ReadTimeout));
        buffer_.clear();
        stream_.async_read_some(buffer_.prepare(65536), [self = shared_from_this()](beast::error_code error, std::size_t n) {
            self->lingered_ += n;
            // Sixteen full reads of 65536 bytes make exactly MaxLingerBytes, which is still
            // allowed; the next byte closes the connection.
            if (error || n == 0 || self->lingered_ > MaxLingerBytes) return self->Close();
            self->Linger();
        });
    }
    static constexpr std::size_t MaxLingerBytes = std::size_t{1} << 20;

    HttpServer::Impl& server_;
    beast::tcp_stream stream_;
    net::steady_timer deadline_;
    beast::flat_buffer buffer_;
    std::optional<RequestParser> parser_;
    std::unique_ptr<Response> response_;
    std::shared_ptr<std::atomic<bool>> cancel_;
    std::string peer_, method_, target_, ifNoneMatch_;
    std::list<Session*>::iterator place_;
    Clock::time_point started_;
    std::size_t lingered_ = 0;
    bool keepAlive_ = false;
    bool busy_ = false;
};

HttpServer::Impl::Impl(ServeConfig initial, const ServeOptions& options)
    : config(std::make_shared<const ServeConfig>(std::move(initial))),
      configFile(options.ConfigFile),
      listenOverride(options.Listen),
      allowUnsigned(options.AllowUnsigned) {
    // A configured 0 means one worker per CPU given in the options, and at least one.
    const std::size_t workers = config->Workers != 0 ? config->Workers : std::max<std::size_t>(options.Cpus, 1);
    pool = std::make_unique<RenderPool>(workers, config->Queue);
    // Before the log says the service listens: a SIGTERM from then on drains it.
    signals.add(SIGTERM);
    signals.add(SIGINT);
    signals.add(SIGHUP);
    Listen();
}

HttpServer::Impl::~Impl() {
    // The connections still open end here, before the objects they report to.
    ending = true;
    // Closing raises the cancel flags first, so that renders can stop early and the pool's end
    // below need not wait for them in full.
    for (Session* session : std::list<Session*>(sessions)) session->Close();
    pool.reset();
    acceptors.clear();
    graceTimer.cancel();
    signals.cancel();
    // A stopped io_context runs nothing until restarted. The poll then runs the aborted handlers
    // and the replies posted by the pool, which lets go of their sessions while the list and
    // metrics still exist; left in io, they would be destroyed after those members.
    io.restart();
    io.poll();
}

// Takes the listening sockets systemd passed, and opens its own only when there are none. Passed
// descriptors are consecutive from SD_LISTEN_FDS_START, which is 3: two sockets are 3 and 4. A
// negative count, an error, is treated as none.
void HttpServer::Impl::Listen() {
    const int passed = sd_listen_fds(1);
    for (int fd = SD_LISTEN_FDS_START; fd < SD_LISTEN_FDS_START + std::max(passed, 0); ++fd) {
        if (sd_is_socket(fd, AF_UNSPEC, SOCK_STREAM, 1) <= 0) continue;
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        auto acceptor = std::make_unique<tcp::acceptor>(io);
        acceptor->assign(address.ss_family == AF_INET6 ? tcp::v6() : tcp::v4(), fd);
        acceptors.push_back(std::move(acceptor));
    }
    if (acceptors.empty()) {
        // Addresses from the options win over the configuration's; with neither, only the local
        // machine can connect.
        std::vector<ListenAddress> addresses = !listenOverride.empty() ? listenOverride : config->Listen;
        if (addresses.empty()) addresses.push_back({"127.0.0.1", 8080});
        for (const ListenAddress& address : addresses) {
            const tcp::endpoint endpoint(net::ip::make_address(address.Address), address.Port);
            auto acceptor = std::make_unique<tcp::acceptor>(io);
            beast::error_code error;
            // Each step runs only if the one before succeeded, so the message thrown tells of the
            // first failure.
            acceptor->open(endpoint.protocol(), error);
            if (!error) acceptor->set_option(net::socket_base::reuse_address(true), error);
            if (!error && endpoint.address().is_v6()) acceptor->set_option(net::ip::v6_only(true), error);
            if (!error) acceptor->bind(endpoint, error);
            if (!error) acceptor->listen(net::socket_base::max_listen_connections, error);
            if (error) throw FileOpenError(servemsg::CannotListen + EndpointText(endpoint) + ": " + error.message());
            acceptors.push_back(std::move(acceptor));
        }
    }
    // Asks the socket for its address, so that a configured port 0 is logged as the port the
    // system chose.
    for (const auto& acceptor : acceptors) LogLine(servemsg::Listening + EndpointText(acceptor->local_endpoint()));
    accepting.assign(acceptors.size(), false);
}

void HttpServer::Impl::Accept(std::size_t index) {
    accepting[index] = true;
    acceptors[index]->async_accept([this, index](beast::error_code error, tcp::socket socket) {
        accepting[index] = false;
        // StartDrain's closing of the acceptors completes pending accepts, which end here without
        // starting another.
        if (draining) return;
        if (!error) std::make_shared<Session>(*this, std::move(socket))->Start();
        AcceptMore();
    });
}

void HttpServer::Impl::AcceptMore() {
    // At the limit the connections wait in the listen queue until one ends.
    for (std::size_t i = 0; i < acceptors.size(); ++i) {
        if (draining || sessions.size() >= config->Connections) return;
        if (!accepting[i]) Accept(i);
    }
}

// Runs from the session's destructor. The busy count is lowered directly instead of through
// BusyChanged, so that the drain is checked once, after the session has left the list.
void HttpServer::Impl::SessionEnded(Session* session) {
    sessions.erase(session->Place());
    if (session->Busy()) --busy;  // a connection that ended inside a request
    if (ending) return;
    if (draining) return CheckDrained();
    AcceptMore();
}

void HttpServer::Impl::BusyChanged(int delta) {
    // Goes through a signed type so that a delta of -1 subtracts: 3 becomes 2.
    busy = static_cast<std::size_t>(static_cast<long>(busy) + delta);
    if (draining && !ending) CheckDrained();
}

ServeGauges HttpServer::Impl::Gauges() const {
    return {pool->Waiting(), pool->Running(), sessions.size(), busy, draining};
}

// draining is set before anything else, since the accept handlers, Send and CheckDrained go by it.
// The final check covers a server that is already idle and would otherwise have no event to end it
// before the grace time.
void HttpServer::Impl::StartDrain() {
    if (draining) return;
    draining = true;
    LogLine(servemsg::DrainStarted);
    for (const auto& acceptor : acceptors) {
        beast::error_code ignored;
        acceptor->close(ignored);
    }
    graceTimer.expires_after(ToDuration(config->Grace));
    graceTimer.async_wait([this](beast::error_code error) {
        if (error) return;
        LogLine(servemsg::DrainTimedOut);
        for (Session* session : std::list<Session*>(sessions)) session->Close();
        io.stop();
    });
    CheckDrained();
}

void HttpServer::Impl::CheckDrained() {
    if (busy != 0) return;
    // Nothing is read, made or written: the connections left only wait for a next request.
    for (Session* session : std::list<Session*>(sessions)) session->CloseIfIdle();
    // Closed sessions are still listed until their aborted handlers run. Each one's end calls this
    // method again through SessionEnded, and the last finds the list empty and stops the loop.
    if (!sessions.empty()) return;
    graceTimer.cancel();
    signals.cancel();
    LogLine(servemsg::DrainFinished);
    io.stop();
}

// Loads completely before replacing anything, so a PlatformError leaves the old configuration in
// force. Changed listen addresses, worker count or queue size are only logged: the open acceptors
// and the pool stay as they are.
void HttpServer::Impl::Reload() {
    try {
        ServeConfig fresh = LoadServeConfig(configFile);
        if (fresh.Listen != config->Listen && listenOverride.empty()) LogLine(servemsg::ListenNotReloaded);
        if (fresh.Workers != config->Workers || fresh.Queue != config->Queue) LogLine(servemsg::PoolNotReloaded);
        config = std::make_shared<const ServeConfig>(std::move(fresh));
        LogLine(servemsg::Reloaded);
    } catch (const PlatformError& error) {
        LogLine(servemsg::ReloadFailed + std::string(error.what()));
    }
}

void HttpServer::Impl::WaitForSignal() {
    signals.async_wait([this](beast::error_code error, int signal) {
        if (error) return;
        if (signal == SIGHUP) Reload();
        else StartDrain();
        // One wait delivers one signal, so it is renewed here. Once draining it is not, and a
        // further SIGTERM or SIGHUP has no effect.
        if (!draining) WaitForSignal();
    });
}

HttpServer::HttpServer(ServeConfig config, const ServeOptions& options)
    : impl_(std::make_unique<Impl>(std::move(config), options)) {}

HttpServer::~HttpServer() = default;

// Blocks until a drain finishes or its grace time runs out. Clients that connected since the
// constructor have been waiting in the listen queue.
int HttpServer::Run() {
    impl_->WaitForSignal();
    impl_->AcceptMore();
    impl_->io.run();
    return 0;
}

}  // namespace quillon
