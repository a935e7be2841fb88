#pragma once
// The page's preview: the document's saver played by the engine's own core (a
// HeadlessSaverRun in the studio), its screen sent to the page's canvas as the areas
// that changed. Play follows the real clock in virtual time on the io thread, waking
// only when the run has something due; seeking back starts the run again and plays
// it up to the time asked for, so that a paused frame is the one saver-render writes
// for the same time.
//
// Messages, page to studio (JSON text): {"play": true}, {"pause": true},
// {"seek": MS} (milliseconds from the start), {"size": [W, H]} (the screen to play on;
// null for the saver's own). A message of another kind is answered {"error": ...}.
//
// Studio to page, JSON text:
//   {"state": {"playing", "time", "width", "height", "problem", "errors"}}
//   {"timeline": {"complete", "end", "startup", "pictures": [{"picture", "start",
//                 "transition", "hold"}]}}            (see timeline.h)
//   {"sounds": {"time", "playing": [{"player", "url", "since"}]}}: the tracks that
//                 play at the show time "time", each since its own show time
// and binary frames, every integer unsigned 32-bit little-endian:
//   0   time      the show time of the frame [ms]
//   4   presents  the run's presents since the frame before
//   8   pixels    the pixels those presents put on the screen (an overlap twice)
//   12  width     the screen's width
//   16  height    and height; a frame of another size than the canvas's resizes it
//   20  count     the rectangles that follow
//   24  count x (left, top, width, height)
//   then each rectangle's pixels in the same order, row after row from its top, four
//   bytes a pixel: red, green, blue, 255, as a canvas's ImageData holds them. A video
//   window shows as its black rectangle, as saver-render shows it.
#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ports/headless/headless_saver_run.h"
#include "preview_files.h"
#include "timeline.h"

namespace saver::studio {

// The saver of one version of the document, written once for every preview.
struct PreviewSaver {
    uint64_t version = 0;
    std::string path;     // empty when there is no saver
    std::string problem;  // then why
    int width = 1280;     // the screen the saver is made for
    int height = 720;
};

// Where a preview's messages go, in the order given. A frame is taken from the
// preview (TakeFrame) only when the connection is ready for it, so that a slow page
// gets fewer frames of everything that changed, never a queue of old ones.
class PreviewSink {
public:
    virtual void SendText(std::string text) = 0;
    // A frame is waiting: the sink takes it in its turn.
    virtual void FrameWaiting() = 0;

protected:
    ~PreviewSink() = default;
};

class Preview {
public:
    // folder is the preview's own, made when missing; sounds the folder of the
    // tracks kept, shared by every preview.
    Preview(boost::asio::io_context& io, PreviewSink& sink, std::string folder, std::string sounds);
    ~Preview();
    Preview(const Preview&) = delete;
    Preview& operator=(const Preview&) = delete;

    // Plays saver from now on, at the time shown (a new version of the document).
    void Load(std::shared_ptr<const PreviewSaver> saver);
    // A message of the page; a bad one is answered with {"error": ...}.
    void Command(const std::string& text);

    // The frame of everything presented since the last one, in the layout above, as
    // long as the next TakeFrame does not come; size 0 when nothing changed.
    struct Bytes {
        const uint8_t* data = nullptr;
        size_t size = 0;
    };
    Bytes TakeFrame();

private:
    void Play();
    void Pause();
    void Seek(Millis ms);
    void Resize(int width, int height);
    // A new run of the saver, at 0, the whole screen to send.
    void Restart();
    // Plays the run up to moment t, and tells the page what came of it.
    void Advance(Millis t);
    void Schedule();
    void OnTimer();
    void FollowSounds();
    void SendState();
    void SendSounds();
    void StartTimeline();

    boost::asio::io_context& io_;
    PreviewSink& sink_;
    std::string folder_;
    std::string sounds_;
    boost::asio::steady_timer timer_;
    std::shared_ptr<const PreviewSaver> saver_;
    int width_ = 0;  // the page's choice; 0 for the saver's own
    int height_ = 0;

    std::unique_ptr<PreviewFiles> files_;
    std::unique_ptr<HeadlessSaverRun> run_;
    std::unique_ptr<Timeline> timeline_;
    Millis time_ = 0;
    bool playing_ = false;
    std::chrono::steady_clock::time_point playedFrom_;  // the real moment that play began
    Millis playedFromTime_ = 0;                         // and the show time then
    size_t errorsSent_ = 0;
    std::string problem_;  // why the run could not start

    // What the page is shown.
    bool whole_ = true;
    TRect video_;  // the video window's black rectangle, empty when none
    int presents_ = 0;
    long long pixels_ = 0;
    std::unique_ptr<uint32_t[]> frame_;
    std::unique_ptr<uint32_t[]> retired_;
    size_t frameCapacity_ = 0;  // in 32-bit words

    struct Player {
        std::string url;
        bool playing = false;
        Millis since = 0;
    };
    size_t callsSeen_ = 0;
    std::map<int, Player> players_;
};

}  // namespace saver::studio
