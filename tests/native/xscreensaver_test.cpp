// The saver as a hack in XScreenSaver's settings file.
#include <gtest/gtest.h>

#include "xscreensaver.h"

namespace saver {
namespace {

const char* const kCommand = "'/usr/bin/saver-play' '/home/u/Demo.scr' -root";
const char* const kEntry = "  \"Demo\"  '/usr/bin/saver-play' '/home/u/Demo.scr' -root \\n";

TEST(XScreenSaverSettings, TheHackGoesFirstIntoTheProgramsList) {
    struct Case {
        const char* name;
        std::string before;
        std::string after;
    };
    const std::string entry = kEntry;
    const Case cases[] = {
        {"no settings file yet", "", "programs:\t\\\n" + entry + "\n"},
        {"settings without a list", "timeout:\t0:10:00\n", "timeout:\t0:10:00\nprograms:\t\\\n" + entry + "\n"},
        {"a list of two",
         "mode:\t\trandom\nprograms:\t\t\\\n  maze -root\t\\n\\\n- GL: gears -root\t\\n\n\npointerPollTime: 0:00:05\n",
         "mode:\t\trandom\nprograms:\t\t\\\n" + entry + "\\\n  maze -root\t\\n\\\n- GL: gears -root\t\\n\n\n"
         "pointerPollTime: 0:00:05\n"},
        {"an empty list", "programs:\nmode: one\n", "programs:\t\\\n" + entry + "\nmode: one\n"},
        {"installed before, last in the list",
         "programs:\t\\\n  maze -root \\n\\\n  \"Demo\"  old-command -root \\n\nmode: one\n",
         "programs:\t\\\n" + entry + "\\\n  maze -root \\n\nmode: one\n"},
        {"installed before and disabled, alone",
         "programs:\t\\\n-  \"Demo\"  old-command -root \\n\n",
         "programs:\t\\\n" + entry + "\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WithHack(c.before, "Demo", kCommand), c.after) << c.name;
        // Installing again changes nothing more.
        EXPECT_EQ(WithHack(c.after, "Demo", kCommand), c.after) << c.name;
    }
}

TEST(XScreenSaverSettings, PathsAreQuotedForTheShell) {
    EXPECT_EQ(ShellQuoted("/a b/Demo.scr"), "'/a b/Demo.scr'");
    EXPECT_EQ(ShellQuoted("it's"), "'it'\\''s'");
}

}  // namespace
}  // namespace saver
