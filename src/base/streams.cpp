#include "base/streams.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/errors.h"
#include "base/unicode.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#endif

namespace saver {

namespace {
constexpr size_t kCopyPiece = 61440;
}

void TStream::ReadBuffer(void* buffer, size_t count) {
    if (count != 0 && Read(buffer, count) != count) throw EReadError(msg::StreamRead);
}

void TStream::WriteBuffer(const void* buffer, size_t count) {
    if (count != 0 && Write(buffer, count) != count) throw EWriteError(msg::StreamWrite);
}

void TStream::CopyFrom(TStream& source, int64_t count) {
    std::vector<uint8_t> piece(static_cast<size_t>(std::min<int64_t>(std::max<int64_t>(count, 0), kCopyPiece)));
    while (count > 0) {
        const size_t n = static_cast<size_t>(std::min<int64_t>(count, kCopyPiece));
        const size_t got = source.Read(piece.data(), n);
        WriteBuffer(piece.data(), got);
        if (got != n) throw EReadError(msg::StreamRead);
        count -= static_cast<int64_t>(n);
    }
}

size_t TMemoryStream::Read(void* buffer, size_t count) {
    const int64_t left = Size() - position_;
    if (left <= 0 || count == 0) return 0;
    const size_t n = static_cast<size_t>(std::min<int64_t>(left, static_cast<int64_t>(count)));
    std::memcpy(buffer, data_.data() + position_, n);
    position_ += static_cast<int64_t>(n);
    return n;
}

size_t TMemoryStream::Write(const void* buffer, size_t count) {
    if (count == 0) return 0;
    const size_t end = static_cast<size_t>(position_) + count;
    if (end > data_.size()) data_.resize(end);
    std::memcpy(data_.data() + position_, buffer, count);
    position_ = static_cast<int64_t>(end);
    return count;
}

void TMemoryStream::SetPosition(int64_t position) { position_ = std::max<int64_t>(position, 0); }

void TMemoryStream::Clear() {
    data_.clear();
    position_ = 0;
}

TFileStream::TFileStream(const std::string& path, Mode mode) : path_(path) {
#ifdef _WIN32
    // Paths are UTF-8; the wide calls reach any name, whatever the code page.
    const WideString wide = WideOf(path);
    if (mode == Mode::ReadPrivate) {
        // No sharing, and the system removes the file when the last handle goes, even
        // when the process dies.
        const int fd = _wsopen(wide.c_str(), _O_RDONLY | _O_BINARY | _O_TEMPORARY, _SH_DENYRW);
        if (fd >= 0) {
            file_ = _fdopen(fd, "rb");
            if (!file_) _close(fd);
        }
    } else {
        file_ = _wfsopen(wide.c_str(), mode == Mode::Read ? L"rb" : L"w+b", _SH_DENYWR);
    }
#else
    file_ = std::fopen(path.c_str(), mode == Mode::Create ? "w+b" : "rb");
#endif
    if (!file_) throw EFOpenError(FormatMessage(msg::CannotOpenFile, path));
}

TFileStream::~TFileStream() {
    if (file_) std::fclose(file_);
}

size_t TFileStream::Read(void* buffer, size_t count) { return std::fread(buffer, 1, count, file_); }

size_t WriteFully(std::FILE* file, const void* buffer, size_t count, int& error) {
    size_t done = 0;
    while (done < count) {
        ClearFileError();
        const size_t n = std::fwrite(static_cast<const char*>(buffer) + done, 1, count - done, file);
        done += n;
        if (n == 0) {
            error = LastFileError();
            break;
        }
    }
    return done;
}

size_t TFileStream::Write(const void* buffer, size_t count) {
    int error = 0;
    const size_t n = WriteFully(file_, buffer, count, error);
    if (n != count && error_ == 0) error_ = error;
    return n;
}

bool TFileStream::Flush() {
    ClearFileError();
    if (std::fflush(file_) == 0) return error_ == 0;
    if (error_ == 0) error_ = LastFileError();
    return false;
}

int64_t TFileStream::Position() const {
#ifdef _WIN32
    return _ftelli64(file_);
#else
    return ftello(file_);
#endif
}

void TFileStream::SetPosition(int64_t position) {
#ifdef _WIN32
    _fseeki64(file_, position, SEEK_SET);
#else
    fseeko(file_, position, SEEK_SET);
#endif
}

int64_t TFileStream::Size() const {
    const int64_t here = Position();
#ifdef _WIN32
    _fseeki64(file_, 0, SEEK_END);
    const int64_t size = _ftelli64(file_);
    _fseeki64(file_, here, SEEK_SET);
#else
    fseeko(file_, 0, SEEK_END);
    const int64_t size = ftello(file_);
    fseeko(file_, here, SEEK_SET);
#endif
    return size;
}

std::vector<uint8_t> ReadWholeFile(const std::string& path) {
    TFileStream in(path, TFileStream::Mode::Read);
    std::vector<uint8_t> bytes(static_cast<size_t>(in.Size()));
    in.ReadBuffer(bytes.data(), bytes.size());
    return bytes;
}

void WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    TFileStream out(path, TFileStream::Mode::Create);
    out.WriteBuffer(bytes.data(), bytes.size());
}

}  // namespace saver
