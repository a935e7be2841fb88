#include "config_terminal.h"

#include <exception>

#include "base/integer.h"
#include "config/f_config.h"
#include "config/user_overrides.h"
#include "logo/logo_table.h"
#include "framework/saver_input.h"
#include "host/config_assembly.h"
#include "ports/headless/headless_loop.h"
#include "ports/headless/memory_config_controls.h"
#include "ports/headless/memory_screen_saver_system.h"
#include "runtime/std_files.h"

namespace saver {

namespace {

using C = ConfigControl;

// The registry as the dialog's OK sees it here: the terminal offers none of the
// system's general screen-saver values (the mouse threshold among them), so their
// key is not made or written, and what the user has there stays as it was.
class SaverChoicesOnly final : public Registry {
public:
    explicit SaverChoicesOnly(Registry& registry) : registry_(registry) {}
    bool KeyExists(const std::string& path) override { return registry_.KeyExists(path); }
    bool OpenKey(const std::string& path, bool create) override {
        if (create && path == screen_savers::Key) return false;
        return registry_.OpenKey(path, create);
    }
    void CloseKey() override { registry_.CloseKey(); }
    bool ValueExists(const std::string& name) override { return registry_.ValueExists(name); }
    int ReadInteger(const std::string& name) override { return registry_.ReadInteger(name); }
    void WriteInteger(const std::string& name, int value) override { registry_.WriteInteger(name, value); }
    std::string ReadString(const std::string& name) override { return registry_.ReadString(name); }
    void WriteString(const std::string& name, const std::string& value) override { registry_.WriteString(name, value); }

private:
    Registry& registry_;
};

bool Shown(const MemoryConfigControls& controls, C control) { return controls.Showing(control); }

// The choices as the dialog shows them now.
void Print(MemoryConfigControls& controls, std::FILE* out) {
    if (Shown(controls, C::LogoNrBar) || Shown(controls, C::Speed) || Shown(controls, C::StepH)) {
        const int first = controls.Min(C::LogoNrBar);
        const int last = Shown(controls, C::LogoNrBar) ? controls.Max(C::LogoNrBar) : first;
        for (int n = first; n <= last; ++n) {
            controls.UserMove(C::LogoNrBar, n);
            std::fprintf(out, "logo=%d", n + 1);
            const struct {
                C control;
                const char* name;
            } bars[] = {{C::Speed, "speed"}, {C::StepH, "hstep"}, {C::StepV, "vstep"}};
            for (const auto& bar : bars)
                if (Shown(controls, bar.control))
                    std::fprintf(out, " %s=%d (%d to %d)", bar.name, controls.Position(bar.control),
                                 controls.Min(bar.control), controls.Max(bar.control));
            std::fputc('\n', out);
        }
    }
    if (Shown(controls, C::BgFull)) std::fprintf(out, "fullscreen=%d\n", controls.Checked(C::BgFull) ? 1 : 0);
    if (Shown(controls, C::GenChkMute)) std::fprintf(out, "mute=%d\n", controls.Checked(C::GenChkMute) ? 1 : 0);
}

// Acts on the controls as the user would; "" when done, else what is wrong.
std::string Apply(MemoryConfigControls& controls, const std::string& setting) {
    const size_t eq = setting.find('=');
    int value = 0;
    if (eq == std::string::npos || !TryStrToInt(setting.substr(eq + 1), value)) return "a setting is NAME=NUMBER";
    const std::string name = setting.substr(0, eq);
    auto bar = [&](C control) -> std::string {
        if (!Shown(controls, control)) return "this saver (or this logo) has no " + name;
        if (value < controls.Min(control) || value > controls.Max(control))
            return name + " goes from " + std::to_string(controls.Min(control)) + " to " +
                   std::to_string(controls.Max(control));
        controls.UserMove(control, value);
        return "";
    };
    auto box = [&](C control) -> std::string {
        if (!Shown(controls, control)) return "this saver has no " + name;
        if (value != 0 && value != 1) return name + " is 0 or 1";
        if (controls.Checked(control) != (value == 1)) controls.UserClick(control);
        return "";
    };
    if (name == "logo") {
        const int slots = controls.Max(C::LogoNrBar) - controls.Min(C::LogoNrBar) + 1;
        if (value < 1 || value > slots) return "logo goes from 1 to " + std::to_string(slots);
        controls.UserMove(C::LogoNrBar, controls.Min(C::LogoNrBar) + value - 1);
        return "";
    }
    if (name == "speed") return bar(C::Speed);
    if (name == "hstep") return bar(C::StepH);
    if (name == "vstep") return bar(C::StepV);
    if (name == "fullscreen") return box(C::BgFull);
    if (name == "mute") return box(C::GenChkMute);
    return "unknown setting " + name;
}

}  // namespace

int RunConfig(const std::string& saverPath, Registry& registry, const std::vector<std::string>& settings,
              std::FILE* out, std::FILE* err) {
    MemoryConfigControls controls;
    MemoryScreenSaverSystem system;
    StdFileSystem files;
    SaverChoicesOnly choices(registry);
    ConfigServices services{choices, files, system, saverPath};
    // The form's error box: the first error shown ends the run with it.
    HeadlessLoop loop;
    auto failed = [&] {
        const std::vector<std::string> errors = loop.ErrorsShown();
        if (errors.empty()) return false;
        std::fprintf(err, "saver-play: %s\n", errors.front().c_str());
        return true;
    };
    try {
        ConfigAssembly form(controls, services, loop);
        if (failed()) return 1;
        form.FormShow();
        if (failed()) return 1;
        for (const std::string& setting : settings) {
            if (const std::string problem = Apply(controls, setting); !problem.empty()) {
                std::fprintf(err, "saver-play: %s; nothing saved\n", problem.c_str());
                return 1;
            }
        }
        if (!settings.empty()) form.BtnOkClick();
        if (failed()) return 1;
        Print(controls, out);
        form.FormDestroy();
        if (failed()) return 1;
    } catch (const std::exception& error) {
        std::fprintf(err, "saver-play: %s\n", error.what());
        return 1;
    }
    return 0;
}

void SetAsideMistyped(MemoryRegistry& registry, const std::string& saverName, std::FILE* err) {
    const std::string key = UserOverridesKey(saverName);
    std::vector<std::string> numbers = {overrides::BgFullScreen, overrides::AudioMute};
    for (int n = 0; n < kMaxLogos; ++n) {
        numbers.push_back(overrides::Option8Logo(n));
        numbers.push_back(overrides::Option3Logo(n));
        numbers.push_back(overrides::Option4Logo(n));
    }
    for (const std::string& name : numbers) {
        if (!registry.StringAt(key, name)) continue;
        std::fprintf(err, "saver-play: %s in the registry is text, not a number; the saver's own value stands\n",
                     name.c_str());
        registry.RemoveValue(key, name);
    }
}

}  // namespace saver
