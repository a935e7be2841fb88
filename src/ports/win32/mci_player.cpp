#include "ports/win32/mci_player.h"

#include <windows.h>
#include <mmsystem.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>

#include "base/unicode.h"
#include "ports/win32/window_class.h"
#include "ports/win32/window_procedure.h"

namespace saver {

namespace {

constexpr const char* kWindowClass = "SaverMciNotify";
// Our own reports of superseded and aborted plays; the device's are not reliable.
constexpr UINT kReport = WM_APP + 1;
constexpr UINT_PTR kWatchdog = 1;
// A device that never reports the end of a play (a sequencer without a synthesizer)
// is taken to have failed this long after the play should have ended.
constexpr DWORD kWatchdogSlackMs = 2000;

class MciPlayer : public TMediaPlayer {
public:
    MciPlayer(MciPlayerFactory::ErrorHandler onError, unsigned number)
        : onError_(std::move(onError)), alias_("saver_media" + std::to_string(number)) {
        RegisterNotifyClass();
        window_ =
            CreateWindowExA(0, kWindowClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleA(nullptr), this);
        if (!window_) throw Exception("Cannot create the media notification window");
    }

    ~MciPlayer() override {
        Close();
        // Messages still queued for the window die with it.
        SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }

    void Open() override {
        Close();
        const std::string device = MediaDeviceTypeOf(FileName());
        Check(Send("open \"" + FileName() + "\" type " + device + " alias " + alias_ + " wait"));
        open_ = true;
        atEnd_ = false;
        video_ = device == "avivideo" || device == "mpegvideo";
        try {
            Check(Send("set " + alias_ + " time format milliseconds"));
            ApplyDisplay();
            ApplyRect();
        } catch (...) {
            Close();
            throw;
        }
    }

    void SetDisplay(MediaWindow window) override {
        display_ = window;
        ApplyDisplay();
    }

    void SetDisplayRect(const MediaRect& rect) override {
        rect_ = rect;
        haveRect_ = true;
        ApplyRect();
    }

    void Play() override {
        if (!open_) throw EMCIDeviceError(msg::MciNotOpen);
        if (playing_) {
            // A play on top of a running one is not always answered: stop it first.
            Send("stop " + alias_ + " wait");
            EndPlay(MediaNotify::Superseded);
        }
        // Whatever the device still has queued belongs to commands before this one.
        // A filtered peek still takes a pending WM_QUIT: that one goes back, or the
        // loop would never end.
        MSG stale;
        while (PeekMessageA(&stale, window_, MM_MCINOTIFY, MM_MCINOTIFY, PM_REMOVE)) {
            if (stale.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(stale.wParam));
                break;
            }
        }
        // A play from the end would play nothing, and may report nothing: rewind
        // first. A video that played to its end stands at its last frame, short of
        // its length.
        long length = Status("length");
        long position = Status("position");
        if (atEnd_ || (length >= 0 && position >= length)) {
            Check(Send("seek " + alias_ + " to start"));
            position = 0;
        }
        Check(Send("play " + alias_ + " notify"));
        playing_ = true;
        atEnd_ = false;
        if (length >= 0) {
            const DWORD left = static_cast<DWORD>(length - (position < length ? position : length));
            SetTimer(window_, kWatchdog, left + left / 8 + kWatchdogSlackMs, nullptr);
        }
    }

    void Close() override {
        if (!open_) return;
        // Under Wine a playing wave device stops only once the block it is playing
        // has played, up to 0.4 s later; a paused one stops at once.
        if (playing_) Send("pause " + alias_);
        Send("close " + alias_);
        open_ = false;
        if (playing_) EndPlay(MediaNotify::Aborted);
    }

    bool IsOpen() const override { return open_; }

    // For ObjectWindowProcedure.
    HWND Handle() const { return window_; }
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
        switch (message) {
        case MM_MCINOTIFY:
            // Only the end of the play now running counts; the device's own
            // superseded and aborted reports are replaced by ours.
            if (playing_ && (wParam == MCI_NOTIFY_SUCCESSFUL || wParam == MCI_NOTIFY_FAILURE)) {
                StopWatchdog();
                playing_ = false;
                atEnd_ = wParam == MCI_NOTIFY_SUCCESSFUL;
                Report(wParam == MCI_NOTIFY_SUCCESSFUL ? MediaNotify::Successful : MediaNotify::Failure);
            }
            return 0;
        case WM_TIMER:
            if (wParam == kWatchdog) {
                StopWatchdog();
                if (playing_) {
                    playing_ = false;
                    Send("stop " + alias_);
                    Report(MediaNotify::Failure);
                }
            }
            return 0;
        case kReport:
            Report(static_cast<MediaNotify>(wParam));
            return 0;
        }
        return DefWindowProcA(window_, message, wParam, lParam);
    }

private:
    static void RegisterNotifyClass() { RegisterWindowClass({kWindowClass, &ObjectWindowProcedure<MciPlayer>}); }

