/*
 * Plays one saver in a headless run on a virtual clock and turns what it shows into canvas frames
 * and JSON messages for the sink. Loading, seeking, pausing and the timer move the run through
 * Advance, which gathers counts, sounds and errors and announces a frame when the screen differs
 * from the one last taken. While playing, Schedule arms the timer for the run's next due moment,
 * and OnTimer advances and arms it again. TakeFrame comes in the sink's own time and clears the
 * gathered changes, so frames not taken merge into the next. There may be no run, after a saver
 * without a path or a failed start.
 */
#include "preview.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "base/errors.h"

namespace saver::studio {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kHeaderWords = 6;
// Bounds the frame buffer: 8192 by 8192 at four bytes a pixel is 256 MiB. The error text in
// Command names the same number and must change with it.
constexpr int kLargestScreen = 8192;

// 0x00RRGGBB as the screen holds it, to red, green, blue, 255 in memory.
inline uint32_t CanvasPixel(Pixel p) { return ((p >> 16) & 0xFFu) | (p & 0xFF00u) | ((p & 0xFFu) << 16) | 0xFF000000u; }

TRect VideoWindow(const TSaverForm* form) {
    if (!form || !form->VideoPanel || !form->VideoPanel->Visible()) return TRect();
    const TPanel& p = *form->VideoPanel;
    return Rect(p.Left(), p.Top(), p.Left() + p.Width(), p.Top() + p.Height());
}

// Two empty rectangles are equal whatever their coordinates, so a video window that stays hidden
// never asks for a frame.
bool SameRect(const TRect& a, const TRect& b) {
    if (a.Empty() && b.Empty()) return true;
    return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
}

}  // namespace

Preview::Preview(boost::asio::io_context& io, PreviewSink& sink, std::string folder, std::string sounds)
    : io_(io), sink_(sink), folder_(std::move(folder)), sounds_(std::move(sounds)), timer_(io) {
    std::error_code ec;
    fs::create_directories(fs::u8path(folder_), ec);
}

Preview::~Preview() {
    // The time line's callback uses this preview and its sink, and its folder lies inside folder_,
    // so it ends before anything else is taken down.
    timeline_.reset();
    if (run_) run_->Close();
    run_.reset();
    std::error_code ec;
    fs::remove_all(fs::u8path(folder_), ec);
}

void Preview::Load(std::shared_ptr<const PreviewSaver> saver) {
    saver_ = std::move(saver);
    // The old time line goes first: the page waits for the new one.
    timeline_.reset();
    sink_.SendText(nlohmann::json{{"timeline", TimelineJson(TimelineFacts{})}}.dump());
    // Restart sets time_ to 0, so the time shown is kept here and played up to again: an edit does
    // not throw the page back to the start.
    const Millis at = time_;
    Restart();
    if (run_ && at > 0) Advance(at);
    StartTimeline();
    SendState();
    // The clock is tied anew after the catching up, so that the work is not counted as show time:
    // loaded at 5000 ms with 300 ms of catching up, play goes on from 5000, not 5300.
    if (playing_) {
        playedFrom_ = Clock::now();
        playedFromTime_ = time_;
        Schedule();
    }
}

void Preview::Command(const std::string& text) {
    nlohmann::json message;
    try {
        message = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception&) {
        sink_.SendText(nlohmann::json{{"error", "not a JSON message"}}.dump());
        return;
    }
    if (!message.is_object()) {
        sink_.SendText(nlohmann::json{{"error", "a message is a JSON object"}}.dump());
        return;
    }
    // The first key found in this order decides, and for play and pause its presence alone counts,
    // not its value.
    if (message.contains("play")) {
        Play();
    } else if (message.contains("pause")) {
        Pause();
    } else if (message.contains("seek")) {
        const nlohmann::json& ms = message["seek"];
        // The type is tested first, since get throws on a value that is no number. An unsigned
        // number too large for int64_t turns negative and is refused too. The upper limit of 2^40
        // ms is about 34 years.
        if (!ms.is_number_integer() || ms.get<int64_t>() < 0 || ms.get<int64_t>() > (int64_t(1) << 40)) {
            sink_.SendText(nlohmann::json{{"error", "seek takes milliseconds from the start"}}.dump());
            return;
        }
        Seek(ms.get<Millis>());
    } else if (message.contains("size") && message["size"].is_null()) {
        Resize(0, 0);  // the saver's own
    } else if (message.contains("size")) {
        const nlohmann::json& size = message["size"];
        const bool good = size.is_array() && size.size() == 2 && size[0].is_number_integer() &&
                          size[1].is_number_integer() && size[0].get<int64_t>() >= 1 &&
                          size[0].get<int64_t>() <= kLargestScreen && size[1].get<int64_t>() >= 1 &&
                          size[1].get<int64_t>() <= kLargestScreen;
        if (!good) {
            sink_.SendText(nlohmann::json{{"error", "size takes [width, height], each 1 to 8192"}}.dump());
            return;
        }
        Resize(size[0].get<int>(), size[1].get<int>());
    } else {
        sink_.SendText(nlohmann::json{{"error", "unknown message"}}.dump());
    }
}

