#pragma once
// The preview's WebSocket, /api/preview: one Preview for each page that opens it, and
// the hub that hands them all the document's saver, written once for each version.
#include <boost/asio/io_context.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "preview.h"

namespace saver::studio {

class PreviewSocket;

class PreviewHub {
public:
    // What the previews play, asked on the io thread.
    struct Document {
        std::function<uint64_t()> version;            // grows with every change
        std::function<std::vector<uint8_t>()> saver;  // the saver's bytes; raises Exception when there is none
        std::function<std::string()> manifest;        // its manifest, for the screen size it is made for
    };

    // folder: the previews' own, in the studio's work folder.
    PreviewHub(boost::asio::io_context& io, std::string folder, Document document);
    ~PreviewHub();
    PreviewHub(const PreviewHub&) = delete;
    PreviewHub& operator=(const PreviewHub&) = delete;

    // Takes over the connection of an upgrade request to /api/preview that was let in.
    void Accept(boost::beast::tcp_stream stream, boost::beast::http::request<boost::beast::http::string_body> request);
    // After every request: a new version of the document goes to every preview.
    void Check();
    // The file of a track that a preview plays, by the name in its url; "" for any other.
    std::string SoundPath(const std::string& name) const;

private:
    friend class PreviewSocket;
    // The saver of the document's present version, written when the version moved.
    std::shared_ptr<const PreviewSaver> Current();

    boost::asio::io_context& io_;
    std::string folder_;
    Document document_;
    std::shared_ptr<const PreviewSaver> saver_;
    std::vector<std::weak_ptr<PreviewSocket>> sockets_;
    unsigned nextSocket_ = 0;
};

}  // namespace saver::studio
