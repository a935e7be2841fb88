/*
 * Judges from a file's size and index block whether it holds a saver package, and derives the name
 * to show from its path. WhyNoSaver goes from the cheap questions to the dear ones and returns at
 * the first that fails, so later steps can count on the earlier ones.
 */
#include "saver_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "base/integer.h"
#include "base/string_list.h"
#include "package/package.h"
#include "package/package_keys.h"

namespace saver {

namespace fs = std::filesystem;

std::string WhyNoSaver(const std::string& path) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (!fs::exists(status)) return "does not exist";
    if (fs::is_directory(status)) return "is a folder";
    if (!fs::is_regular_file(status)) return "is not a file";
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec) return "cannot be read: " + ec.message();
    if (size == 0) return "is empty";
    const std::string bytes = std::to_string(size) + " bytes";
    if (size <= static_cast<std::uintmax_t>(layout::kIndexOffset))
        return "is too short for a saver (" + bytes + "; a saver's package starts at byte " +
               std::to_string(layout::kIndexOffset) + ")";
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::string("cannot be read: ") + std::strerror(errno);
    std::vector<char> index(static_cast<size_t>(layout::kBlobOffset - layout::kIndexOffset));
    in.seekg(layout::kIndexOffset);
    // A file that ends inside the index block sets the end and fail bits but not the bad bit, so
    // it goes on with the gcount() bytes that did arrive.
    in.read(index.data(), static_cast<std::streamsize>(index.size()));
    if (in.bad()) return std::string("cannot be read: ") + std::strerror(errno);
    TStringList lines;
    lines.AddText(index.data(), static_cast<size_t>(in.gcount()));
    const std::string key = keys::DataPointer.Name();
    const std::string text = Value(lines, key);
    if (text.empty())
        return "holds no saver package (no " + key + " in an index at byte " + std::to_string(layout::kIndexOffset) +
               ")";
    int dataPointer = 0;
    if (!TryStrToInt(text, dataPointer)) return "holds no saver package (its " + key + " is '" + text + "')";
    // The lower bound is tested first, which keeps a negative number from the unsigned cast. A
    // start equal to the size is refused as well, since no byte lies there.
    if (dataPointer < layout::kBlobOffset || static_cast<std::uintmax_t>(dataPointer) >= size)
        return "is cut short or damaged: its settings would start at byte " + std::to_string(dataPointer) +
               ", and the file has " + bytes;
    return "";
}

std::string ShownSaverName(const std::string& path) {
    std::string name = fs::path(path).filename().string();
    // "Holiday.SCR" has the tail ".SCR", compared as ".scr", and is cut from 11 characters to 7. A
    // file named just ".scr" keeps its name, which would otherwise be empty.
    if (name.size() > 4) {
        std::string tail = name.substr(name.size() - 4);
        for (char& c : tail) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        if (tail == ".scr") name.resize(name.size() - 4);
    }
    return name;
}

}  // namespace saver
