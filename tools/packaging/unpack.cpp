/*
 * Takes a finished saver apart into a folder of files and a JSON manifest, and returns them only
 * if that manifest, read, prepared and laid out again, gives the same index text, settings text
 * and bytes from the index block on. Unpacker::Run first loads both text blocks, then builds the
 * manifest item by item: settings become fields, index entries become blobs, and each blob is
 * copied to a file. The blobs must be asked for in layout order, because they share one running
 * offset that each moves on. Verify then rebuilds the package and compares. A refusal raises
 * EUnpackError, and the files written so far are removed.
 */
#include "packaging/unpack.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <utility>

#include "base/streams.h"
#include "base/string_list.h"
#include "package/package.h"
#include "package/package_keys.h"
#include "package/package_writer.h"
#include "packaging/layout.h"
#include "packaging/manifest.h"
#include "packaging/prepare.h"
#include "saver/key_limits.h"

namespace saver::packaging {

namespace {

namespace fs = std::filesystem;
using keys::Group;
using keys::Key;
using keys::Kind;
using nlohmann::json;
using Numbers = std::vector<std::string>;

// Every offset of a package is a 32-bit integer.
constexpr int64_t kMostSaverBytes = std::numeric_limits<int32_t>::max();
// The settings come from a manifest, which is read up to 16 MiB.
constexpr int64_t kMostSettingsBytes = int64_t{16} << 20;
// The piece in which Extract copies a blob and ComparingStream compares, 1 MiB, so that neither
// needs a buffer of a blob's full size.
constexpr size_t kChunk = size_t{1} << 20;
// A plain char pointer, so what is added to it has to be a std::string; hence the std::string(...)
// around literals that follow it.
constexpr const char* kCannot = "a manifest cannot give this saver: ";

std::string N(size_t n) { return std::to_string(n); }

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// The decimal text of a 32-bit integer exactly as the package writer writes one.
bool CanonicalInteger(const std::string& text, int& value) {
    // The longest text that can pass is "-2147483648", 11 characters. The bound also keeps v far
    // inside 64 bits, so the loop below cannot overflow.
    if (text.empty() || text.size() > 11) return false;
    const bool negative = text[0] == '-';
    if (negative && text.size() == 1) return false;
    int64_t v = 0;
    for (size_t i = negative ? 1 : 0; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        v = v * 10 + (text[i] - '0');
    }
    if (negative) v = -v;
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
    value = static_cast<int>(v);
    // Writing the number back rejects other spellings of it: "007" gives "7" and "-0" gives "0".
    // Such text would not come out the same when laid out again. value is already set when this
    // fails, so callers use it only after true.
    return std::to_string(value) == text;
}

// Whether text is UTF-8, the only text JSON holds.
bool Utf8(const std::string& text) {
    // Fields refuses a text that fails here by the name of its setting; otherwise the JSON library
    // would throw when Verify dumps the manifest.
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        size_t more = 0;
        uint32_t code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            more = 1, code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            more = 2, code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            more = 3, code = c & 0x07;
        } else {
            return false;
        }
        // The last continuation byte would stand at i + more, which must be inside the text: C3 A9
        // at the end passes (0 + 1 < 2), a lone C3 does not (0 + 1 = 1).
        if (i + more >= text.size()) return false;
        for (size_t k = 1; k <= more; ++k) {
            const auto d = static_cast<unsigned char>(text[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            code = (code << 6) | (d & 0x3F);
        }
        // The least code that needs 1, 2 or 3 continuation bytes; less is an overlong form. C0 80
        // decodes to 0, below 0x80, and is refused, as are the surrogates (ED A0 80 is 0xD800) and
        // codes past 0x10FFFF.
        static const uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (code < kLeast[more] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += more + 1;
    }
    return true;
}

// "key=value" lines by key, the first of each (the engine reads the first too).
std::map<std::string, std::string> ByKey(const TStringList& lines) {
    // The split is at the first '=', so a value may hold more of them. A line without '=' is
    // dropped here, but Verify still meets it when it compares the whole text.
    std::map<std::string, std::string> values;
    for (const std::string& line : lines.Lines()) {
        const size_t eq = line.find('=');
        if (eq != std::string::npos) values.emplace(line.substr(0, eq), line.substr(eq + 1));
    }
    return values;
}

// The saver open for reading. Reads go by offset with pread and leave no position behind, so the
// unpacking and the comparison can use one object in any order. It owns its descriptor and is
// therefore not copied.
class Input {
public:
    explicit Input(const std::string& path) : path_(path) {
        struct stat facts {};
        // Looked at before opening, so that a device or a FIFO is refused without being opened. A
        // failing stat is passed over here, since the open below then fails and gives the reason.
        if (::stat(fs::u8path(path).c_str(), &facts) == 0 && !S_ISREG(facts.st_mode)) Fail("not a file");
        // O_NONBLOCK keeps the open from waiting on a FIFO that took the path's place after the
        // stat, and O_NOCTTY keeps a terminal from becoming the controlling one.
        fd_ = ::open(fs::u8path(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd_ < 0) Fail(errno == ENOENT ? "no such file" : std::string("cannot open it: ") + std::strerror(errno));
        if (::fstat(fd_, &facts) != 0 || !S_ISREG(facts.st_mode)) Fail("not a file");
        size_ = facts.st_size;
    }
    ~Input() {
        if (fd_ >= 0) ::close(fd_);
    }
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    int64_t Size() const { return size_; }

    // Exactly count bytes from offset; what is not there is named as cut short.
    void Read(int64_t offset, void* buffer, size_t count) const {
        // pread may give fewer bytes than asked, so the loop goes on from what it has, and a call
        // broken off by a signal is repeated. Zero means the end of the file: 200 bytes asked from
        // 900 in a file of 1000 give 100, then "it ends at byte 1000". A count of 0 reads nothing.
        size_t done = 0;
        while (done < count) {
            const ssize_t n = ::pread(fd_, static_cast<char*>(buffer) + done, count - done, offset + int64_t(done));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) Fail(std::string("cannot read it: ") + std::strerror(errno));
            if (n == 0) Fail("cut short: it ends at byte " + std::to_string(offset + int64_t(done)));
            done += size_t(n);
        }
    }

    // Unpacker::Refuse ends here too, so messages about the saver's content begin with its path
    // just as those about reading do.
    [[noreturn]] void Fail(const std::string& why) const { throw EUnpackError(path_ + ": " + why); }

private:
    std::string path_;
    int fd_ = -1;
    int64_t size_ = 0;
};

// Takes the package's written bytes and compares them with the saver's own, so that
// the package laid out again is never held twice.
class ComparingStream : public TStream {
public:
    // Bytes before from are counted but not compared. The input is held by reference and must
    // outlive the stream.
    ComparingStream(const Input& input, int64_t from) : input_(input), from_(from) {}

    size_t Read(void*, size_t) override { return 0; }
    // Expects the package in one pass from its first byte, since position_ is both the count
    // written and the offset compared with. After a difference the rest is ignored, yet the full
    // count is still returned, so that the writer does not take it for a failed write.
    size_t Write(const void* buffer, size_t count) override {
        const auto* bytes = static_cast<const uint8_t*>(buffer);
        for (size_t done = 0; done < count && !differs_;) {
            const size_t n = std::min(count - done, kChunk);
            if (position_ >= from_) {
                // A piece that runs past the saver's end is a difference at that end: at position
                // 5000 of a 5600-byte saver, a piece of 1000 finds 600 left and gives 5600.
                const int64_t left = input_.Size() - position_;
                if (left < int64_t(n)) {
                    differs_ = position_ + std::max<int64_t>(left, 0);
                    break;
                }
                own_.resize(n);
                input_.Read(position_, own_.data(), n);
                const auto at = std::mismatch(own_.begin(), own_.end(), bytes + done);
                if (at.first != own_.end()) differs_ = position_ + (at.first - own_.begin());
            }
            done += n;
            position_ += int64_t(n);
        }
        return count;
    }
    int64_t Size() const override { return position_; }
    int64_t Position() const override { return position_; }
    // Ignored: moving would break the match between position_ and the saver's offsets.
    void SetPosition(int64_t) override {}

    // Where the bytes first differ, if they do (a saver longer than the one laid out
    // again differs at that one's end).
    std::optional<int64_t> Difference() const {
        if (!differs_ && position_ < input_.Size()) return position_;
        return differs_;
    }

private:
    const Input& input_;
    int64_t from_;
    int64_t position_ = 0;
    std::optional<int64_t> differs_;
    std::vector<uint8_t> own_;
};

// Unpacks one saver, once: Run moves next_ along the blobs and gives files_ away, so an object is
// not used for a second run.
class Unpacker {
public:
    Unpacker(const std::string& path, const std::string& folder, const FileNamer& name)
        : path_(path), folder_(fs::u8path(folder)), name_(name), input_(path) {}

    // Unless Run came to its end, takes back the files that Extract created; folders made for them
    // stay. The error_code form is used because an exception leaving a destructor would end the
    // program.
    ~Unpacker() {
        if (done_) return;
        std::error_code ec;
        for (const fs::path& written : written_) fs::remove(written, ec);
    }

    // Builds each section in its own JSON value and puts it into the manifest after the blobs are
    // out. ReadBlocks has to come first, as Fields, Count and Blob look things up in the maps it
    // fills.
    Unpacked Run() {
        ReadBlocks();
        Unpacked out;
        json& m = out.manifest;
        m = json::object();
        m["globals"] = Fields(Group::Globals, {});

        // The blobs in the order in which the layout writes them.
        json dialog = Fields(Group::Dialog, {});
        // The dialog's index entry must be there even without a picture; a length of 0 then says
        // that there is none. The start-up picture, masks and the video instead have no entry at
        // all when they are absent.
        if (const auto config = Blob(keys::ConfigPointer, {}, true); config && config->second > 0)
            dialog["picture"] =
                Extract(*config, "picture", Setting(keys::ConfigBitmap.Name()), "the dialog's picture", "/dialog");
        json startup = Fields(Group::Startup, {});
        if (const auto picture = Blob(keys::StartUpPointer, {}, false))
            startup["picture"] =
                Extract(*picture, "picture", Setting(keys::StartUpFile.Name()), "the start-up picture", "/startup");

        json logos = json::array();
        const int logoCount = Count(keys::NumberOfLogos, {}, RangeOf(keys::NumberOfLogos.limit).high);
        for (int n = 0; n < logoCount; ++n) {
            json logo = Fields(Group::Logo, {N(n)});
            json pictures = json::array();
            const int count = Count(keys::NumberLogo, {N(n)}, RangeOf(keys::NumberLogo.limit).high);
            for (int i = 0; i < count; ++i) {
                // Picture number first, then logo number, the same order as in the Name(i, n)
                // calls below.
                const Numbers at = {N(i), N(n)};
                json picture = Fields(Group::Picture, at);
                const std::string what = "picture " + N(i) + " of logo " + N(n);
                // With required set, Blob either returns a value or raises, so its result can be
                // dereferenced unchecked, here and for backgrounds and tracks.
                picture["picture"] =
                    Extract(*Blob(keys::Image, at, true), "picture", Setting(keys::ImageVideoFile.Name(i, n)), what,
                            "/logos/" + N(n) + "/pictures/" + N(i));
                // The mask is given the same item path as its picture. If preparing would change
                // either of them, "prepare": false goes on the shared item and Verify marks both
                // files as carried as they are.
                if (const auto mask = Blob(keys::Mask, at, false))
                    picture["mask"] = Extract(*mask, "picture", Setting(keys::MaskFile.Name(i, n)),
                                              "the mask of " + what, "/logos/" + N(n) + "/pictures/" + N(i));
                pictures.push_back(std::move(picture));
            }
            logo["pictures"] = std::move(pictures);
            logos.push_back(std::move(logo));
        }

        json backgrounds = json::array();
        const int bgCount = Count(keys::BgImgCount, {}, RangeOf(keys::BgImgCount.limit).high);
        for (int n = 0; n < bgCount; ++n) {
            json bg = Fields(Group::Background, {N(n)});
            bg["picture"] = Extract(*Blob(keys::BgPointer, {N(n)}, true), "picture", Setting(keys::BgFileName.Name(n)),
                                    "background " + N(n), "/backgrounds/" + N(n));
            backgrounds.push_back(std::move(bg));
        }

        // Each track takes two index lines, so the index bounds their count.
        json audio = json::array();
        const int trackCount = Count(keys::AudioNo, {}, int(indexLines_.Count() / 2));
        for (int i = 0; i < trackCount; ++i) {
            json track = Fields(Group::Track, {N(i)});
            // No item path is passed for a track or the video: "prepare" is set for pictures
            // alone, and Verify refuses a track that would be converted.
            track["file"] = Extract(*Blob(keys::AudioPointer, {N(i)}, true), "track", Setting(keys::AudioFile.Name(i)),
                                    "track " + N(i));
            audio.push_back(std::move(track));
        }
        if (const auto video = Blob(keys::VideoPointer, {}, false)) {
            json v = Fields(Group::Video, {});
            v["file"] = Extract(*video, "video", "", "the video");
            m["video"] = std::move(v);
        }

        m["dialog"] = std::move(dialog);
        m["startup"] = std::move(startup);
        m["logos"] = std::move(logos);
        m["backgrounds"] = std::move(backgrounds);
        m["audio"] = std::move(audio);
        // Blob lets no gap stand between blobs, so this one test covers the rest of the area. If
        // the last blob ends at 900000 and the settings begin at 900010, the 10 bytes between have
        // no place in a manifest.
        if (next_ != dataPointer_)
            Refuse("the blobs end at byte " + std::to_string(next_) + ", but the settings begin at " +
                   std::to_string(dataPointer_) + ": bytes between them belong to no index entry");

        // Verify may add "prepare" to the manifest and mark entries of files_, so the files are
        // moved out after it. done_ comes last: an exception before that leaves the clean-up to
        // the destructor.
        out.warnings = Verify(m, files_);
        out.files = std::move(files_);
        done_ = true;
        return out;
    }

private:
    [[noreturn]] void Refuse(const std::string& why) const { input_.Fail(why); }

    // Loads the index and settings texts, keeping each both raw, for Verify to compare, and as a
    // map by key. The sizes are checked before the reads that rely on them.
    void ReadBlocks() {
        const int64_t size = input_.Size();
        if (size > kMostSaverBytes)
            Refuse("it is " + std::to_string(size) + " bytes, more than a saver can be (" +
                   std::to_string(kMostSaverBytes) + ")");
        if (size < layout::kBlobOffset)
            Refuse("cut short: " + std::to_string(size) + " bytes, less than the " +
                   std::to_string(layout::kBlobOffset) + " of the engine and the index block");
        std::vector<char> block(size_t(layout::kBlobOffset - layout::kIndexOffset));
        input_.Read(layout::kIndexOffset, block.data(), block.size());
        const auto zero = std::find(block.begin(), block.end(), '\0');
        if (zero == block.end()) Refuse("its index text has no end within the index block");
        indexText_.assign(block.begin(), zero);
        if (std::any_of(zero, block.end(), [](char c) { return c != '\0'; }))
            Refuse("its index block holds bytes behind the index text, which a manifest cannot give");
        indexLines_.AddText(indexText_);
        index_ = ByKey(indexLines_);

        const std::string dataPointer = keys::DataPointer.Name();
        const auto found = index_.find(dataPointer);
        int value = 0;
        if (found == index_.end()) Refuse("its index has no " + dataPointer + ": not a saver");
        // Tested ahead of the general check so that a shortened file is told apart from a bad
        // entry: a settings offset of 900000 in a file of 800000 bytes is reported as cut short.
        if (CanonicalInteger(found->second, value) && value > size)
            Refuse("cut short: its settings would begin at byte " + std::to_string(value) + ", but it ends at " +
                   std::to_string(size));
        if (!CanonicalInteger(found->second, value) || value < layout::kBlobOffset)
            Refuse("its index's " + dataPointer + " is " + Quoted(found->second) + ", not an offset from " +
                   std::to_string(layout::kBlobOffset) + " to the file's end (" + std::to_string(size) + ")");
        dataPointer_ = value;
        if (size - dataPointer_ > kMostSettingsBytes)
            Refuse("its settings block is " + std::to_string(size - dataPointer_) +
                   " bytes, more than a manifest gives (" + std::to_string(kMostSettingsBytes) + ")");
        settingsText_.resize(size_t(size - dataPointer_));
        input_.Read(dataPointer_, settingsText_.data(), settingsText_.size());
        TStringList lines;
        lines.AddText(settingsText_);
        settings_ = ByKey(lines);
    }

    // The value or, if the key is absent, an empty string. It serves for names shown in messages,
    // where Extract puts its own description in place of an empty one; Fields and Count look
    // settings up themselves, because to them absence matters.
    std::string Setting(const std::string& key) const {
        const auto found = settings_.find(key);
        return found == settings_.end() ? std::string() : found->second;
    }

    // The fields of one item that the package holds, as the manifest writes them; a
    // field it leaves out stays out, so the layout gives what it would give.
    json Fields(Group group, const Numbers& numbers) const {
        // Checks each value as it converts it, so a refusal can name the setting rather than a
        // difference found later. Counts are passed over, since the manifest shows them as the
        // lengths of its arrays.
        json fields = json::object();
        for (const Key* key : keys::SettingsOf(group)) {
            if (key->kind == Kind::Count) continue;
            const std::string name = keys::FillPattern(key->pattern, numbers);
            const auto found = settings_.find(name);
            if (found == settings_.end()) continue;
            const std::string& text = found->second;
            int number = 0;
            switch (key->kind) {
            case Kind::Integer:
                if (!CanonicalInteger(text, number))
                    Refuse("its setting " + name + " is " + Quoted(text) +
                           ", not a 32-bit integer as a manifest writes one");
                fields[key->Field()] = number;
                break;
            case Kind::Boolean:
                if (text != "true" && text != "false")
                    Refuse("its setting " + name + " is " + Quoted(text) + ", which a manifest cannot give (only " +
                           "true or false)");
                fields[key->Field()] = text == "true";
                break;
            default:
                if (!Utf8(text)) Refuse("its setting " + name + " is not UTF-8 text, which a manifest cannot hold");
                fields[key->Field()] = text;
                break;
            }
        }
        return fields;
    }

    // A count must be present and lie from 0 to most, both included. Run loops up to it, so the
    // bound also limits how many items are looked for.
    int Count(const Key& key, const Numbers& numbers, int most) const {
        const std::string name = keys::FillPattern(key.pattern, numbers);
        const auto found = settings_.find(name);
        if (found == settings_.end()) Refuse("its settings have no " + name);
        int count = 0;
        if (!CanonicalInteger(found->second, count) || count < 0 || count > most)
            Refuse("its setting " + name + " is " + Quoted(found->second) + ", not a count from 0 to " +
                   std::to_string(most));
        return count;
    }

    // A blob's offset and length from the index; it must stand where the layout puts
    // it, directly behind the one before, and end before the settings.
    std::optional<std::pair<int64_t, int64_t>> Blob(const Key& key, const Numbers& numbers, bool required) {
        // Each successful call moves next_ past the blob, so a blob is asked for once and in
        // layout order.
        const std::string offsetKey = keys::FillPattern(key.pattern, numbers);
        const std::string lengthKey = keys::FillPattern(key.lengthPattern, numbers);
        const auto offset = index_.find(offsetKey), length = index_.find(lengthKey);
        // An optional blob is absent only if both its entries are; one without the other is
        // refused below.
        if (offset == index_.end() && length == index_.end() && !required) return std::nullopt;
        if (offset == index_.end()) Refuse("its index has no " + offsetKey);
        if (length == index_.end()) Refuse("its index has no " + lengthKey);
        int at = 0, bytes = 0;
        if (!CanonicalInteger(offset->second, at))
            Refuse("its index's " + offsetKey + " is " + Quoted(offset->second) + ", not an offset");
        if (!CanonicalInteger(length->second, bytes) || bytes < 0)
            Refuse("its index's " + lengthKey + " is " + Quoted(length->second) + ", not a length");
        // This also turns away negative offsets, which parse as integers, since next_ starts at
        // the blob offset and never goes down.
        if (at != next_)
            Refuse("its index's " + offsetKey + " is " + std::to_string(at) +
                   ", where the blob behind the one before " + "would begin at " + std::to_string(next_));
        // Summed in 64 bits: 2000000000 + 2000000000 would not fit an int.
        if (int64_t(at) + bytes > dataPointer_)
            Refuse("its index's " + lengthKey + " (" + std::to_string(bytes) + " bytes from " + std::to_string(at) +
                   ") runs past the blobs' end at " + std::to_string(dataPointer_));
        next_ = int64_t(at) + bytes;
        return std::make_pair(int64_t(at), int64_t(bytes));
    }

    // Chooses the extension from the blob's first bytes, not from the name in the settings. A RIFF
    // file has its form type at bytes 8 to 11, hence the 12 bytes that Extract reads. size is what
    // was really read, so a shorter blob cannot match on the zeros behind it.
    static std::string Extension(const std::string& kind, const uint8_t* head, size_t size) {
        const auto starts = [&](const char* text, size_t at = 0) {
            const size_t n = std::strlen(text);
            return size >= at + n && std::memcmp(head + at, text, n) == 0;
        };
        if (kind == "picture") return size >= 2 && head[0] == 0xFF && head[1] == 0xD8 ? "jpg" : "bin";
        if (starts("RIFF") && starts("WAVE", 8)) return "wav";
        if (starts("RIFF") && starts("AVI ", 8)) return "avi";
        if (starts("MThd")) return "mid";
        return "bin";
    }

    // Copies the blob into a new file of the folder and returns its manifest name.
    std::string Extract(const std::pair<int64_t, int64_t>& blob, const std::string& kind, const std::string& shown,
                        const std::string& what, const std::string& item = "") {
        uint8_t head[12] = {};
        const size_t headBytes = size_t(std::min<int64_t>(blob.second, sizeof head));
        input_.Read(blob.first, head, headBytes);
        const std::string extension = Extension(kind, head, headBytes);
        // Without a namer, files are numbered across all kinds: if the third blob is a WAV file,
        // it becomes 0003.wav.
        const std::string relative = name_ ? name_(extension) : [&] {
            char text[32];
            std::snprintf(text, sizeof text, "%04zu.%s", files_.size() + 1, extension.c_str());
            return std::string(text);
        }();
        // Normalizing first moves any ".." that leads out to the front, where the test sees it:
        // "a/../../x" becomes "../x" and is refused, while "a/../b" becomes "b" and passes.
        const fs::path given = fs::u8path(relative).lexically_normal();
        if (given.empty() || given.is_absolute() || *given.begin() == "..")
            Refuse("cannot write a file named " + Quoted(relative) + " outside the folder");
        const fs::path file = folder_ / given;
        std::error_code ec;
        // A failure here is not looked at, because the open below then fails and reports it.
        fs::create_directories(file.parent_path(), ec);
        // O_EXCL refuses a file that already exists, including a name the namer gives twice. So
        // written_ holds just files created by this run, and the destructor removes no others.
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) Refuse("cannot write " + file.u8string() + ": " + std::strerror(errno));
        // Noted before the first byte is written, so that a half-written file is removed as well.
        written_.push_back(file);
        std::vector<uint8_t> chunk(size_t(std::min<int64_t>(blob.second, int64_t(kChunk))));
        bool ok = true;
        for (int64_t done = 0; done < blob.second && ok;) {
            const size_t n = size_t(std::min<int64_t>(blob.second - done, int64_t(chunk.size())));
            try {
                input_.Read(blob.first + done, chunk.data(), n);
            } catch (...) {
                ::close(fd);
                throw;
            }
            for (size_t put = 0; put < n && ok;) {
                const ssize_t w = ::write(fd, chunk.data() + put, n - put);
                if (w < 0 && errno == EINTR) continue;
                // A write may take only part of the piece; put moves on by what it took and the
                // loop writes the rest.
                ok = w > 0;
                if (ok) put += size_t(w);
            }
            done += int64_t(n);
        }
        // errno is saved before close can overwrite it. A failure that close alone reports leaves
        // the saved value at 0, and the message then uses EIO.
        const int error = ok ? 0 : errno;
        if (::close(fd) != 0 && ok) ok = false;
        if (!ok) Refuse("cannot write " + file.u8string() + ": " + std::strerror(error ? error : EIO));
        const std::string name = shown.empty() ? what : shown;
        files_.push_back(UnpackedFile{relative, name, kind, blob.second});
        shown_[relative] = Quoted(name) + " (" + what + ")";
        if (!item.empty()) items_[relative] = item;
        return relative;
    }

    // mksaver's words about one of our files, in the saver's own names.
    std::string InOwnNames(std::string message) const {
        for (const auto& [file, shown] : shown_) {
            for (size_t at; (at = message.find(file + " (")) != std::string::npos;) {
                const size_t close = message.find(')', at);
                message.replace(at, close == std::string::npos ? file.size() : close + 1 - at, shown);
            }
        }
        return message;
    }

    // The first line in which two blocks differ, in words.
    static std::string LineDifference(const char* block, const std::string& own, const std::string& again) {
        TStringList a, b;
        a.AddText(own);
        b.AddText(again);
        for (size_t i = 0; i < std::max(a.Count(), b.Count()); ++i) {
            const std::string mine = i < a.Count() ? Quoted(a[i]) : "nothing";
            const std::string theirs = i < b.Count() ? Quoted(b[i]) : "nothing";
            if (i >= a.Count() || i >= b.Count() || a[i] != b[i])
                return std::string("its ") + block + " line " + N(i + 1) + " is " + mine + " where a manifest gives " +
                       theirs;
        }
        return std::string("its ") + block + " block is not written as a manifest's is (its line ends differ)";
    }

    // Passes the manifest on as text, so it goes through the same reader as one from a file, with
    // its names taken from the output folder. saver is filled anew in each call, which a second
    // round needs because Prepare alters the bytes in place.
    Preparation ReadAndPrepare(const json& manifest, SaverDescription& saver) const {
        try {
            saver = ParseManifest(manifest.dump(), folder_.u8string());
            return Prepare(saver);
        } catch (const EManifestError& e) {
            Refuse(kCannot + InOwnNames(e.Message()));
        }
    }

    // mksaver's reading, preparing and layout of the manifest must give this package. A
    // picture that preparing would change is carried as it is, if the engine shows it.
    std::vector<std::string> Verify(json& manifest, std::vector<UnpackedFile>& files) {
        SaverDescription saver;
        Preparation prepared = ReadAndPrepare(manifest, saver);
        std::vector<std::string> kept;
        for (const std::string& change : prepared.changes) {
            for (const auto& [file, item] : items_) {
                // A change begins with the file and its field. The " (" after the name makes the
                // match end where the name ends, and the text behind the first "): " is the change
                // itself, such as "turned upright (orientation 6)".
                if (change.rfind(file + " (", 0) != 0) continue;
                manifest[json::json_pointer(item)]["prepare"] = false;
                kept.push_back(shown_.at(file) +
                               " is carried as it is, as the engine shows it; mksaver would change it: " +
                               change.substr(change.find("): ") + 3));
            }
        }
        if (!kept.empty()) {
            // "prepare" takes effect when the manifest is read, so the whole reading and preparing
            // is done again. Pictures so marked are then only checked, and one that the check
            // rejects ends the unpacking.
            prepared = ReadAndPrepare(manifest, saver);
            if (!prepared.changes.empty())
                Refuse(kCannot + std::string("mksaver would not pack it as it is: ") +
                       InOwnNames(prepared.changes.front()));
            for (UnpackedFile& file : files) {
                const auto item = items_.find(file.file);
                file.asItIs = item != items_.end() && manifest[json::json_pointer(item->second)].contains("prepare");
            }
        }
        // A converted track gets new bytes and a new name, so the package could not come out the
        // same. The 10 characters cut off are "converted ".
        for (const std::string& line : prepared.lines)
            if (line.rfind("converted ", 0) == 0)
                Refuse(kCannot + std::string("mksaver would convert ") + InOwnNames(line.substr(10)));

        PackageWriter writer;
        try {
            LayOut(std::move(saver), writer);
            // The two texts are compared before the bytes so that a difference can be told by its
            // line; the byte comparison then covers the blobs and gives just an offset.
            if (const std::string again = writer.IndexText(); again != indexText_)
                Refuse(LineDifference("index", indexText_, again));
            if (const std::string again = writer.SettingsText(); again != settingsText_)
                Refuse(LineDifference("settings", settingsText_, again));
            // The comparison starts at the index block because the manifest built here names no
            // engine; the bytes ahead of it are not checked.
            ComparingStream compare(input_, layout::kIndexOffset);
            writer.Write(compare);
            if (const auto at = compare.Difference())
                Refuse(kCannot + std::string("laid out again, it differs from byte ") + std::to_string(*at));
        } catch (const EPackageWriteError& e) {
            Refuse(kCannot + e.Message());
        }
        for (const std::string& w : prepared.warnings) kept.push_back(InOwnNames(w));
        return kept;
    }

    std::string path_;
    fs::path folder_;
    FileNamer name_;
    Input input_;
    std::string indexText_, settingsText_;
    TStringList indexLines_;
    std::map<std::string, std::string> index_, settings_;
    int64_t dataPointer_ = 0;
    // Where the next blob has to begin; once all are read it must equal dataPointer_.
    int64_t next_ = layout::kBlobOffset;
    std::vector<UnpackedFile> files_;
    // By file name as the manifest has it: the saver's own name for the file and what it is, for
    // messages.
    std::map<std::string, std::string> shown_;
    std::map<std::string, std::string> items_;  // a picture's file: its item in the manifest, as a JSON pointer
    std::vector<fs::path> written_;
    bool done_ = false;
};

}  // namespace

Unpacked Unpack(const std::string& path, const std::string& folder, const FileNamer& name) {
    // The temporary lives to the end of this statement, so if Run raises, its files are gone
    // before the caller sees the exception.
    return Unpacker(path, folder, name).Run();
}

// A quick test of the two letters that a Windows program starts with; it does not look for an
// index, so other programs pass as well and Unpack decides. A file that is missing, unreadable or
// not a regular file gives false instead of an exception.
bool LooksLikeSaver(const std::string& path) {
    try {
        const Input input(path);
        char mz[2];
        if (input.Size() < int64_t(sizeof mz)) return false;
        input.Read(0, mz, sizeof mz);
        return mz[0] == 'M' && mz[1] == 'Z';
    } catch (const EUnpackError&) {
        return false;
    }
}

}  // namespace saver::packaging
