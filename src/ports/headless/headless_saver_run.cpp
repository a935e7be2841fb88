#include "ports/headless/headless_saver_run.h"

#include <cstdint>
#include <stdexcept>

#include "config/user_overrides.h"

namespace saver {

void HeadlessSaverRun::SetOverrides(const std::string& saverName,
                                    const std::vector<std::pair<std::string, int>>& values) {
    const std::string key = UserOverridesKey(saverName);
    registry.AddKey(key);
    for (const auto& [name, value] : values) registry.SetInteger(key, name, static_cast<uint32_t>(value));
}

void HeadlessSaverRun::Make(const std::string& saverPath, int width, int height, int colorCount) {
    screen = std::make_unique<BitmapScreen>(width, height, colorCount);
    form = std::make_unique<TSaverForm>(SaverServices{registry, *fileSystem, saverPath, loop, &media});
}

void HeadlessSaverRun::ShowForm() {
    RunHandled(loop, [&] { form->FormShow(*screen); });
}

void HeadlessSaverRun::Frame() {
    FrameLoop* frames = form ? form->Frames() : nullptr;
    if (!frames) throw std::logic_error("no saver run in progress");
    frames->FrameTimerTimer();
}

void HeadlessSaverRun::WakeFrameLoop() {
    FrameLoop* frames = form ? form->Frames() : nullptr;
    if (!frames) throw std::logic_error("no saver run in progress");
    frames->WakeFrameLoop();
}

void HeadlessSaverRun::Close() {
    if (!form) return;
    if (!loop.Ended()) RunHandled(loop, [&] { form->FormDestroy(); });
    form.reset();
}

}  // namespace saver