void Preview::Play() {
    if (!playing_ && run_) {
        playing_ = true;
        // These two tie the clocks together: the show time is playedFromTime_ plus the real time
        // since playedFrom_. Play begun at 2000 ms stands at 2150 after 150 ms.
        playedFrom_ = Clock::now();
        playedFromTime_ = time_;
        Schedule();
    }
    SendState();
    SendSounds();
}

void Preview::Pause() {
    if (playing_) {
        playing_ = false;
        timer_.cancel();
        // The frame of the moment of the pause, as the clock has it.
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - playedFrom_);
        Advance(std::max(time_, playedFromTime_ + Millis(elapsed.count())));
    }
    // The state last: the page that has it has the frame and the sounds of the pause.
    SendSounds();
    SendState();
}

void Preview::Seek(Millis ms) {
    if (saver_ && !saver_->path.empty()) {
        // A run only goes forward. From 9000 ms, a seek to 12000 plays 3000 more, while a seek to
        // 4000 starts again and plays 4000 from 0. Without a run, the start is tried again.
        if (!run_ || ms < time_) Restart();
        if (run_) Advance(ms);
        if (playing_) {
            playedFrom_ = Clock::now();
            playedFromTime_ = time_;
            Schedule();
        }
    }
    SendSounds();
    SendState();
}

void Preview::Resize(int width, int height) {
    width_ = width;
    height_ = height;
    // A run has one screen size for its whole life, so the same saver is loaded again, which also
    // makes the time line anew for that size.
    if (saver_) Load(saver_);
    else SendState();
}

void Preview::Restart() {
    timer_.cancel();
    // The run holds a plain pointer to files_, so it is closed and destroyed before them.
    if (run_) run_->Close();
    run_.reset();
    files_.reset();
    time_ = 0;
    // An index into the run's list of media calls: the new run has a new list, and an old index
    // would skip its first calls.
    callsSeen_ = 0;
    players_.clear();
    errorsSent_ = 0;
    problem_.clear();
    // The canvas still shows the old run, so the first frame has to cover all of it.
    whole_ = true;
    video_ = TRect();
    presents_ = 0;
    pixels_ = 0;
    if (!saver_ || saver_->path.empty()) {
        playing_ = false;
        return;
    }
    const int width = width_ ? width_ : saver_->width;
    const int height = height_ ? height_ : saver_->height;
    // A frame holds at most the whole screen (TakeFrame sees to it).
    const size_t words = size_t(kHeaderWords) + 4 * ChangedAreas::kMaxAreas + size_t(width) * height;
    // The buffer only grows: going from 1280 by 720 to 640 by 480 keeps the larger one.
    if (words > frameCapacity_) {
        // The frame the page is sent now stays until the next is taken.
        retired_ = std::move(frame_);
        frame_.reset(new uint32_t[words]);
        frameCapacity_ = words;
    }
    files_ = std::make_unique<PreviewFiles>(folder_ + "/run", sounds_);
    run_ = std::make_unique<HeadlessSaverRun>();
    run_->fileSystem = files_.get();
    try {
        run_->Show(saver_->path, width, height);
    } catch (const std::exception& e) {
        // What the run could not even begin with (the saver file gone): said, nothing shown.
        run_.reset();
        problem_ = e.what();
        playing_ = false;
        return;
    }
    // Plays what is due at 0, so that the page gets a first picture even when paused.
    Advance(0);
}

