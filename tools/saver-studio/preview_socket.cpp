/*
 * Plays the document's saver to pages over WebSockets. The hub turns a connection into a
 * PreviewSocket, whose Preview runs the saver and hands its texts and frames back to the socket.
 * Both kinds share one queue, which Pump empties one write at a time, while the page's own texts
 * go to the preview's Command. The hub writes the saver to disk in Current when the version has
 * moved, and Check passes the newer one to the open sockets. No lock guards this state, so it must
 * stay on the io thread.
 */
#include "preview_socket.h"

#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket.hpp>
#include <deque>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "base/errors.h"
#include "base/integer.h"
#include "base/streams.h"

namespace saver::studio {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace fs = std::filesystem;

namespace {

// The screen a saver is made for: its manifest's fit, else a common one.
void ScreenOf(const std::string& manifest, int& width, int& height) {
    // These stand when the manifest cannot be parsed, has no text under fit, or gives a side
    // outside 1 to 8192.
    width = 1280;
    height = 720;
    try {
        const nlohmann::json m = nlohmann::json::parse(manifest, nullptr, true, true);
        if (!m.is_object() || !m.contains("fit") || !m["fit"].is_string()) return;
        const std::string fit = m["fit"].get<std::string>();
        // In "1024x768 crop" x is 4 and end is 8: the width is the 4 characters before the x, the
        // height the 8 - 4 - 1 = 3 after it. Without a space the height runs to the end.
        const size_t x = fit.find('x');
        const size_t end = fit.find(' ');
        int w = 0, h = 0;
        if (x != std::string::npos && TryStrToInt(fit.substr(0, x), w) &&
            TryStrToInt(fit.substr(x + 1, end == std::string::npos ? std::string::npos : end - x - 1), h) && w > 0 &&
            h > 0 && w <= 8192 && h <= 8192) {
            width = w;
            height = h;
        }
    } catch (const std::exception&) {
    }
}

}  // namespace

// Pending reads and writes keep the socket alive through self; the hub holds only a weak_ptr, so a
// socket goes once its last operation has ended. open_ is true from the handshake to the first
// failed read or write.
class PreviewSocket final : public std::enable_shared_from_this<PreviewSocket>, public PreviewSink {
public:
    PreviewSocket(PreviewHub& hub, beast::tcp_stream stream, unsigned number)
        : hub_(hub),
          ws_(std::move(stream)),
          preview_(hub.io_, *this, hub.folder_ + "/page-" + std::to_string(number), hub.folder_ + "/sounds") {}

    void Start(beast::http::request<beast::http::string_body> request) {
        // The server set a deadline on this stream for HTTP; left on, it would cut off a running
        // preview. The WebSocket's own timeouts take over.
        beast::get_lowest_layer(ws_).expires_never();
        ws_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
        ws_.read_message_max(64 * 1024);
        // A frame goes as one WebSocket frame, straight from the preview's buffer.
        ws_.auto_fragment(false);
        // A frame goes as one WebSocket frame, straight from the preview's buffer.
        ws_.auto_fragment(false);
        ws_.async_accept(request, [self = shared_from_this()](beast::error_code ec) {
            if (ec) return;
            self->open_ = true;
            self->preview_.Load(self->hub_.Current());
            self->Read();
        });
    }

    // Before the handshake ends this does nothing: the accept handler then asks the hub for the
    // current saver itself.
    void Load(std::shared_ptr<const PreviewSaver> saver) {
        if (open_) preview_.Load(std::move(saver));
    }

    void SendText(std::string text) override {
        queue_.push_back(Item{std::move(text), false});
        Pump();
    }

    void FrameWaiting() override {
        if (frameQueued_) return;
        // At most one frame waits in the queue, so a slow page skips frames instead of falling
        // behind.
        frameQueued_ = true;
        queue_.push_back(Item{std::string(), true});
        Pump();
    }

private:
    struct Item {
        std::string text;
        bool frame = false;
    };

    void Read() {
        ws_.async_read(in_, [self = shared_from_this()](beast::error_code ec, size_t) {
            if (ec) {
                self->open_ = false;
                return;
            }
            const std::string text = beast::buffers_to_string(self->in_.data());
            // The text is copied out first, then the buffer emptied, or the next message would be
            // appended to this one.
            self->in_.consume(self->in_.size());
            if (self->ws_.got_text()) self->preview_.Command(text);
            else self->SendText(nlohmann::json{{"error", "messages to the preview are JSON texts"}}.dump());
            self->Read();
        });
    }

