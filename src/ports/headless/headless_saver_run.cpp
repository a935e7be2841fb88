/*
 * Sets up and drives one saver run: Make builds the screen and then the assembly, which works on
 * this object's registry, loop and media players, and ShowForm, Frame and Close act on the form it
 * holds.
 */
#include "ports/headless/headless_saver_run.h"

#include <cstdint>
#include <stdexcept>

#include "config/user_overrides.h"

namespace saver {

void HeadlessSaverRun::SetOverrides(const std::string& saverName,
                                    const std::vector<std::pair<std::string, int>>& values) {
    const std::string key = UserOverridesKey(saverName);
    // Done apart from the values, so the key exists even when the list is empty.
    registry.AddKey(key);
    for (const auto& [name, value] : values) registry.SetInteger(key, name, static_cast<uint32_t>(value));
}

void HeadlessSaverRun::Make(const std::string& saverPath, int width, int height, int colorCount) {
    screen = std::make_unique<BitmapScreen>(width, height, colorCount);
    assembly = std::make_unique<SaverAssembly>(SaverServices{registry, *fileSystem, saverPath, loop, &media});
    // Borrowed from the assembly, so Close clears it before the assembly goes.
    form = &assembly->Form();
}

void HeadlessSaverRun::ShowForm() { assembly->FormShow(*screen); }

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
    // Makes a second Close harmless, such as the destructor's after an explicit one.
    if (!assembly) return;
    // After an unhandled error the program is gone, and no handler runs.
    if (!loop.Ended()) assembly->FormDestroy();
    form = nullptr;
    assembly.reset();
}

}  // namespace saver