void Preview::Advance(Millis t) {
    if (!run_) return;
    const BitmapScreen& screen = *run_->screen;
    // The screen's counters are not reset by TakeFrame as presents_ and pixels_ are, so only the
    // difference made by this call is added.
    const int presentsBefore = screen.PresentCount();
    const long long pixelsBefore = screen.PresentedPixels();
    const bool goesOn = run_->loop.AdvanceTo(t);
    time_ = std::max(time_, t);
    presents_ += screen.PresentCount() - presentsBefore;
    pixels_ += screen.PresentedPixels() - pixelsBefore;
    FollowSounds();
    const size_t errors = run_->loop.ErrorsShown().size() + run_->loop.Reports().size();
    // SendState stores the count it sent, so a new error is told once and not at each step.
    if (errors != errorsSent_) SendState();
    if (!goesOn && playing_) {
        // The program has ended (an error the run reports): nothing more comes.
        playing_ = false;
        timer_.cancel();
        SendState();
    }
    // The black of the video window is painted by TakeFrame, so its moving, appearing or hiding
    // needs a test of its own beside the screen's changed areas.
    if (whole_ || !screen.Unshown().Empty() || !SameRect(VideoWindow(run_->form), video_)) sink_.FrameWaiting();
}

void Preview::Schedule() {
    if (!playing_ || !run_) return;
    const Millis due = run_->loop.NextDue();
    // Nothing is due of itself: a still picture costs nothing until the page asks.
    if (due == kNever) return;
    // Counted from the start of play, so late wakings do not add up: with play begun at 2000,
    // something due at 2040 wakes 40 ms after playedFrom_. Setting the expiry cancels a wait still
    // pending.
    timer_.expires_at(playedFrom_ + std::chrono::milliseconds(due - playedFromTime_));
    // A cancelled wait calls its handler too, with ec set, and must not advance the run.
    timer_.async_wait([this](const boost::system::error_code& ec) {
        if (!ec) OnTimer();
    });
}

void Preview::OnTimer() {
    // A wait that had already expired when Pause cancelled the timer still arrives without an
    // error, so the state is tested again.
    if (!playing_ || !run_) return;
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - playedFrom_);
    // Advances to the real moment, not the due one: woken at 2100 for something due at 2040, the
    // run catches up to 2100.
    Advance(playedFromTime_ + Millis(elapsed.count()));
    Schedule();
}

Preview::Bytes Preview::TakeFrame() {
    retired_.reset();
    if (!run_ || !run_->screen) return {};
    BitmapScreen& screen = *run_->screen;
    const TBitmap& image = screen.Image();
    ChangedAreas areas;
    areas.SetBounds(Rect(0, 0, image.Width(), image.Height()));
    if (whole_) areas.AddAll();
    for (int i = 0; i < screen.Unshown().Count(); ++i) areas.Add(screen.Unshown()[i]);
    const TRect video = VideoWindow(run_->form);
    // The old place needs the picture's own pixels back and the new one needs the black, so both
    // are sent.
    if (!SameRect(video, video_)) {
        areas.Add(video_);
        areas.Add(video);
    }
    if (areas.Empty()) return {};
    // Areas that overlap so much that they hold more than the screen: the screen, once.
    if (areas.Pixels() > AreaOf(areas.Bounds())) {
        // This also keeps the frame within the buffer, which has room for the screen's pixels
        // once. On a screen of 100 by 100, two areas of 100 by 60 hold 12000 pixels against 10000,
        // so the whole screen goes instead.
        areas.Clear();
        areas.AddAll();
    }
    // From here the changes count as sent and are not offered again, so the caller has to deliver
    // the bytes returned.
    whole_ = false;
    video_ = video;
    screen.ClearUnshown();

    uint32_t* out = frame_.get();
    out[0] = static_cast<uint32_t>(time_);
    out[1] = static_cast<uint32_t>(presents_);
    // Held at the largest 32-bit value instead of wrapping, as the sum grows over all frames not
    // taken.
    out[2] = static_cast<uint32_t>(std::min<long long>(pixels_, UINT32_MAX));
    out[3] = static_cast<uint32_t>(image.Width());
    out[4] = static_cast<uint32_t>(image.Height());
    out[5] = static_cast<uint32_t>(areas.Count());
    presents_ = 0;
    pixels_ = 0;
    uint32_t* at = out + kHeaderWords;
    for (int i = 0; i < areas.Count(); ++i) {
        const TRect& r = areas[i];
        *at++ = r.Left;
        *at++ = r.Top;
        *at++ = r.Width();
        *at++ = r.Height();
    }
    for (int i = 0; i < areas.Count(); ++i) {
        const TRect& r = areas[i];
        const TRect black = Intersect(r, video);
        for (int y = r.Top; y < r.Bottom; ++y) {
            const Pixel* row = image.Row32(y) + r.Left;
            for (int x = 0; x < r.Width(); ++x) at[x] = CanvasPixel(row[x]);
            // Offsets count from the area's left edge: with an area from 100 to 300 and a video
            // from 150 to 250, at[50] to at[149] turn black.
            if (!black.Empty() && y >= black.Top && y < black.Bottom)
                std::fill(at + (black.Left - r.Left), at + (black.Right - r.Left), 0xFF000000u);
            at += r.Width();
        }
    }
    // The end of the last row gives the size: one area of 10 by 10 takes 6 + 4 + 100 words, 440
    // bytes. The words go out in the host's byte order, so the layout needs a little-endian
    // machine.
    return {reinterpret_cast<const uint8_t*>(out), size_t(at - out) * sizeof(uint32_t)};
}

