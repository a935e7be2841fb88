#pragma once
// Byte streams: the abstract stream, a memory stream and a file stream.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace saver {

class TStream {
public:
    virtual ~TStream() = default;
    // Reads up to count bytes; returns how many were read.
    virtual size_t Read(void* buffer, size_t count) = 0;
    virtual size_t Write(const void* buffer, size_t count) = 0;
    virtual int64_t Size() const = 0;
    virtual int64_t Position() const = 0;
    virtual void SetPosition(int64_t position) = 0;

    // Reads exactly count bytes or raises EReadError.
    void ReadBuffer(void* buffer, size_t count);
    // Writes exactly count bytes or raises EWriteError.
    void WriteBuffer(const void* buffer, size_t count);
    // Copies count bytes from source's position onwards, in pieces of at most 61440
    // bytes. A short source raises EReadError; what was copied before stays written.
    void CopyFrom(TStream& source, int64_t count);
};

class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(std::vector<uint8_t> bytes) : data_(std::move(bytes)) {}

    size_t Read(void* buffer, size_t count) override;
    size_t Write(const void* buffer, size_t count) override;
    int64_t Size() const override { return static_cast<int64_t>(data_.size()); }
    int64_t Position() const override { return position_; }
    void SetPosition(int64_t position) override;

    void Clear();
    const uint8_t* Memory() const { return data_.data(); }
    const std::vector<uint8_t>& Bytes() const { return data_; }
    std::vector<uint8_t>& Bytes() { return data_; }

private:
    std::vector<uint8_t> data_;
    int64_t position_ = 0;
};

class TFileStream : public TStream {
public:
    enum class Mode {
        Read,         // read only, shared
        ReadPrivate,  // read only, no other opener; removed on close where the platform can
        Create,       // create or truncate, read and write
    };
    // Raises EFOpenError "Cannot open file %s" when the file cannot be opened.
    TFileStream(const std::string& path, Mode mode);
    ~TFileStream() override;
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    size_t Read(void* buffer, size_t count) override;
    size_t Write(const void* buffer, size_t count) override;
    int64_t Size() const override;
    int64_t Position() const override;
    void SetPosition(int64_t position) override;

    const std::string& Path() const { return path_; }
    // Writes out what is buffered; false when this or an earlier write failed.
    bool Flush();
    // The errno value of the first failed write, 0 when none failed.
    int Error() const { return error_; }

private:
    std::FILE* file_ = nullptr;
    int error_ = 0;
    std::string path_;
};

// Writes count bytes to file and returns how many went. A short write is tried again
// for the rest: a disk that fills up first takes part of a write without an error,
// and only the next write reports the real cause, which error then holds.
size_t WriteFully(std::FILE* file, const void* buffer, size_t count, int& error);

// Whole-file helpers for tools and tests.
std::vector<uint8_t> ReadWholeFile(const std::string& path);  // EFOpenError when missing
void WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace saver
