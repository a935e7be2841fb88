#pragma once
// The studio's web server: the page and its requests over HTTP on 127.0.0.1, for the
// holder of the session token alone.
#include <cstdint>
#include <string>

#include "studio.h"

namespace saver::studio {

struct ServerOptions {
    uint16_t port = 0;  // 0 for a free one
    std::string token;  // the session token the page must bring
    std::string work;   // the studio's work folder, where the preview keeps its files
};

class Server {
public:
    Server(Studio& studio, ServerOptions options);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // The port it listens on (the free one chosen, when asked for 0). Raises
    // std::runtime_error when the port cannot be had.
    uint16_t Port() const;
    const std::string& Token() const;
    // Serves until the page's Quit or SIGINT/SIGTERM.
    void Run();

private:
    struct Impl;
    Impl* impl_;
};

}  // namespace saver::studio
