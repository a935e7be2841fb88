#include "document_routes.h"

#include <boost/asio/post.hpp>
#include <cctype>
#include <memory>

#include "packaging/manifest.h"

namespace saver::studio {

namespace asio = boost::asio;
namespace http = boost::beast::http;

namespace {

// Percent-encoded text (the page's encodeURIComponent) as it was, on one line.
std::string Decoded(const std::string& text, size_t most) {
    std::string out;
    for (size_t i = 0; i < text.size() && out.size() < most; ++i) {
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    return out;
}

// The name an upload came with, only ever shown.
std::string NameOf(const Request& request) {
    const std::string name = Decoded(std::string(request["X-File-Name"]), 255);
    return name.empty() ? "file" : name;
}

std::string Dump(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

Reply Problem(http::status status, const std::string& message) { return {status, Dump(Json{{"error", message}})}; }

Reply Bytes(const std::vector<uint8_t>& bytes, const char* type) {
    if (bytes.empty()) return Problem(http::status::not_found, "no such file");
    return {http::status::ok, std::string(bytes.begin(), bytes.end()), type};
}

Reply Joined(Studio& studio, const AddResult& added) {
    if (!added.added) return Problem(http::status::unprocessable_entity, added.problem);
    Json answer{{"file", added.file}, {"name", added.name}, {"version", studio.Version()}};
    if (!added.warning.empty()) answer["warning"] = added.warning;
    return {http::status::ok, Dump(answer)};
}

}  // namespace

std::string QueryValue(const std::string& target, const std::string& name) {
    const size_t question = target.find('?');
    if (question == std::string::npos) return "";
    size_t at = question + 1;
    while (at < target.size()) {
        const size_t end = std::min(target.find('&', at), target.size());
        const std::string pair = target.substr(at, end - at);
        if (pair.compare(0, name.size() + 1, name + "=") == 0) return pair.substr(name.size() + 1);
        at = end + 1;
    }
    return "";
}

std::optional<Reply> AnswerDocument(Studio& studio, const Request& request, const std::string& path) {
    const bool get = request.method() == http::verb::get;
    if (path == "/api/document" && get) return Reply{http::status::ok, Dump(studio.Document())};
    if (path == "/api/document" && request.method() == http::verb::put) {
        const Json body = Json::parse(request.body(), nullptr, false);
        if (!body.is_object() || !body.contains("manifest"))
            return Problem(http::status::unprocessable_entity, "the body must be {\"manifest\": {...}} in JSON");
        // A page that says which version it edited is refused once another change came first.
        const auto version = body.find("version");
        if (version != body.end() && (!version->is_number_unsigned() || version->get<uint64_t>() != studio.Version()))
            return Problem(http::status::conflict, "the document changed meanwhile (now version " +
                                                       std::to_string(studio.Version()) + "): load it again");
        try {
            studio.SetManifest(body["manifest"]);
        } catch (const packaging::EManifestError& e) {
            return Problem(http::status::unprocessable_entity, e.Message());
        }
        return Reply{http::status::ok, Dump(studio.Document())};
    }
    const std::string file = Decoded(QueryValue(std::string(request.target()), "file"), 64);
    if (path == "/api/view" && get) return Bytes(studio.View(file), "image/jpeg");
    if (path == "/api/file" && get) return Bytes(studio.FileBytes(file), "application/octet-stream");
    if (path == "/api/saver" && get) {
        const std::vector<uint8_t>& bytes = studio.SaverBytes();
        return Reply{http::status::ok, std::string(bytes.begin(), bytes.end()), "application/octet-stream",
                     "saver.scr"};
    }
    if (path == "/api/manifest" && get)
        return Reply{http::status::ok, studio.ManifestText(), "application/json", "saver.json"};
    return std::nullopt;
}

bool IsUpload(const Request& request, const std::string& path) {
    return request.method() == http::verb::post && (path == "/api/pictures" || path == "/api/files");
}

void StartUpload(Studio& studio, Request request, asio::thread_pool& pool, asio::io_context& io,
                 std::function<void(Reply)> done) {
    const std::string target(request.target());
    const bool background = target.compare(0, 13, "/api/pictures") == 0;
    const std::string name = NameOf(request);
    FileKind kind = FileKind::Picture;
    if (!background && !ParseKind(std::string(request["X-File-Kind"]), kind)) {
        done(Problem(http::status::unprocessable_entity,
                     name + ": not added: X-File-Kind must be picture, track or video"));
        return;
    }
    // A full show is told at once, before any work.
    if (const std::string refused = studio.Refusal(name, background); !refused.empty()) {
        done(Problem(http::status::unprocessable_entity, refused));
        return;
    }
    auto body = std::make_shared<std::string>(std::move(request.body()));
    asio::post(
        pool, [&studio, &io, body, name, kind, background, fit = studio.Fit(), done = std::move(done)]() mutable {
            auto ready = std::make_shared<Upload>(studio.Ready(*body, name, kind, background, fit));
            body.reset();
            asio::post(
                io, [&studio, ready, done = std::move(done)] { done(Joined(studio, studio.Join(std::move(*ready)))); });
        });
}

}  // namespace saver::studio
