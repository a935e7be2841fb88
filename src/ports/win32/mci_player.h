#pragma once
// Media players over the system's media control interface (mciSendString). Each
// player has a hidden message-only window on the thread that made it, which receives
// the device's notifications, so the ends of plays are reported on that thread.
#include <exception>
#include <functional>

#include "platform/event_loop.h"
#include "platform/media_player.h"

namespace saver {

class MciPlayerFactory : public MediaPlayerFactory {
public:
    // Errors raised by a notification handler cannot leave through the system's
    // window procedure; they are handed to onError instead.
    using ErrorHandler = std::function<void(const std::exception& error)>;

    explicit MciPlayerFactory(ErrorHandler onError);
    // As every event's, a handler's error goes to the loop's error box.
    explicit MciPlayerFactory(EventLoop& loop);

    // Call on the main thread: players report there.
    MediaPlayerPtr CreatePlayer() override;

private:
    ErrorHandler onError_;
};

}  // namespace saver
