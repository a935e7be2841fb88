// The native player's registry file on arbitrary text: what is read is saved, and
// what is saved reads back as the same keys and values (names, types and contents),
// in memory and through the file itself; saving that again changes no byte. Nothing
// but a message of the system's may come out, and no temporary file stays.
#include <cstdint>
#include <string>
#include <vector>

#include "base/streams.h"
#include "fuzz_support.h"
#include "ports/sdl/file_registry.h"

using namespace saver;

namespace {

std::string folder;

// Every key with its values as one text; the root without values is left out, as
// saving leaves it out (it exists whatever the file holds).
std::string Contents(const MemoryRegistry& registry) {
    std::string out;
    for (const std::string& key : registry.KeyPaths()) {
        const std::vector<MemoryRegistry::Value>& values = *registry.ValuesOf(key);
        if (key.empty() && values.empty()) continue;
        out += "key " + std::to_string(key.size()) + ":" + key + "\n";
        for (const MemoryRegistry::Value& v : values) {
            out += std::to_string(v.name.size()) + ":" + v.name;
            out += v.isInteger ? " dword " + std::to_string(v.integer)
                               : " text " + std::to_string(v.text.size()) + ":" + v.text;
            out += "\n";
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    folder = fuzz::NewFolder("registry");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    MemoryRegistry first;
    FileRegistry::Parse(input, first);
    const std::string saved = FileRegistry::Text(first);
    MemoryRegistry second;
    FileRegistry::Parse(saved, second);
    if (Contents(second) != Contents(first)) fuzz::Finding("the saved text reads back otherwise");
    if (FileRegistry::Text(second) != saved) fuzz::Finding("saving what was read back changes the text");

    // The same through the file: read, a write that saves it whole, read again. A save
    // waits for the disk, so one input in sixteen goes this way.
    if (size == 0 || data[0] % 16 != 0) return 0;
    const std::string path = folder + "/registry";
    WriteWholeFile(path, std::vector<uint8_t>(data, data + size));
    fuzz::Guarded([&] {
        FileRegistry file(path);
        if (Contents(file) != Contents(first)) fuzz::Finding("the file reads otherwise than its text");
        file.OpenKey("\\Software\\ScreenSaver\\Fuzz", true);
        file.WriteInteger("AudioMute", 1);
        FileRegistry again(path);
        file.CloseKey();
        if (Contents(again) != Contents(file)) fuzz::Finding("the saved file reads back otherwise");
    });
    if (fuzz::Listing(folder) != "registry\n") fuzz::Finding("files left: " + fuzz::Listing(folder));
    return 0;
}
