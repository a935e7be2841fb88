#include "soak_saver.h"

#include <cmath>
#include <filesystem>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/streams.h"
#include "base/wav_header.h"
#include "packaging/layout.h"
#include "packaging/manifest.h"
#include "package/package_keys.h"
#include "package/package_writer.h"

namespace saver::soak {

namespace {

namespace fs = std::filesystem;

// A tone of frequency hz for ms milliseconds: 8-bit mono PCM at 11025 samples a second.
std::vector<uint8_t> Tone(double hz, int ms) {
    const int rate = 11025;
    std::vector<uint8_t> samples(static_cast<size_t>(rate) * ms / 1000);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<uint8_t>(128 + 60 * std::sin(2 * 3.14159265358979 * hz * double(i) / rate));
    return PcmWavFile(1, rate, 8, samples);
}

}  // namespace

void MakeSoakSaver(const std::string& manifest, const std::string& out, const std::string& engine, int tracks) {
    const fs::path folder = fs::u8path(manifest).parent_path();
    const std::vector<uint8_t> text = ReadWholeFile(manifest);
    nlohmann::json root = nlohmann::json::parse(text.begin(), text.end(), nullptr, true, true);
    nlohmann::json audio = nlohmann::json::array();
    for (int i = 0; i < tracks; ++i) {
        const std::string name = "soak-track" + std::to_string(i) + ".wav";
        WriteWholeFile((folder / name).u8string(), Tone(330.0 * (i + 1), 2000 + 1000 * i));
        audio.push_back({{"file", name}, {keys::TimeBetweenTracks.Field(), 1}});
    }
    root["audio"] = audio;
    const std::string soak = (folder / "soak.json").u8string();
    const std::string dump = root.dump(2);
    WriteWholeFile(soak, std::vector<uint8_t>(dump.begin(), dump.end()));

    PackageWriter writer(engine.empty() ? std::vector<uint8_t>() : ReadWholeFile(engine));
    packaging::LayOut(packaging::ReadManifest(soak), writer);
    writer.WriteFile(out);
}

}  // namespace saver::soak