    MCIERROR Send(const std::string& command, std::string* reply = nullptr) {
        // Wide, for the file name in "open": any path, whatever the code page.
        wchar_t buffer[128] = L"";
        const MCIERROR error = mciSendStringW(WideOf(command).c_str(), buffer, 128, window_);
        if (reply) *reply = Utf8OfWide(buffer);
        return error;
    }

    static void Check(MCIERROR error) {
        if (error == 0) return;
        char text[MAXERRORLENGTH] = "";
        if (!mciGetErrorStringA(error, text, sizeof text))
            throw EMCIDeviceError("MCI error " + std::to_string(static_cast<unsigned long>(error)));
        throw EMCIDeviceError(text);
    }

    // A number of milliseconds from "status <alias> <item>", or -1 when the device
    // cannot tell.
    long Status(const char* item) {
        std::string reply;
        if (Send("status " + alias_ + " " + item, &reply) != 0 || reply.empty()) return -1;
        char* end = nullptr;
        const long value = std::strtol(reply.c_str(), &end, 10);
        return end && *end == '\0' && value >= 0 ? value : -1;
    }

    void ApplyDisplay() {
        if (!open_ || !video_ || !display_) return;
        Check(Send("window " + alias_ + " handle " +
                   std::to_string(static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(display_)))));
    }

    void ApplyRect() {
        if (!open_ || !video_ || !haveRect_) return;
        Check(Send("put " + alias_ + " destination at " + std::to_string(rect_.Left) + " " + std::to_string(rect_.Top) +
                   " " + std::to_string(rect_.Width) + " " + std::to_string(rect_.Height)));
    }

    // Cuts the running play short and reports outcome through the window, like an end.
    void EndPlay(MediaNotify outcome) {
        StopWatchdog();
        playing_ = false;
        PostMessageA(window_, kReport, static_cast<WPARAM>(outcome), 0);
    }

    void StopWatchdog() { KillTimer(window_, kWatchdog); }

    void Report(MediaNotify outcome) {
        // Notify may free this player, also when the handler raises an error: nothing
        // of it is touched after.
        const MciPlayerFactory::ErrorHandler onError = onError_;
        try {
            Notify(outcome);
        } catch (const std::exception& error) {
            if (onError) onError(error);
        }
    }

    const MciPlayerFactory::ErrorHandler onError_;
    const std::string alias_;
    HWND window_ = nullptr;
    MediaWindow display_ = nullptr;
    MediaRect rect_;
    bool haveRect_ = false;
    bool open_ = false;
    bool video_ = false;
    bool playing_ = false;
    bool atEnd_ = false;
};

// The MCI drivers stay loaded for the life of the process. The system unloads a
// driver when its last device closes, and Wine's wave driver may still be finishing
// its playback thread then: the thread returns into unloaded code and the process
// dies. Taken from the system folder only, never along the search path.
void PinMciDrivers() {
    static const bool pinned = [] {
        char folder[MAX_PATH + 1] = {};
        const UINT n = GetSystemDirectoryA(folder, sizeof folder);
        if (n == 0 || n >= sizeof folder) return false;
        for (const char* driver : {"mciwave.dll", "mciseq.dll", "mciavi32.dll"})
            LoadLibraryA((std::string(folder) + "\\" + driver).c_str());
        return true;
    }();
    (void)pinned;
}

}  // namespace

MciPlayerFactory::MciPlayerFactory(ErrorHandler onError) : onError_(std::move(onError)) { PinMciDrivers(); }

MciPlayerFactory::MciPlayerFactory(EventLoop& loop)
    : onError_([&loop](const std::exception& error) { loop.ShowError(error.what()); }) {
    PinMciDrivers();
}

MediaPlayerPtr MciPlayerFactory::CreatePlayer() {
    static unsigned made = 0;
    return MediaPlayerPtr(new MciPlayer(onError_, ++made));
}

}  // namespace saver
