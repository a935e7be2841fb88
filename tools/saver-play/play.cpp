/*
 * Plays one saver from start to end: it opens the user's registry, starts SDL's display and sound,
 * runs the form and shuts SDL down. The registry comes first, so that its failure leaves nothing
 * to shut down; a missing sound output, unlike a missing display, does not stop the show.
 */
#include "play.h"

#include <cstdio>
#include <memory>

#include "ports/sdl/file_registry.h"
#include "ports/sdl/sdl_loop.h"
#include "ports/sdl/sdl_media_player.h"
#include "runtime/std_files.h"
#include "saver/f_saver.h"

namespace saver {

std::unique_ptr<FileRegistry> OpenRegistry() {
    try {
        return std::make_unique<FileRegistry>(FileRegistry::DefaultPath());
    } catch (const Exception& e) {
        std::fprintf(stderr, "saver-play: %s; it is left as it is\n", e.what());
        return nullptr;
    }
}

int PlaySaver(const std::string& path, PlayOptions options) {
    const std::unique_ptr<FileRegistry> registry = OpenRegistry();
    if (!registry) return 1;
    std::string problem;
    if (!StartSdl(options.Place, problem)) {
        std::fprintf(stderr, "saver-play: no display: %s\n", problem.c_str());
        return 1;
    }
    if (!StartSound(problem))
        std::fprintf(stderr, "saver-play: no sound output (%s); the show plays silent\n", problem.c_str());
    int status = 0;
    {
        // The block ends before SDL_Quit so that the form, the media players and the loop,
        // destroyed in that order, are gone while SDL is still running.
        StdFileSystem files;
        SdlLoop loop(options.Title);
        SdlMediaPlayers media(loop);
        SaverServices services{*registry, files, path, loop, &media};
        TSaverForm form(services);
        status = PlaySaverForm(form, loop, *registry, options);
    }
    SDL_Quit();
    return status;
}

}  // namespace saver
