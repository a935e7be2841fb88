// mksaver's manifest reader on any text: it either describes a saver or refuses the
// manifest with one of the system's error messages (never another exception), and
// whatever it accepts the package layout writes.
//
// The manifest's files are named relative to a folder that holds a small JPEG, a WAV
// file, a subfolder, a named pipe and a link to /dev/zero, so that the reader meets
// files of every kind. An input with a string that holds a slash is skipped: it could
// name any file of the machine.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/wav_header.h"
#include "fuzz_support.h"
#include "package/package_writer.h"
#include "packaging/layout.h"
#include "packaging/manifest.h"
#include "runtime/std_files.h"
#include "support/jpeg_fixture.h"

using namespace saver;
using nlohmann::json;

namespace {

std::string folder;

bool NamesAnyPath(const json& value) {
    if (value.is_string()) return value.get_ref<const std::string&>().find('/') != std::string::npos;
    if (value.is_object())
        for (const auto& member : value.items())
            if (member.key().find('/') != std::string::npos || NamesAnyPath(member.value())) return true;
    if (value.is_array())
        for (const json& item : value)
            if (NamesAnyPath(item)) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    folder = fuzz::NewFolder("manifest");
    WriteWholeFile(folder + "/a.jpg", test::EncodeJpeg(test::PhotoPattern(16, 12)));
    WriteWholeFile(folder + "/t.wav", PcmWavFile(1, 8000, 8, std::vector<uint8_t>(80, 128)));
    WriteWholeFile(folder + "/engine.bin", std::vector<uint8_t>{'M', 'Z'});
    if (mkdir((folder + "/sub").c_str(), 0700) != 0 || mkfifo((folder + "/pipe").c_str(), 0600) != 0 ||
        symlink("/dev/zero", (folder + "/zero").c_str()) != 0)
        fuzz::Finding("cannot set up the manifest's folder in " + folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const json parsed = json::parse(text, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
    if (!parsed.is_discarded() && NamesAnyPath(parsed)) return 0;

    packaging::SaverDescription saver;
    if (!fuzz::Guarded([&] { saver = packaging::ParseManifest(text, folder); })) return 0;
    // The reader reads only what the manifest names.
    for (const std::string& input : saver.inputs)
        if (input.compare(0, folder.size() + 1, folder + "/") != 0) fuzz::Finding("an input outside: " + input);
    PackageWriter writer(std::vector<uint8_t>{'M', 'Z'});
    // A text with a line break is refused here, with its message.
    fuzz::Guarded([&] {
        packaging::LayOut(std::move(saver), writer);
        writer.Build();
    });
    return 0;
}