    // One write at a time, in the order given; a frame is made when its turn comes.
    void Pump() {
        // A WebSocket stream takes one write at a time, so while one is under way the items stay
        // queued and Write's handler calls Pump again.
        if (writing_ || !open_) return;
        while (!queue_.empty()) {
            Item item = std::move(queue_.front());
            queue_.pop_front();
            if (item.frame) {
                // Cleared before the frame is taken, so that a frame announced from here on gets a
                // place of its own.
                frameQueued_ = false;
                const Preview::Bytes frame = preview_.TakeFrame();
                if (frame.size == 0) continue;
                // The bytes are not copied and must stay put until the write ends; writing_ keeps
                // TakeFrame from being called again before that.
                Write(asio::buffer(frame.data, frame.size), true);
                return;
            }
            // The write only refers to the text, so a member holds it until the handler runs; item
            // is gone by then.
            writing_text_ = std::move(item.text);
            Write(asio::buffer(writing_text_), false);
            return;
        }
    }

    void Write(asio::const_buffer bytes, bool binary) {
        writing_ = true;
        ws_.binary(binary);
        ws_.async_write(bytes, [self = shared_from_this()](beast::error_code ec, size_t) {
            self->writing_ = false;
            if (ec) {
                self->open_ = false;
                return;
            }
            self->Pump();
        });
    }

    PreviewHub& hub_;
    websocket::stream<beast::tcp_stream> ws_;
    beast::flat_buffer in_;
    std::deque<Item> queue_;
    std::string writing_text_;
    bool frameQueued_ = false;
    bool writing_ = false;
    bool open_ = false;
    // Last, so that it goes first: its run may still hand the socket a message.
    Preview preview_;
};

PreviewHub::PreviewHub(asio::io_context& io, std::string folder, Document document)
    : io_(io), folder_(std::move(folder)), document_(std::move(document)) {}

PreviewHub::~PreviewHub() = default;

void PreviewHub::Accept(beast::tcp_stream stream, beast::http::request<beast::http::string_body> request) {
    // Gone pages leave their places.
    sockets_.erase(std::remove_if(sockets_.begin(), sockets_.end(), [](const auto& s) { return s.expired(); }),
                   sockets_.end());
    // The number is not reused while the hub counts up, so two open pages do not share a page
    // folder; the sounds folder is common to them.
    auto socket = std::make_shared<PreviewSocket>(*this, std::move(stream), nextSocket_++);
    sockets_.push_back(socket);
    socket->Start(std::move(request));
}

void PreviewHub::Check() {
    bool any = false;
    for (const auto& s : sockets_) any = any || !s.expired();
    // With no page open the saver is not made again; the next page to open gets it through
    // Current.
    if (!any || !saver_ || document_.version() == saver_->version) return;
    const std::shared_ptr<const PreviewSaver> old = saver_;
    const std::shared_ptr<const PreviewSaver> now = Current();
    for (const auto& s : sockets_)
        if (const auto socket = s.lock()) socket->Load(now);
    std::error_code ec;
    // The old file goes only after the sockets have been given the new saver. When making the new
    // one failed, its path is empty and the old file still goes.
    if (old && !old->path.empty() && old->path != now->path) fs::remove(fs::u8path(old->path), ec);
}

std::shared_ptr<const PreviewSaver> PreviewHub::Current() {
    const uint64_t version = document_.version();
    if (saver_ && saver_->version == version) return saver_;
    // A new object for each version, as previews may still hold the last one.
    auto saver = std::make_shared<PreviewSaver>();
    saver->version = version;
    std::error_code ec;
    fs::create_directories(fs::u8path(folder_), ec);
    try {
        ScreenOf(document_.manifest(), saver->width, saver->height);
        const std::string path = folder_ + "/saver-" + std::to_string(version) + ".scr";
        WriteWholeFile(path, document_.saver());
        saver->path = path;
    } catch (const Exception& e) {
        // A failure is kept as the saver of this version, so it is reported to the previews and
        // not tried again until the version moves.
        saver->problem = e.Message();
    }
    saver_ = saver;
    return saver_;
}

std::string PreviewHub::SoundPath(const std::string& name) const {
    // The name comes from a url, so its form is checked before it becomes part of a path.
    if (!IsSoundName(name)) return "";
    const std::string path = folder_ + "/sounds/" + name;
    std::error_code ec;
    return fs::is_regular_file(fs::u8path(path), ec) ? path : "";
}

}  // namespace saver::studio