// Reads the run's media calls from where the last call stopped and keeps each player's state from
// them. The sounds are sent at most once, after all new calls, and only if something audible
// started or stopped.
void Preview::FollowSounds() {
    const std::vector<MediaCall>& calls = run_->media.Calls();
    bool changed = false;
    for (; callsSeen_ < calls.size(); ++callsSeen_) {
        const MediaCall& call = calls[callsSeen_];
        Player& player = players_[call.Player];
        if (call.What.rfind("open ", 0) == 0) {
            const std::string name = files_->Keep(call.What.substr(5));
            // A file that Keep refuses, such as one that is no sound, leaves the url empty, and a
            // later play then does not count as playing.
            player.url = name.empty() ? "" : "/api/preview/sound/" + name;
        } else if (call.What == "play") {
            player.playing = !player.url.empty();
            // The moment of the call, not time_: after a seek to 5000, a track begun at 1200 is
            // known to be 3800 ms in.
            player.since = call.AtMs;
            changed = changed || player.playing;
        } else if (call.What == "close" || call.What.rfind("notify ", 0) == 0) {
            changed = changed || player.playing;
            player.playing = false;
        }
    }
    if (changed) SendSounds();
}

void Preview::SendState() {
    nlohmann::json state = {{"playing", playing_}, {"time", time_}};
    if (run_) {
        state["width"] = run_->screen->Width();
        state["height"] = run_->screen->Height();
        nlohmann::json errors = nlohmann::json::array();
        for (const std::string& e : run_->loop.ErrorsShown()) errors.push_back(e);
        for (const std::string& e : run_->loop.Reports()) errors.push_back(e);
        errorsSent_ = errors.size();
        state["errors"] = errors;
    } else {
        // The run's own failure comes first, then the reason the saver has no file.
        state["problem"] = !problem_.empty() ? problem_ : saver_ ? saver_->problem : "no saver yet";
    }
    sink_.SendText(nlohmann::json{{"state", state}}.dump());
}

// Sends the whole list each time, not the changes; an empty list means silence.
void Preview::SendSounds() {
    nlohmann::json playing = nlohmann::json::array();
    for (const auto& [number, player] : players_)
        if (player.playing) playing.push_back({{"player", number}, {"url", player.url}, {"since", player.since}});
    sink_.SendText(nlohmann::json{{"sounds", {{"time", time_}, {"playing", playing}}}}.dump());
}

void Preview::StartTimeline() {
    timeline_.reset();
    if (!run_) {
        // Complete and empty, so that the page does not wait for a time line that cannot come.
        sink_.SendText(nlohmann::json{{"timeline", TimelineJson(TimelineFacts{true, 0, 0, {}})}}.dump());
        return;
    }
    timeline_ = std::make_unique<Timeline>(io_, saver_->path, run_->screen->Width(), run_->screen->Height(),
                                           folder_ + "/timeline", [this](const TimelineFacts& facts) {
                                               sink_.SendText(nlohmann::json{{"timeline", TimelineJson(facts)}}.dump());
                                           });
}

}  // namespace saver::studio
