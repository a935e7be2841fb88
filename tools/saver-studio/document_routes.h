#pragma once
// The document's requests: the manifest read and replaced, files uploaded (made ready
// on a pool of workers, joined on the io thread), the files' bytes and the saver.
//
//   GET  /api/document              {"version", "manifest", "files"}
//   PUT  /api/document              {"manifest": {...}, "version": N (optional)}: the new
//                                   document, 422 {"error"} when refused, 409 when the
//                                   document is no longer version N
//   POST /api/pictures              the file (X-File-Name): a new background,
//                                   {"file", "name", "version"}; or several files one
//                                   after another (X-File-Names: the names percent-encoded,
//                                   separated by commas; X-File-Sizes: their sizes):
//                                   {"results": [{"file", "name", "version"} or {"error"}]}
//   POST /api/files                 the file (X-File-Name, X-File-Kind picture|track|video):
//                                   stored, in the show once a manifest names it (several
//                                   at once as for /api/pictures)
//   GET  /api/view?file=F           a picture's prepared JPEG
//   GET  /api/thumbnail?file=F      the same made small (thumbnail.h)
//   GET  /api/file?file=F           a file as the saver carries it
//   GET  /api/saver, /api/manifest  the downloads
#include <boost/asio/io_context.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/http.hpp>
#include <functional>
#include <optional>
#include <string>

#include "studio.h"

namespace saver::studio {

using Request = boost::beast::http::request<boost::beast::http::string_body>;

struct Reply {
    Reply(boost::beast::http::status s, std::string b, std::string t = "application/json", std::string a = "")
        : status(s), body(std::move(b)), type(std::move(t)), attachment(std::move(a)) {}
    boost::beast::http::status status;
    std::string body;
    std::string type;
    std::string attachment;  // the file name a download is saved under; "" for none
};

// The answer to a request for the document, one of its files or a download; nothing
// for another request.
std::optional<Reply> AnswerDocument(Studio& studio, const Request& request, const std::string& path);

// Whether the request is an upload, which StartUpload answers.
bool IsUpload(const Request& request, const std::string& path);
// Makes the upload ready on pool and joins it to the studio on io, where done gets
// the reply. Called on io.
void StartUpload(Studio& studio, Request request, boost::asio::thread_pool& pool, boost::asio::io_context& io,
                 std::function<void(Reply)> done);

// The value of name in the target's query ("/?token=..."), as it is written.
std::string QueryValue(const std::string& target, const std::string& name);

// Percent-encoded text (a query's value, the page's encodeURIComponent) with its %XX
// escapes undone, at most the first `most` bytes of it.
std::string PercentDecoded(const std::string& text, size_t most = std::string::npos);

// A refusal: the status, and the message as the JSON {"error": message}.
Reply Problem(boost::beast::http::status status, const std::string& message);

}  // namespace saver::studio
