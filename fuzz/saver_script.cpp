#include "saver_script.h"

#include <algorithm>
#include <sstream>

#include "base/integer.h"
#include "base/wav_header.h"
#include "package/package_writer.h"
#include "support/jpeg_fixture.h"

namespace saver::fuzz {

namespace {

constexpr int kMaxScreenPixels = 65536;
constexpr int kMaxTimeMs = 120000;
constexpr int kMaxPictureSide = 256;
constexpr int kMaxWavMs = 5000;
constexpr size_t kMaxFile = size_t{4} << 20;

bool Number(const std::string& word, int& value) { return TryStrToInt(word, value); }

// The text after the first n words of line (and the blank after them).
std::string RestAfter(const std::string& line, int n) {
    size_t i = 0;
    for (int w = 0; w < n; ++w) {
        while (i < line.size() && line[i] == ' ') ++i;
        while (i < line.size() && line[i] != ' ') ++i;
    }
    if (i < line.size()) ++i;
    return line.substr(std::min(i, line.size()));
}

std::vector<uint8_t> Hex(const std::string& text) {
    std::vector<uint8_t> bytes;
    int high = -1;
    for (char c : text) {
        int d = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
        if (d < 0) continue;
        if (high < 0) {
            high = d;
        } else {
            bytes.push_back(static_cast<uint8_t>(high << 4 | d));
            high = -1;
        }
    }
    return bytes;
}

std::vector<uint8_t> Jpeg(const std::vector<std::string>& w) {
    int width = 0, height = 0, color = 0;
    if (w.size() < 7 || !Number(w[4], width) || !Number(w[5], height) || !Number("$" + w[6], color)) return {};
    width = std::clamp(width, 1, kMaxPictureSide);
    height = std::clamp(height, 1, kMaxPictureSide);
    test::JpegOptions options;
    int claimW = -1, claimH = -1;
    for (size_t i = 7; i < w.size(); ++i) {
        if (w[i] == "grey") options.Grey();
        else if (w[i] == "cmyk") options.Cmyk();
        else if (w[i] == "progressive") options.Progressive();
        else if (w[i] == "restart") options.RestartEvery(1);
        else if (w[i] == "claim" && i + 2 < w.size() && Number(w[i + 1], claimW) && Number(w[i + 2], claimH)) i += 2;
    }
    TBitmap picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture.Row32(y)[x] = static_cast<Pixel>(color) & kColorBits;
    std::vector<uint8_t> jpeg = test::EncodeJpeg(picture, options);
    if (claimW >= 0 && claimH >= 0) jpeg = test::WithClaimedSize(std::move(jpeg), claimW & 0xFFFF, claimH & 0xFFFF);
    return jpeg;
}

// A line may not hold a zero byte; the rest of the line after one is dropped.
std::string Clean(const std::string& line) { return line.substr(0, line.find('\0')); }

}  // namespace

SaverScript ParseSaverScript(const std::string& text) {
    SaverScript script;
    PackageWriter writer;
    struct Edit {
        bool cut;
        int64_t at;
        std::vector<uint8_t> bytes;
    };
    std::vector<Edit> edits;

    size_t start = 0;
    while (start < text.size()) {
        // CR and LF both end a line, as in the package's own blocks.
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        std::string line = Clean(text.substr(start, end - start));
        start = end + 1;
        std::vector<std::string> w;
        {
            std::istringstream words(line);
            std::string word;
            while (words >> word) w.push_back(word);
        }
        if (w.empty()) continue;
        const std::string& command = w[0];
        int a = 0, b = 0;
        if (command == "screen" && w.size() >= 3 && Number(w[1], a) && Number(w[2], b)) {
            script.Width = std::clamp(a, 1, 2048);
            script.Height = std::clamp(b, 1, std::max(1, kMaxScreenPixels / script.Width));
            script.Colors = w.size() >= 4 && w[3] == "256" ? 256 : -1;
        } else if (command == "time" && w.size() >= 2 && Number(w[1], a)) {
            script.TimeMs = std::clamp(a, 0, kMaxTimeMs);
        } else if (command == "index") {
            const std::string rest = RestAfter(line, 1);
            if (writer.IndexText().size() + rest.size() + 2 <= layout::kMaxIndexText) writer.AddIndexLine(rest);
        } else if (command == "set") {
            writer.AddSettingsLine(RestAfter(line, 1));
        } else if (command == "sep") {
            writer.Separator();
        } else if (command == "datakey") {
            writer.SetDataPointerKey(w.size() >= 2 ? w[1] : std::string());
        } else if (command == "blob" && w.size() >= 4) {
            std::vector<uint8_t> bytes;
            const std::string& kind = w[3];
            if (kind == "jpeg") bytes = Jpeg(w);
            else if (kind == "wav" && w.size() >= 5 && Number(w[4], a))
                bytes = PcmWavFile(1, 8000, 8, std::vector<uint8_t>(size_t(std::clamp(a, 0, kMaxWavMs)) * 8, 128));
            else if (kind == "hex") bytes = Hex(RestAfter(line, 4));
            else if (kind == "text") {
                const std::string rest = RestAfter(line, 4);
                bytes.assign(rest.begin(), rest.end());
            } else continue;
            const std::string offKey = w[1] == "-" ? std::string() : w[1];
            const std::string sizeKey = w[2] == "-" ? std::string() : w[2];
            const size_t lines =
                (offKey.empty() ? 0 : offKey.size() + 12) + (sizeKey.empty() ? 0 : sizeKey.size() + 12);
            if (writer.IndexText().size() + lines > layout::kMaxIndexText) continue;
            if (size_t(writer.DataPointer()) + bytes.size() > kMaxFile) continue;
            writer.AddBlob(offKey, sizeKey, std::move(bytes));
        } else if (command == "cut" && w.size() >= 2 && Number(w[1], a)) {
            edits.push_back({true, a, {}});
        } else if (command == "poke" && w.size() >= 3 && Number(w[1], a) && a >= 0 && size_t(a) < kMaxFile) {
            edits.push_back({false, a, Hex(RestAfter(line, 2))});
        } else if (command == "override" && w.size() >= 2) {
            const size_t eq = w[1].find('=');
            if (eq != std::string::npos && eq > 0 && Number(w[1].substr(eq + 1), a))
                script.Overrides.emplace_back(w[1].substr(0, eq), a);
        }
    }

    if (writer.IndexText().size() > layout::kMaxIndexText) writer.SetDataPointerKey("");
    script.File = writer.Build();
    std::vector<uint8_t>& file = script.File;
    for (const Edit& e : edits) {
        if (e.cut) {
            const int64_t size = static_cast<int64_t>(file.size());
            const int64_t keep = e.at < 0 ? size + e.at : e.at;
            if (keep >= 0 && keep < size) file.resize(static_cast<size_t>(keep));
        } else {
            const size_t at = static_cast<size_t>(e.at);
            if (at + e.bytes.size() > kMaxFile) continue;
            if (file.size() < at + e.bytes.size()) file.resize(at + e.bytes.size(), 0);
            std::copy(e.bytes.begin(), e.bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(at));
        }
    }
    return script;
}

}  // namespace saver::fuzz
