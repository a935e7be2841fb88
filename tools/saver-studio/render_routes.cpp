#include "render_routes.h"

#include <cctype>
#include <filesystem>

#include "base/errors.h"
#include "base/integer.h"
#include "base/streams.h"
#include "packaging/manifest.h"
#include "transitions/effect_routines.h"

namespace saver::studio {

namespace fs = std::filesystem;
namespace http = boost::beast::http;

namespace {

Reply Problem(http::status status, const std::string& message) {
    return Reply{status, nlohmann::json{{"error", message}}.dump()};
}

// A query's value with its %XX escapes undone.
std::string Unescaped(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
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

}  // namespace

RenderRoutes::RenderRoutes(Studio& studio, const std::string& folder)
    : studio_(studio),
      export_((fs::u8path(folder) / "export").u8string()),
      strips_((fs::u8path(folder) / "strips").u8string()) {}

std::optional<Reply> RenderRoutes::Answer(const Request& request, const std::string& path) {
    const bool get = request.method() == http::verb::get;
    const bool post = request.method() == http::verb::post;
    const std::string target(request.target());
    const auto query = [&](const std::string& name) { return QueryValue(target, name); };
    if (path == "/api/export" && post) {
        ExportRequest wanted;
        if (const std::string bad = ParseExportRequest(query, wanted); !bad.empty())
            return Problem(http::status::unprocessable_entity, bad);
        std::vector<uint8_t> saver;
        try {
            saver = studio_.SaverBytes();
        } catch (const packaging::EManifestError& e) {
            return Problem(http::status::unprocessable_entity, e.Message());
        }
        if (const std::string busy = export_.Start(std::move(saver), wanted); !busy.empty())
            return Problem(http::status::conflict, busy);
        return Reply{http::status::accepted, export_.Status().dump()};
    }
    if (path == "/api/export" && get) return Reply{http::status::ok, export_.Status().dump()};
    if (path == "/api/export/video" && get) {
        const std::string video = export_.Video();
        if (video.empty()) return Problem(http::status::not_found, "no video exported yet: export one first");
        const std::vector<uint8_t> bytes = ReadWholeFile(video);
        return Reply{http::status::ok, std::string(bytes.begin(), bytes.end()), "video/mp4", "saver.mp4"};
    }
    if (path == "/api/transition-preview" && get) {
        const std::string file = Unescaped(query("file"));
        const std::vector<uint8_t> view = studio_.View(file);
        if (view.empty()) return Problem(http::status::not_found, "no such picture: " + file);
        int type = 0;
        if (!TryStrToInt(query("type"), type) || type < kFirstEffectType || type > kLastEffectType)
            return Problem(
                http::status::unprocessable_entity,
                "no transition " + query("type") + ": the transitions are 1 to " + std::to_string(kLastEffectType));
        try {
            const std::vector<uint8_t> png = strips_.Png(file, type, [&] { return view; });
            return Reply{http::status::ok, std::string(png.begin(), png.end()), "image/png"};
        } catch (const Exception& e) {
            return Problem(http::status::unprocessable_entity, file + ": " + e.Message());
        }
    }
    return std::nullopt;
}

}  // namespace saver::studio
