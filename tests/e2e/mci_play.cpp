// Plays one file through the media player and waits for the end of the play.
// Prints the outcome; exit code 0 when the file played to its end.
#include <windows.h>

#include <cstdio>

#include "ports/win32/mci_player.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: mci_play FILE\n");
        return 2;
    }
    using namespace saver;
    MciPlayerFactory players([](const std::exception& e) { std::fprintf(stderr, "%s\n", e.what()); });
    MediaPlayerPtr player = players.CreatePlayer();
    bool ended = false;
    MediaNotify outcome = MediaNotify::Failure;
    player->SetOnNotify([&](TMediaPlayer&, MediaNotify n) {
        ended = true;
        outcome = n;
    });
    player->SetFileName(argv[1]);
    try {
        player->Open();
        player->Play();
    } catch (const EMCIDeviceError& e) {
        std::printf("error: %s\n", e.what());
        return 1;
    }
    MSG m;
    while (!ended && GetMessageA(&m, nullptr, 0, 0) > 0) DispatchMessageA(&m);
    static const char* const names[] = {"successful", "superseded", "aborted", "failure"};
    std::printf("%s\n", names[static_cast<int>(outcome)]);
    return outcome == MediaNotify::Successful ? 0 : 1;
}
