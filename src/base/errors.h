#pragma once
// Error objects: every failure of the system is one of these, carrying its message text.
#include <stdexcept>
#include <string>

namespace saver {

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

// A text that is not an integer: "'%s' is not a valid integer value".
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A file that cannot be opened: "Cannot open file %s".
class EFOpenError : public Exception {
public:
    using Exception::Exception;
};

// A read that cannot deliver what was asked: "Stream read error".
class EReadError : public Exception {
public:
    using Exception::Exception;
};

// A file that cannot be created: "Cannot create file %s".
class EFCreateError : public Exception {
public:
    using Exception::Exception;
};

class EWriteError : public Exception {
public:
    using Exception::Exception;
};

// A bitmap that cannot be made: "Not enough storage is available to process this
// command.", the system's own words.
class EOutOfResources : public Exception {
public:
    using Exception::Exception;
};

// printf-style formatting of a message text with one string argument.
std::string FormatMessage(const char* pattern, const std::string& arg);

// What a failed file operation's errno value means, in words for a message.
std::string FileFailureReason(int error);
// Clears what LastFileError reads; called before a file operation.
void ClearFileError();
// The errno value of the file operation that just failed. On Windows the system's
// own code is taken where the runtime kept one: the runtime's errno misses some (a
// full disk came out as "file exists").
int LastFileError();
// The folder part of a path ("" for a bare name), either separator.
std::string FolderOf(const std::string& path);

namespace msg {
constexpr const char* InvalidInteger = "'%s' is not a valid integer value";
constexpr const char* CannotOpenFile = "Cannot open file %s";
constexpr const char* CannotCreateFile = "Cannot create file %s";
constexpr const char* StreamRead = "Stream read error";
constexpr const char* StreamWrite = "Stream write error";
constexpr const char* CannotCreateTemp = "Cannot create a file in the temporary folder %s";
constexpr const char* CannotWriteTemp = "Cannot write to the temporary folder %s";
constexpr const char* NotEnoughStorage = "Not enough storage is available to process this command.";
}  // namespace msg

}  // namespace saver
