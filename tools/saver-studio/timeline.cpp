/*
 * Plays a saver headlessly, jumping from one due moment to the next, and reads each picture's
 * times off the slide show's slot and timers. FollowShow does this and passes the growing facts to
 * a callback. Timeline runs it on its own thread, where the callback posts a copy of the facts to
 * the io context. A stop flag ends the loop, and an alive flag shared with the posted calls
 * silences those still queued.
 */
#include "timeline.h"

#include <boost/asio/post.hpp>

#include "ports/headless/headless_saver_run.h"
#include "preview_files.h"

namespace saver::studio {

namespace {

constexpr Millis kLongestShow = Millis(24) * 3600 * 1000;

}  // namespace

nlohmann::json TimelineJson(const TimelineFacts& facts) {
    nlohmann::json pictures = nlohmann::json::array();
    // A hold below zero becomes null, so while complete is false a null on the last picture means
    // only that its hold is not known yet.
    for (const TimelinePicture& p : facts.pictures)
        pictures.push_back({{"picture", p.picture},
                            {"start", p.start},
                            {"transition", p.transition},
                            {"hold", p.hold < 0 ? nlohmann::json() : nlohmann::json(p.hold)}});
    return {{"complete", facts.complete}, {"startup", facts.startup}, {"end", facts.end}, {"pictures", pictures}};
}

TimelineFacts FollowShow(const std::string& saverPath, int width, int height, FileSystem& files,
                         const std::atomic<bool>& stop, const std::function<void(const TimelineFacts&)>& progress) {
    TimelineFacts facts;
    HeadlessSaverRun run;
    run.fileSystem = &files;
    run.Show(saverPath, width, height);
    HeadlessLoop& loop = run.loop;
    // A picture starts when the show moves on to the next slot, its transition ends when
    // the step timer stops; a show of one picture never moves on, and holds it for the
    // display timer's interval before it comes in again.
    int32_t slot = -1;
    bool stepping = false;
    Millis now = 0;
    for (;;) {
        const SaverRunView view = run.View();
        if (view.Running()) {
            const SlideShow& slides = view.Slides();
            const int32_t count = slides.BgImgCount();
            const bool moved = count > 1 ? slides.CurrentSlot() != slot : count == 1 && slot < 0;
            if (count > 0 && moved) {
                // The current slot is already the next one, so the picture coming in is the one
                // before it, wrapping round: of 3 pictures, slot 1 gives 0 and slot 0 gives (0 +
                // 2) % 3 = 2.
                const int shown = count == 1 ? 0 : (slides.CurrentSlot() + count - 1) % count;
                if (!facts.pictures.empty()) {
                    TimelinePicture& last = facts.pictures.back();
                    // A picture that started at 500 with a transition of 1200 and is followed at
                    // 6700 was held for 5000.
                    last.hold = now - last.start - last.transition;
                }
                if (facts.pictures.empty()) facts.startup = now;
                // Picture 0 coming round again closes the first round: its start becomes the end,
                // and it is not listed twice.
                if (shown == 0 && !facts.pictures.empty()) {
                    facts.complete = true;
                    facts.end = now;
                    progress(facts);
                    return facts;
                }
                facts.pictures.push_back({shown, now, 0, -1});
                stepping = true;
            }
            slot = slides.CurrentSlot();
            if (stepping && !slides.BgStepTimer().Enabled() && !facts.pictures.empty()) {
                stepping = false;
                TimelinePicture& last = facts.pictures.back();
                last.transition = now - last.start;
                facts.end = now;
                // A display timer of no interval never ends the hold.
                const uint32_t interval = slides.BgDisplayTimer().Interval();
                if (count == 1 || interval == 0) {
                    last.hold = interval == 0 ? -1 : Millis(interval);
                    facts.complete = true;
                    if (last.hold >= 0) facts.end = now + last.hold;
                    progress(facts);
                    return facts;
                }
                progress(facts);
            }
        }
        const Millis due = loop.NextDue();
        // The limit is on show time, not on time spent playing. The stop flag is looked at once
        // per step, so a stop waits for the current advance to finish.
        if (due == kNever || due > kLongestShow || stop) break;
        if (!loop.AdvanceTo(due)) break;
        now = due;
    }
    // Nothing more comes (a picture held for ever, a show without pictures) or the run ended.
    facts.complete = !stop;
    progress(facts);
    return facts;
}

Timeline::Timeline(boost::asio::io_context& io, std::string saverPath, int width, int height, std::string folder,
                   Report report)
    : alive_(std::make_shared<bool>(true)) {
    // The posted calls own copies of alive, report and facts, so they may still run after the
    // Timeline is gone. io is held by reference and must outlive the thread.
    thread_ = std::thread([this, &io, saverPath = std::move(saverPath), width, height, folder = std::move(folder),
                           report = std::move(report), alive = alive_] {
        PreviewFiles files(folder, "");
        auto post = [&](const TimelineFacts& facts) {
            boost::asio::post(io, [alive, report, facts] {
                if (*alive) report(facts);
            });
        };
        try {
            FollowShow(saverPath, width, height, files, stop_, post);
        } catch (const std::exception&) {
            // The preview's own run says what is wrong with the saver.
            TimelineFacts none;
            none.complete = true;
            post(none);
        }
    });
}

// Destroy this on the thread that runs io: the alive flag is a plain bool that the posted calls
// read there. The join must come before the members go, because the thread reads stop_ through
// this.
Timeline::~Timeline() {
    *alive_ = false;
    stop_ = true;
    thread_.join();
}

}  // namespace saver::studio
