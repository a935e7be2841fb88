/*
 * Answers the requests for the video export and the transition strips, and leaves others to the
 * server. Answer checks the query first, then hands the saver's bytes to the export, which goes on
 * after the reply and is asked for its progress by later requests, or has a strip made while the
 * request waits. Faults in the request come back as a Reply with an error; an Exception not caught
 * here is turned into a reply by the server.
 */
#include "render_routes.h"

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

// How a strip looks, from the query's "type", "whole" and "color"; "" when good, else
// what is wrong.
std::string ParseLook(const std::function<std::string(const std::string&)>& query, StripLook& look) {
    // Checks run in the order type, whole, color, and the first that fails gives the message; look
    // may be partly filled by then.
    const std::string type = query("type"), whole = query("whole"), color = query("color");
    if (!TryStrToInt(type, look.type) || look.type < kFirstEffectType || look.type > kLastEffectType)
        return "no transition " + type + ": the transitions are 1 to " + std::to_string(kLastEffectType);
    if (!whole.empty() && whole != "0" && whole != "1") return "whole takes 0 or 1, not " + whole;
    // A missing whole counts as 1.
    look.whole = whole != "0";
    if (!color.empty()) {
        if (color.size() != 6 || color.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            return "the colour must be RRGGBB in hexadecimal, not " + color;
        // The page writes RRGGBB; the transitions take 0x00BBGGRR.
        const uint32_t rgb = uint32_t(std::stoul(color, nullptr, 16));
        // Red and blue change places and green stays: FF8000 is 0xFF8000 here and becomes 0x00 <<
        // 16 | 0x8000 | 0xFF = 0x0080FF.
        look.color = ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | (rgb >> 16);
    }
    return "";
}

}  // namespace

RenderRoutes::RenderRoutes(Studio& studio, const std::string& folder)
    : studio_(studio),
      export_((fs::u8path(folder) / "export").u8string()),
      strips_((fs::u8path(folder) / "strips").u8string()) {}

// A known path with another method also gives nothing, so that the server's later branches decide
// on it.
std::optional<Reply> RenderRoutes::Answer(const Request& request, const std::string& path) {
    const bool get = request.method() == http::verb::get;
    const bool post = request.method() == http::verb::post;
    const std::string target(request.target());
    const auto query = [&](const std::string& name) { return QueryValue(target, name); };
    if (path == "/api/export" && post) {
        ExportRequest wanted;
        // Looked at before the saver is made, so a bad size or length costs no work.
        if (const std::string bad = ParseExportRequest(query, wanted); !bad.empty())
            return Problem(http::status::unprocessable_entity, bad);
        std::vector<uint8_t> saver;
        try {
            saver = studio_.SaverBytes();
        } catch (const packaging::EManifestError& e) {
            // Caught here to answer 422; other Exceptions from SaverBytes reach the server, which
            // answers 409.
            return Problem(http::status::unprocessable_entity, e.Message());
        }
        // Start returns at once with "" or the reason it cannot begin, so the status below is that
        // of the export just started.
        if (const std::string busy = export_.Start(std::move(saver), wanted); !busy.empty())
            return Problem(http::status::conflict, busy);
        return Reply{http::status::accepted, export_.Status().dump()};
    }
    if (path == "/api/export" && get) return Reply{http::status::ok, export_.Status().dump()};
    if (path == "/api/export/video" && get) {
        const std::string video = export_.Video();
        if (video.empty()) return Problem(http::status::not_found, "no video exported yet: export one first");
        // The whole video is read into memory, as a Reply carries its body as one string.
        const std::vector<uint8_t> bytes = ReadWholeFile(video);
        return Reply{http::status::ok, std::string(bytes.begin(), bytes.end()), "video/mp4", "saver.mp4"};
    }
    if (path == "/api/transition-preview" && get) {
        const std::string file = PercentDecoded(query("file"));
        // The picture is looked up before the look is parsed: an unknown file with a bad type gets
        // 404, not 422.
        const std::vector<uint8_t> view = studio_.View(file);
        if (view.empty()) return Problem(http::status::not_found, "no such picture: " + file);
        StripLook look;
        if (const std::string bad = ParseLook(query, look); !bad.empty())
            return Problem(http::status::unprocessable_entity, bad);
        try {
            // The lambda hands over the bytes already fetched; it refers to a local, so it may be
            // called only until Png returns.
            const std::vector<uint8_t> png = strips_.Png(file, look, [&] { return view; });
            return Reply{http::status::ok, std::string(png.begin(), png.end()), "image/png"};
        } catch (const Exception& e) {
            return Problem(http::status::unprocessable_entity, file + ": " + e.Message());
        }
    }
    return std::nullopt;
}

}  // namespace saver::studio
