#include "config_terminal.h"

#include <exception>

#include "base/integer.h"
#include "config/f_config.h"
#include "ports/headless/memory_config_controls.h"
#include "ports/headless/memory_screen_saver_system.h"
#include "runtime/std_files.h"

namespace saver {

namespace {

using C = TConfigControl;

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
    ConfigServices services{registry, files, system, saverPath};
    try {
        TConfigForm form(controls, services);
        form.FormShow();
        for (const std::string& setting : settings) {
            if (const std::string problem = Apply(controls, setting); !problem.empty()) {
                std::fprintf(err, "saver-play: %s; nothing saved\n", problem.c_str());
                form.FormDestroy();
                return 1;
            }
        }
        if (!settings.empty()) form.BtnOkClick();
        Print(controls, out);
        form.FormDestroy();
    } catch (const std::exception& error) {
        std::fprintf(err, "saver-play: %s\n", error.what());
        return 1;
    }
    return 0;
}

}  // namespace saver
