#include "document_routes.h"

#include <boost/asio/post.hpp>
#include <cctype>
#include <memory>

#include "packaging/manifest.h"

namespace saver::studio {

namespace asio = boost::asio;
namespace http = boost::beast::http;

namespace {

constexpr size_t kMostFilesAtOnce = 16;

// Percent-encoded text (the page's encodeURIComponent) as it was, on one line.
std::string Decoded(const std::string& text, size_t most) {
    std::string out = PercentDecoded(text, most);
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

Reply Bytes(const std::vector<uint8_t>& bytes, const char* type) {
    if (bytes.empty()) return Problem(http::status::not_found, "no such file");
    return {http::status::ok, std::string(bytes.begin(), bytes.end()), type};
}

// One file of an upload's body.
struct Part {
    std::string name;
    size_t at = 0;
    size_t size = 0;
};

// The files of an upload: the whole body named by X-File-Name, or the files listed by
// X-File-Names (each percent-encoded, separated by commas) and X-File-Sizes, one
// after the other; "" when they add up, else what is wrong.
std::string Parts(const Request& request, const std::string& body, std::vector<Part>& parts) {
    if (request.find("X-File-Sizes") == request.end()) {
        parts.push_back({NameOf(request), 0, body.size()});
        return "";
    }
    const auto list = [](const std::string& text) {
        std::vector<std::string> items;
        for (size_t at = 0;;) {
            const size_t comma = text.find(',', at);
            items.push_back(text.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
            if (comma == std::string::npos) return items;
            at = comma + 1;
        }
    };
    const std::vector<std::string> names = list(std::string(request["X-File-Names"]));
    const std::vector<std::string> sizes = list(std::string(request["X-File-Sizes"]));
    const char* wrong = "X-File-Names and X-File-Sizes must name each file of the body, at most 16, and its size";
    if (names.size() != sizes.size() || sizes.size() > kMostFilesAtOnce) return wrong;
    size_t at = 0;
    for (size_t i = 0; i < sizes.size(); ++i) {
        const std::string& size = sizes[i];
        if (size.empty() || size.size() > 10 || size.find_first_not_of("0123456789") != std::string::npos) return wrong;
        const size_t bytes = std::stoull(size);
        if (bytes > body.size() - at) return wrong;
        const std::string name = Decoded(names[i], 255);
        parts.push_back({name.empty() ? "file" : name, at, bytes});
        at += bytes;
    }
    return at == body.size() ? "" : wrong;
}

}  // namespace

std::string PercentDecoded(const std::string& text, size_t most) {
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
    return out;
}

Reply Problem(http::status status, const std::string& message) { return {status, Dump(Json{{"error", message}})}; }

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
    if (path == "/api/thumbnail" && get) return Bytes(studio.ThumbnailBytes(file), "image/jpeg");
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
    auto body = std::make_shared<std::string>(std::move(request.body()));
    std::vector<Part> parts;
    const std::string problem = Parts(request, *body, parts);
    if (!problem.empty()) {
        done(Problem(http::status::unprocessable_entity, problem));
        return;
    }
    FileKind kind = FileKind::Picture;
    if (!background && !ParseKind(std::string(request["X-File-Kind"]), kind)) {
        done(Problem(http::status::unprocessable_entity,
                     parts[0].name + ": not added: X-File-Kind must be picture, track or video"));
        return;
    }
    const bool many = request.find("X-File-Sizes") != request.end();
    struct Batch {
        std::vector<Json> results;
        size_t left;
        std::function<void(Reply)> done;
    };
    auto batch = std::make_shared<Batch>(Batch{std::vector<Json>(parts.size()), parts.size(), std::move(done)});
    // Each part joins the document as soon as it is ready; the answer waits for all.
    const auto joined = [&studio, batch, many](size_t i, const AddResult& added) {
        batch->results[i] = added.added
                                ? Json{{"file", added.file}, {"name", added.name}, {"version", studio.Version()}}
                                : Json{{"error", added.problem}};
        if (added.added && !added.warning.empty()) batch->results[i]["warning"] = added.warning;
        if (--batch->left) return;
        if (!many) {
            const Json& only = batch->results[0];
            batch->done(only.contains("error") ? Problem(http::status::unprocessable_entity, only["error"])
                                               : Reply{http::status::ok, Dump(only)});
        } else {
            batch->done(Reply{http::status::ok, Dump(Json{{"results", batch->results}})});
        }
    };
    for (size_t i = 0; i < parts.size(); ++i) {
        // A full show is told at once, before any work.
        if (const std::string refused = studio.Refusal(parts[i].name, background); !refused.empty()) {
            AddResult added;
            added.name = parts[i].name;
            added.problem = refused;
            joined(i, added);
            continue;
        }
        asio::post(pool, [&studio, &io, body, part = parts[i], i, kind, background, fit = studio.Fit(), joined] {
            auto ready = std::make_shared<Upload>(
                studio.Ready(std::string_view(*body).substr(part.at, part.size), part.name, kind, background, fit));
            asio::post(io, [&studio, ready, i, joined] { joined(i, studio.Join(std::move(*ready))); });
        });
    }
}

}  // namespace saver::studio
