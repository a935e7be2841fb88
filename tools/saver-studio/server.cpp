#include "server.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket/rfc6455.hpp>
#include <chrono>
#include <malloc.h>
#include <csignal>
#include <cstring>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <thread>

#include "base/errors.h"
#include "base/streams.h"
#include "document_routes.h"
#include "page_files.h"
#include "preview_socket.h"
#include "render_routes.h"

namespace saver::studio {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Response = http::response<http::string_body>;

namespace {

// The deadline for a whole request, header and body together with the idle wait before it, and
// again for each response.
constexpr auto kTimeout = std::chrono::seconds(60);
constexpr auto kUploadsQuiet = std::chrono::milliseconds(300);
constexpr const char* kCookie = "studio_token";

bool SameText(const std::string& a, const std::string& b) {
    // Compared in full whatever the first difference, so that time tells nothing.
    if (a.size() != b.size()) return false;
    // Collects the bits in which the texts differ: 'b' and 'c' leave 1, and only equal texts leave
    // 0. Two empty texts are equal.
    unsigned char differ = 0;
    for (size_t i = 0; i < a.size(); ++i) differ |= static_cast<unsigned char>(a[i] ^ b[i]);
    return differ == 0;
}

// The value of name in a Cookie header ("a=1; studio_token=...").
std::string CookieValue(const std::string& header, const std::string& name) {
    // In "a=1; studio_token=xy" the first pair ends at 3, the search goes on at 4, skips the
    // space, and finds the name in the pair from 5 to the end.
    size_t at = 0;
    while (at < header.size()) {
        while (at < header.size() && header[at] == ' ') ++at;
        // The last pair has no semicolon: find gives npos, and min makes that the header's end.
        const size_t end = std::min(header.find(';', at), header.size());
        const std::string pair = header.substr(at, end - at);
        const size_t equals = pair.find('=');
        if (equals != std::string::npos && pair.substr(0, equals) == name) return pair.substr(equals + 1);
        at = end + 1;
    }
    return "";
}

// Without a '?' find gives npos, and substr then returns the whole target.
std::string PathOf(const std::string& target) { return target.substr(0, target.find('?')); }

// Goes by the ending alone, in lower case; an unknown one is served as plain bytes.
const char* ContentType(const std::string& path) {
    if (path.size() >= 5 && path.compare(path.size() - 5, 5, ".html") == 0) return "text/html; charset=utf-8";
    if (path.size() >= 4 && path.compare(path.size() - 4, 4, ".css") == 0) return "text/css; charset=utf-8";
    if (path.size() >= 3 && path.compare(path.size() - 3, 3, ".js") == 0) return "text/javascript; charset=utf-8";
    return "application/octet-stream";
}

}  // namespace

// Members are built in the order written, so io must stay ahead of the acceptor, the signals, the
// timer and the previews, which are made from it.
struct Server::Impl {
    Studio& studio;
    ServerOptions options;
    // The 1 tells Asio that a single thread runs it: the one that calls Run.
    asio::io_context io{1};
    tcp::acceptor acceptor{io};
    asio::signal_set signals{io, SIGINT, SIGTERM};
    // Uploads are made ready here, as many at once as there are processors.
    asio::thread_pool workers{std::max(2u, std::min(16u, std::thread::hardware_concurrency()))};
    // Read back from the socket after the bind, since options.port may be 0.
    uint16_t port = 0;
    size_t uploading = 0;  // uploads made ready on the workers now
    asio::steady_timer quiet{io};
    // True from an upload's end until the timer has run out undisturbed.
    bool quietWaiting = false;
    PreviewHub previews{io,
                        options.work + "/preview",
                        {[this] { return studio.Version(); }, [this] { return studio.SaverBytes(); },
                         [this] { return studio.ManifestText(); }}};
    RenderRoutes render{studio, options.work};

