#pragma once
// The sound output of the native player: a device of SDL's audio for every sound
// that plays, fed by a callback on SDL's audio thread.
#include <SDL.h>

namespace saver {

// Opens a paused device for want's rate, format and channels (changes allowed as
// SDL_OpenAudioDevice takes them), with buffers of about 50 ms: enough for a busy
// machine not to starve the output, and short enough that the end of a sound is
// told soon after its last samples. got is what the device takes. Raises
// EMCIDeviceError when there is no sound output or it cannot be opened.
SDL_AudioDeviceID OpenSoundOutput(SDL_AudioSpec want, int allowedChanges, SDL_AudioSpec& got);

}  // namespace saver
