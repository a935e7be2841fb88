/*
 * Asks SDL for an audio device with a buffer sized from the sample rate, and turns failure into an
 * exception.
 */
#include "ports/sdl/sdl_sound_output.h"

#include <string>

#include "platform/media_player.h"

namespace saver {

SDL_AudioDeviceID OpenSoundOutput(SDL_AudioSpec want, int allowedChanges, SDL_AudioSpec& got) {
    if (!SDL_WasInit(SDL_INIT_AUDIO)) throw EMCIDeviceError("There is no sound output");
    // At 44100 Hz, 2048 * 20 is 40960, still short, so 4096 is asked for.
    want.samples = 256;
    while (want.samples < 4096 && want.samples * 20 < want.freq) want.samples *= 2;
    got = SDL_AudioSpec{};
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &got, allowedChanges);
    if (device == 0) throw EMCIDeviceError(std::string("The sound output cannot be opened: ") + SDL_GetError());
    return device;
}

}  // namespace saver