    // Opens, binds and listens, each step only if the one before went well, and throws the first
    // error with the port; a Server that exists is therefore already listening.
    Impl(Studio& s, ServerOptions o) : studio(s), options(std::move(o)) {
        const tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), options.port);
        boost::system::error_code ec;
        acceptor.open(endpoint.protocol(), ec);
        if (!ec) acceptor.bind(endpoint, ec);
        if (!ec) acceptor.listen(asio::socket_base::max_listen_connections, ec);
        if (ec)
            throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(options.port) + ": " +
                                     ec.message());
        // For port 0 the system picks a free one, and Allowed needs the real number to compare the
        // Host header with.
        port = acceptor.local_endpoint().port();
    }

    void Accept() {
        acceptor.async_accept([this](boost::system::error_code ec, tcp::socket socket) {
            // Nothing here keeps the connection: the handler of its pending operation holds the
            // only reference.
            if (!ec) std::make_shared<Connection>(*this, std::move(socket))->Read();
            // A failed accept does not end the chain; a closed acceptor does.
            if (acceptor.is_open()) Accept();
        });
    }

    // Ends io.run without waiting for pending handlers, so responses still being written are
    // dropped.
    void Stop() {
        boost::system::error_code ec;
        acceptor.close(ec);
        io.stop();
    }

    // Who may ask: the page of this very address, with the token.
    bool Allowed(const Request& request, bool& tokenFromQuery) const {
        const std::string host(request[http::field::host]);
        const std::string p = std::to_string(port);
        if (host != "127.0.0.1:" + p && host != "localhost:" + p) return false;
        // Browsers leave Origin out of some requests, so a missing one passes; one that is sent
        // must name the same host as the Host header.
        if (request.find(http::field::origin) != request.end() &&
            std::string(request[http::field::origin]) != "http://" + host)
            return false;
        const std::string target(request.target());
        // Kept apart from the cookie and the header because Answer sets the cookie only for a
        // token that came in the url.
        tokenFromQuery = SameText(QueryValue(target, "token"), options.token);
        return tokenFromQuery ||
               SameText(CookieValue(std::string(request[http::field::cookie]), kCookie), options.token) ||
               SameText(std::string(request["X-Studio-Token"]), options.token);
    }

    // A response with the headers that every answer carries.
    static Response Base(const Request& request) {
        Response response;
        // Before keep_alive, which writes its Connection header according to the version.
        response.version(request.version());
        response.keep_alive(request.keep_alive());
        response.set(http::field::cache_control, "no-store");
        response.set("X-Content-Type-Options", "nosniff");
        response.set("Content-Security-Policy", "default-src 'self'; img-src 'self' blob:; frame-ancestors 'none'");
        return response;
    }

    static void Fill(Response& response, const Reply& reply) {
        response.result(reply.status);
        response.set(http::field::content_type, reply.type);
        response.body() = reply.body;
        if (!reply.attachment.empty())
            response.set(http::field::content_disposition, "attachment; filename=\"" + reply.attachment + "\"");
        // Last, as it sets Content-Length from the finished body.
        response.prepare_payload();
    }

    // Starts an upload of one who may send it, answered by done later; false for any
    // other request.
    bool Upload(Request& request, std::function<void(Response)> done) {
        // On false the request has not been moved from, so the caller can still pass it to Answer.
        bool tokenFromQuery = false;
        if (!Allowed(request, tokenFromQuery) || !IsUpload(request, PathOf(std::string(request.target()))))
            return false;
        // Taken from the request now, because StartUpload gets the request itself.
        Response response = Base(request);
        ++uploading;
        StartUpload(studio, std::move(request), workers, io,
                    [this, response = std::move(response), done = std::move(done)](const Reply& reply) mutable {
                        Fill(response, reply);
                        // Counted down before FollowDocument, which does nothing while uploads are
                        // left. This must run on the io thread.
                        --uploading;
                        FollowDocument(true);
                        done(std::move(response));
                    });
        return true;
    }

    // The preview follows the document, but not upload by upload: a batch of pictures
    // would have it make the whole saver again for each. It waits until no upload has
    // been under way for a moment.
    void FollowDocument(bool uploaded) {
        if (uploading) return;  // the last upload to end calls again
        // With no upload behind it a change goes to the previews at once; while the quiet time
        // runs, any answered request starts it again.
        if (!uploaded && !quietWaiting) {
            previews.Check();
            return;
        }
        quietWaiting = true;
        // Setting the time cancels the wait already pending. Uploads that end at 0, 100 and 250 ms
        // thus lead to one Check at about 550 ms.
        quiet.expires_after(kUploadsQuiet);
        quiet.async_wait([this](boost::system::error_code ec) {
            // A cancelled wait ends here; the newer one does the work.
            if (ec) return;
            quietWaiting = false;
            // An upload began during the quiet time; its end starts the timer again.
            if (uploading) return;
            malloc_trim(0);  // what the batch's pictures took goes back to the system
            previews.Check();
        });
    }

    // Tries the document's routes, the render routes, the sounds, quit and the page's files in
    // that order; the first that knows the request answers. quit is only set here: Write stops the
    // server once the answer is out.
    Response Answer(const Request& request, bool& quit) {
        Response response = Base(request);
        auto text = [&](http::status status, const std::string& body, const char* type = "text/plain; charset=utf-8") {
            response.result(status);
            response.set(http::field::content_type, type);
            response.body() = body;
        };
        auto problem = [&](http::status status, const std::string& message) {
            text(status, nlohmann::json{{"error", message}}.dump(), "application/json");
        };
        bool tokenFromQuery = false;
        if (!Allowed(request, tokenFromQuery)) {
            text(http::status::forbidden, "forbidden\n");
            // The refusal may come before the body has been read, so the connection cannot go on
            // to another request.
            response.keep_alive(false);
            return response;
        }
        std::string path = PathOf(std::string(request.target()));
        if (path == "/") path = "/index.html";
        const bool get = request.method() == http::verb::get;
        const bool post = request.method() == http::verb::post;
        try {
            if (std::optional<Reply> reply = AnswerDocument(studio, request, path)) {
                Fill(response, *reply);
            } else if (std::optional<Reply> rendered = render.Answer(request, path)) {
                Fill(response, *rendered);
            } else if (path.compare(0, 19, "/api/preview/sound/") == 0 && get) {
                // 19 is the length of "/api/preview/sound/"; what follows is the track's name.
                const std::string file = previews.SoundPath(path.substr(19));
                if (file.empty()) problem(http::status::not_found, "no such sound");
                else {
                    // The page's <audio> asks for the part it seeks to.
                    const std::vector<uint8_t> bytes = ReadWholeFile(file);
                    const ByteRange range = RangeOf(std::string(request[http::field::range]), bytes.size());
                    text(!range.fits     ? http::status::range_not_satisfiable
                         : range.partial ? http::status::partial_content
                                         : http::status::ok,
                         range.fits ? std::string(bytes.begin() + range.first, bytes.begin() + range.end) : "",
                         file.size() > 4 && file.compare(file.size() - 4, 4, ".wav") == 0 ? "audio/wav" : "audio/midi");
                    // Tells the browser that it can ask for parts, even when this answer is the
                    // whole file.
                    response.set(http::field::accept_ranges, "bytes");
                    if (range.partial || !range.fits)
                        response.set(http::field::content_range,
                                     range.fits ? "bytes " + std::to_string(range.first) + "-" +
                                                      std::to_string(range.end - 1) + "/" + std::to_string(bytes.size())
                                                : "bytes */" + std::to_string(bytes.size()));
                }
            } else if (path == "/api/quit" && post) {
                text(http::status::ok, "{}", "application/json");
                response.keep_alive(false);
                quit = true;
            } else if (get) {
                // The table ends with an entry whose path is null. Only an exact match is served,
                // from memory, so a url never reaches the disk here.
                const PageFile* file = kPageFiles;
                while (file->path && path != file->path) ++file;
                if (!file->path) {
                    text(http::status::not_found, "not found\n");
                } else {
                    text(http::status::ok, std::string(reinterpret_cast<const char*>(file->bytes), file->size),
                         ContentType(path));
                    // The page was opened with the token in its url; the cookie lets its scripts,
                    // styles and later requests pass without it.
                    if (tokenFromQuery)
                        response.set(http::field::set_cookie, std::string(kCookie) + "=" + options.token +
                                                                  "; Path=/; HttpOnly; SameSite=Strict");
                }
            } else {
                // Reached by what is neither GET nor a known POST, HEAD included.
                text(http::status::method_not_allowed, "method not allowed\n");
            }
        } catch (const Exception& e) {
            // An Exception from any route above becomes a 409 with its message; other standard
            // exceptions become a 500.
            problem(http::status::conflict, e.Message());
        } catch (const std::exception& e) {
            problem(http::status::internal_server_error, e.what());
        }
        response.prepare_payload();
        return response;
    }

    // One operation is pending at a time, and its handler holds the connection through self. A
    // handler that starts nothing more lets it go, and the socket closes with it.
    struct Connection : std::enable_shared_from_this<Connection> {
        Impl& server;
        beast::tcp_stream stream;
        beast::flat_buffer buffer;  // the parser bounds the header and the body
        std::optional<http::request_parser<http::string_body>> parser;
        // A member, as the asynchronous write refers to it until its handler runs; proceed is kept
        // for the same reason.
        Response response;
        std::shared_ptr<http::response<http::empty_body>> proceed;
        bool quit = false;

        Connection(Impl& s, tcp::socket socket) : server(s), stream(std::move(socket)) {
            // Reads take what room the buffer has: a body comes in reads of 64 KiB, not of 512 bytes.
            buffer.reserve(size_t(1) << 16);
        }

        void Read() {
            // A parser reads one message only, so each request gets a new one. The buffer stays,
            // since it may already hold the start of the next request.
            parser.emplace();
            parser->header_limit(16384);
            parser->body_limit(kMaxFileBytes);
            stream.expires_after(kTimeout);
            // The header first: a stranger is refused before any body is taken.
            http::async_read_header(stream, buffer, *parser, [self = shared_from_this()](beast::error_code ec, size_t) {
                if (ec) {
                    self->OnRead(ec);
                    return;
                }
                bool fromQuery = false;
                if (!self->server.Allowed(self->parser->get(), fromQuery)) {
                    // Answer judges the request again and writes the 403, so that the refusal is
                    // made in one place.
                    self->response = self->server.Answer(self->parser->get(), self->quit);
                    self->Write();
                    return;
                }
                if (beast::websocket::is_upgrade(self->parser->get()) &&
                    PathOf(std::string(self->parser->get().target())) == "/api/preview") {
                    // The stream moves to the preview's socket, so nothing may be read or written
                    // here afterwards; returning without a new operation ends this connection.
                    self->server.previews.Accept(std::move(self->stream), self->parser->release());
                    return;
                }
                if (beast::iequals(self->parser->get()[http::field::expect], "100-continue")) {
                    // A client that waits for leave before it sends the body gets it at once.
                    self->proceed = std::make_shared<http::response<http::empty_body>>(http::status::continue_, 11);
                    http::async_write(self->stream, *self->proceed, [self](beast::error_code ec, size_t) {
                        if (ec) {
                            self->Close();
                            return;
                        }
                        self->ReadBody();
                    });
                    return;
                }
                self->ReadBody();
            });
        }

        // Goes on with the parser that holds the header, under the deadline set in Read. A body
        // over the limit arrives in OnRead as an error.
        void ReadBody() {
            http::async_read(stream, buffer, *parser,
                             [self = shared_from_this()](beast::error_code ec, size_t) { self->OnRead(ec); });
        }

        // Gets both a complete request and the errors of either read.
        void OnRead(beast::error_code ec) {
            // The client has gone or was silent too long, so there is nobody to answer.
            if (ec == http::error::end_of_stream || ec == beast::error::timeout || ec == asio::error::eof) {
                Close();
                return;
            }
            if (ec) {
                // Too large or not HTTP: told, then closed.
                response = Response(
                    ec == http::error::body_limit ? http::status::payload_too_large : http::status::bad_request, 11);
                response.set(http::field::content_type, "text/plain; charset=utf-8");
                response.body() = ec == http::error::body_limit
                                      ? "a file may take at most " + std::to_string(kMaxFileBytes >> 20) + " MiB\n"
                                      : "bad request\n";
                // After such an error the start of a next request cannot be found in the stream.
                response.keep_alive(false);
                response.prepare_payload();
                Write();
                return;
            }
            // The callback keeps the connection alive while the workers are busy. No read starts
            // until the answer is written, so answers keep the order of the requests.
            if (server.Upload(parser->get(), [self = shared_from_this()](Response answer) {
                    self->response = std::move(answer);
                    self->Write();
                }))
                return;
            response = server.Answer(parser->get(), quit);
            // Any request may have changed the document; this compares versions and is cheap when
            // nothing moved.
            server.FollowDocument(false);
            Write();
        }

        void Write() {
            // Set anew, because an upload's answer may come after the deadline of its read.
            stream.expires_after(kTimeout);
            http::async_write(stream, response, [self = shared_from_this()](beast::error_code ec, size_t) {
                // Looked at before ec, so the server stops even if the client left without taking
                // the answer.
                if (self->quit) {
                    self->Close();
                    self->server.Stop();
                    return;
                }
                if (ec || !self->response.keep_alive()) {
                    self->Close();
                    return;
                }
                self->Read();
            });
        }

        void Close() {
            beast::error_code ec;
            // Ends only the sending side, after what was written; the socket itself closes when
            // the connection is destroyed. An error means that the other side is already gone.
            stream.socket().shutdown(tcp::socket::shutdown_send, ec);
        }
    };
};

Server::Server(Studio& studio, ServerOptions options) : impl_(new Impl(studio, std::move(options))) {}
// Here because Impl is complete only in this file, and deleting it needs the full type.
Server::~Server() { delete impl_; }
uint16_t Server::Port() const { return impl_->port; }
const std::string& Server::Token() const { return impl_->options.token; }

// Blocks until /api/quit or a signal calls Stop. The signal handler and the first accept are
// queued before io.run, which would return at once with no work.
void Server::Run() {
    impl_->signals.async_wait([this](boost::system::error_code, int) { impl_->Stop(); });
    impl_->Accept();
    impl_->io.run();
}

}  // namespace saver::studio
