// saver-inspect SAVER [--get KEY | --index KEY | --int KEY | --true KEY]
// Without a flag: lists the index and settings lines and the blobs, then checks the
// saver; exit code 0 when clean, 1 with one line per problem on standard error.
// With a flag: prints one lookup for scripts.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "base/errors.h"
#include "base/integer.h"
#include "cli/tool_help.h"
#include "media/media_check.h"
#include "runtime/std_files.h"
#include "saver-check/package_check.h"
#include "package/package.h"
#include "package/package_keys.h"

namespace {

namespace fs = std::filesystem;
using saver::PackageReader;

// The examples name keys through the key table, as every tool does.
std::string Help() {
    namespace k = saver::keys;
    return "usage: saver-inspect SAVER [--get KEY | --index KEY | --int KEY | --true KEY]\n"
           "\n"
           "Lists what the saver file SAVER holds (its index and settings lines, then its blobs\n"
           "and what each one is) and checks it as the engine will read it: one \"problem:\" line\n"
           "per problem on standard error, and a \"warning:\" line for what plays but may not\n"
           "play as meant. With one of the options it prints one lookup instead, for scripts.\n"
           "\n"
           "Options:\n"
           "  --get KEY          Print the settings value of KEY, empty when the saver has none.\n"
           "                     Example: saver-inspect Holiday.scr --get " +
           k::Version.Name() +
           "\n"
           "  --index KEY        Print the index value of KEY (where a blob starts, or its size).\n"
           "                     Example: saver-inspect Holiday.scr --index " +
           k::DataPointer.Name() +
           "\n"
           "  --int KEY          Print the settings value of KEY as the engine reads an integer;\n"
           "                     exit status 1 when it is none.\n"
           "                     Example: saver-inspect Holiday.scr --int " +
           k::BgImgCount.Name() +
           "\n"
           "  --true KEY         Print \"true\" when the engine takes KEY for true, else \"false\".\n"
           "                     Example: saver-inspect Holiday.scr --true " +
           k::AudioEnabled.Name() +
           "\n"
           "  -h, --help         Print this help and exit.\n"
           "                     Example: saver-inspect --help\n"
           "  --version          Print saver-inspect's version and exit.\n"
           "                     Example: saver-inspect --version\n"
           "\n"
           "Exit status: 0 for a clean saver (warnings allowed) or a lookup done, 1 for a saver\n"
           "with problems or one that cannot be read, 2 for a wrong command line.\n"
           "See saver-inspect(1).\n";
}

int Usage() {
    std::fprintf(stderr, "usage: saver-inspect SAVER [--get KEY | --index KEY | --int KEY | --true KEY]\n");
    return 2;
}

void ListLines(const char* title, const saver::TStringList& list, long long at) {
    std::printf("%s at %lld, %zu lines\n", title, at, list.Count());
    for (const auto& line : list.Lines()) std::printf("  %s\n", line.c_str());
}

void ListBlobs(PackageReader& reader) {
    const auto entries = saver::check::BlobEntries(reader.PackageIndex);
    std::printf("blobs: %zu\n", entries.size());
    for (const auto& entry : entries) {
        int offset = 0, size = 0;
        std::string kind = "-";
        if (saver::TryStrToInt(entry.offsetText, offset) && saver::TryStrToInt(entry.sizeText, size) && size >= 0) {
            saver::TMemoryStream head;
            try {
                reader.CopyBlob(offset, std::min(size, 16), head);
                kind = saver::check::KindOf(head.Memory(), head.Bytes().size());
                if (kind == "WAV sound") {
                    // Its format and length, from the header's chunks.
                    saver::TMemoryStream header;
                    reader.CopyBlob(offset, std::min(size, 4096), header);
                    const std::string facts =
                        saver::media::DescribeWav(header.Memory(), header.Bytes().size(), uint64_t(size));
                    if (!facts.empty()) kind += ": " + facts;
                }
            } catch (const saver::Exception&) {
                kind = "outside the file";
            }
        }
        const std::string keys = entry.offsetKey + "/" + entry.sizeKey;
        std::printf("  %10s %10s  %-30s %s\n", entry.offsetText.c_str(), entry.sizeText.c_str(), keys.c_str(),
                    kind.c_str());
    }
}

int Lookup(PackageReader& reader, const std::string& flag, const std::string& key) {
    if (flag == "--index") {
        std::printf("%s\n", saver::Value(reader.PackageIndex, key).c_str());
    } else if (flag == "--get") {
        std::printf("%s\n", saver::Value(reader.PackageSettings, key).c_str());
    } else if (flag == "--true") {
        std::printf("%s\n", reader.IsTrue(key) ? "true" : "false");
    } else {
        try {
            std::printf("%d\n", saver::IntegerOf(reader.PackageSettings, key));
        } catch (const saver::EConvertError& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (const int status = saver::cli::AnswerHelpOrVersion(argc, argv, "saver-inspect", Help()); status >= 0)
        return status;
    std::string path, flag, key;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--get" || arg == "--index" || arg == "--int" || arg == "--true") {
            if (!flag.empty() || ++i == argc) return Usage();
            flag = arg;
            key = argv[i];
        } else if (path.empty() && !arg.empty() && arg[0] != '-') {
            path = arg;
        } else {
            return Usage();
        }
    }
    if (path.empty()) return Usage();

    // A device or a pipe would be read without end.
    std::error_code ec;
    const fs::path given = fs::u8path(path);
    if (fs::exists(given, ec) && !fs::is_regular_file(given, ec)) {
        std::fprintf(stderr, "saver-inspect: %s is not a regular file\n", path.c_str());
        return 1;
    }
    saver::StdFileSystem files;
    PackageReader reader(files);
    std::string settingsError;
    try {
        reader.OpenInPlace(path);
    } catch (const saver::EFOpenError& e) {
        std::fprintf(stderr, "saver-inspect: %s\n", e.what());
        return 1;
    } catch (const saver::Exception& e) {
        settingsError = e.what();  // the index was read; the settings block was not
    }

    if (!flag.empty()) {
        if (!settingsError.empty() && flag != "--index") {
            std::fprintf(stderr, "%s\n", settingsError.c_str());
            return 1;
        }
        return Lookup(reader, flag, key);
    }

    const long long fileSize = reader.PackageStream->Size();
    std::printf("saver %s: %lld bytes, saver name \"%s\"\n", path.c_str(), fileSize, reader.SaverName.c_str());
    ListLines("index block", reader.PackageIndex, saver::layout::kIndexOffset);
    int dataPointer = 0;
    saver::TryStrToInt(saver::Value(reader.PackageIndex, saver::keys::DataPointer.Name()), dataPointer);
    ListLines("settings block", reader.PackageSettings, dataPointer);
    ListBlobs(reader);

    std::vector<std::string> warnings;
    const auto problems = saver::check::Problems(reader, fileSize, settingsError, &warnings);
    for (const auto& warning : warnings) std::fprintf(stderr, "warning: %s\n", warning.c_str());
    for (const auto& problem : problems) std::fprintf(stderr, "problem: %s\n", problem.c_str());
    if (problems.empty()) {
        std::printf("checks: clean\n");
        return 0;
    }
    std::printf("checks: %zu problem%s\n", problems.size(), problems.size() == 1 ? "" : "s");
    return 1;
}
