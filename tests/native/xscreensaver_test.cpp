// The saver as a hack in XScreenSaver's settings file, and the entry read back as
// XScreenSaver reads that file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <vector>

#include "support/temp_dir.h"
#include "xscreensaver.h"

namespace saver {
namespace {

const char* const kCommand = "/usr/bin/saver-play '/home/u/Demo.scr' --root";
const char* const kEntry = "  \"Demo\"  /usr/bin/saver-play '/home/u/Demo.scr' --root \\n";

// One hack of the "programs" list as XScreenSaver (6.x) reads its settings file: a
// backslash before a line end joins the next line, "\n" ends a hack, any other
// backslash escapes the character after it; a hack is an optional "-" (disabled),
// an optional "visual:", an optional "name" in double quotes and the command.
struct Hack {
    bool enabled = true;
    std::string name;
    std::string command;
};

std::vector<Hack> ProgramsAsRead(const std::string& settings) {
    std::string joined;
    for (size_t i = 0; i < settings.size(); ++i) {
        if (settings[i] == '\\' && i + 1 < settings.size() && settings[i + 1] == '\n') {
            ++i;
            continue;
        }
        joined += settings[i];
    }
    std::vector<Hack> hacks;
    std::istringstream lines(joined);
    for (std::string line; std::getline(lines, line);) {
        std::string value;
        for (size_t i = 0; i < line.size(); ++i) {
            if (line[i] != '\\' || i + 1 == line.size()) {
                value += line[i];
                continue;
            }
            const char next = line[++i];
            value += next == 'n' ? '\n' : next == 't' ? '\t' : next == 'r' ? '\r' : next;
        }
        if (value.rfind("programs:", 0) != 0) continue;
        std::istringstream entries(value.substr(9));
        for (std::string entry; std::getline(entries, entry);) {
            size_t at = entry.find_first_not_of(" \t");
            if (at == std::string::npos) continue;
            Hack hack;
            if (entry[at] == '-') {
                hack.enabled = false;
                at = entry.find_first_not_of(" \t", at + 1);
            }
            size_t word = at;
            while (word < entry.size() && entry[word] != ':' && entry[word] != '"' && !std::isspace(entry[word]))
                ++word;
            if (word < entry.size() && entry[word] == ':') at = entry.find_first_not_of(" \t", word + 1);
            if (at < entry.size() && entry[at] == '"') {
                const size_t end = entry.find('"', at + 1);
                hack.name = entry.substr(at + 1, end - at - 1);
                at = entry.find_first_not_of(" \t", end + 1);
            }
            hack.command = at < entry.size() ? entry.substr(at) : "";
            while (!hack.command.empty() && std::isspace(static_cast<unsigned char>(hack.command.back())))
                hack.command.pop_back();
            hacks.push_back(hack);
        }
    }
    return hacks;
}

// XScreenSaver's test of an installed hack: the command up to its first space is a
// file (a path) or a file on $PATH; its settings program greys out the others, and
// it never runs them.
bool Installed(const std::string& command) {
    const std::string program = command.substr(0, command.find(' '));
    struct stat st;
    return program.find('/') != std::string::npos && stat(program.c_str(), &st) == 0;
}

TEST(XScreenSaverSettings, TheHackGoesFirstIntoTheProgramsListAndComesOutAgain) {
    struct Case {
        const char* name;
        std::string before;
        std::string after;
        std::string removed;  // the text after the hack's removal: before, unless it had an old entry
    };
    const std::string entry = kEntry;
    const std::string two =
        "mode:\t\trandom\nprograms:\t\t\\\n  maze -root\t\\n\\\n- GL: gears -root\t\\n\n\n"
        "pointerPollTime: 0:00:05\n";
    const Case cases[] = {
        {"no settings file yet", "", "programs:\t\\\n" + entry + "\n", "programs:\n"},
        {"settings without a list", "timeout:\t0:10:00\n", "timeout:\t0:10:00\nprograms:\t\\\n" + entry + "\n",
         "timeout:\t0:10:00\nprograms:\n"},
        {"a list of two", two,
         "mode:\t\trandom\nprograms:\t\t\\\n" + entry +
             "\\\n  maze -root\t\\n\\\n- GL: gears -root\t\\n\n\n"
             "pointerPollTime: 0:00:05\n",
         two},
        {"an empty list", "programs:\nmode: one\n", "programs:\t\\\n" + entry + "\nmode: one\n",
         "programs:\nmode: one\n"},
        {"installed before, last in the list",
         "programs:\t\\\n  maze -root \\n\\\n  \"Demo\"  old-command -root \\n\nmode: one\n",
         "programs:\t\\\n" + entry + "\\\n  maze -root \\n\nmode: one\n",
         "programs:\t\\\n  maze -root \\n\nmode: one\n"},
        {"installed before and disabled, alone", "programs:\t\\\n-  \"Demo\"  old-command -root \\n\n",
         "programs:\t\\\n" + entry + "\n", "programs:\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WithHack(c.before, "Demo", kCommand), c.after) << c.name;
        // Installing again changes nothing more.
        EXPECT_EQ(WithHack(c.after, "Demo", kCommand), c.after) << c.name;
        bool found = false;
        EXPECT_EQ(WithoutHack(c.after, "Demo", found), c.removed) << c.name;
        EXPECT_TRUE(found) << c.name;
        EXPECT_EQ(WithoutHack(c.removed, "Demo", found), c.removed) << c.name;
        EXPECT_FALSE(found) << c.name;
    }
}

TEST(XScreenSaverSettings, AnotherNameIsNotTakenOut) {
    const std::string text = WithHack("", "Holiday", kCommand);
    bool found = true;
    EXPECT_EQ(WithoutHack(text, "Hol", found), text);
    EXPECT_FALSE(found);
    EXPECT_EQ(WithoutHack(text, "Holiday", found), "programs:\n");
    EXPECT_TRUE(found);
}

TEST(XScreenSaverSettings, TheEntryReadsBackAsAnInstalledHackThatTheShellRuns) {
    test::TempDir dir;
    const std::string player = dir.File("saver-play");
    std::ofstream(player) << "#!/bin/sh\n";
    const struct {
        const char* what;
        std::string saver;
    } cases[] = {
        {"a plain path", "/home/u/Demo.scr"},
        {"spaces and a quote", "/home/u/My Savers/Tom's Demo.scr"},
        {"a backslash, which the settings file escapes", "/home/u/back\\slash.scr"},
    };
    for (const auto& c : cases) {
        std::string problem;
        const std::string command = HackCommand(player, c.saver, problem);
        ASSERT_FALSE(command.empty()) << c.what << ": " << problem;
        const std::string settings = WithHack("mode: one\n", "Demo", command);
        const std::vector<Hack> hacks = ProgramsAsRead(settings);
        ASSERT_EQ(hacks.size(), 1u) << c.what;
        EXPECT_TRUE(hacks[0].enabled) << c.what;
        EXPECT_EQ(hacks[0].name, "Demo") << c.what;
        EXPECT_EQ(hacks[0].command, command) << c.what;
        EXPECT_TRUE(Installed(hacks[0].command)) << c.what << ": " << settings;
        EXPECT_EQ(hacks[0].command, player + " " + ShellQuoted(c.saver) + " --root") << c.what;
    }
    // The form that XScreenSaver greys out, for the reader's sake: a quoted program.
    EXPECT_FALSE(Installed(ProgramsAsRead(WithHack("", "Demo", ShellQuoted(player) + " x --root"))[0].command));
}

TEST(XScreenSaverSettings, APlayerPathThatCannotStandBareIsRefused) {
    const struct {
        std::string player;
        std::string saver;
        bool refused;
    } cases[] = {
        {"/usr/bin/saver-play", "/a/Demo.scr", false},
        {"/opt/saver_play-1.0/bin/saver-play", "/a/b c.scr", false},
        {"/home/u/my tools/saver-play", "/a/Demo.scr", true},
        {"/home/u/it's/saver-play", "/a/Demo.scr", true},
        {"/home/u/$HOME/saver-play", "/a/Demo.scr", true},
        {"/usr/bin/saver-play", "/a/two\nlines.scr", true},
        {"", "/a/Demo.scr", true},
    };
    for (const auto& c : cases) {
        std::string problem;
        const std::string command = HackCommand(c.player, c.saver, problem);
        EXPECT_EQ(command.empty(), c.refused) << c.player << " " << c.saver;
        EXPECT_EQ(problem.empty(), !c.refused) << c.player << " " << c.saver;
    }
}

TEST(XScreenSaverSettings, PathsAreQuotedForTheShell) {
    EXPECT_EQ(ShellQuoted("/a b/Demo.scr"), "'/a b/Demo.scr'");
    EXPECT_EQ(ShellQuoted("it's"), "'it'\\''s'");
    EXPECT_EQ(EscapedForSettings("a\\b \\n"), "a\\\\b \\\\n");
}

TEST(XScreenSaverSettings, TheFileIsReplacedWholeAndAMissingOneIsEmpty) {
    test::TempDir dir;
    const std::string path = dir.File(".xscreensaver");
    std::string text = "x";
    std::string problem;
    EXPECT_TRUE(ReadSettingsFile(path, text, problem));
    EXPECT_EQ(text, "");
    EXPECT_TRUE(WriteSettingsFile(path, "mode: one\n", problem)) << problem;
    EXPECT_TRUE(ReadSettingsFile(path, text, problem));
    EXPECT_EQ(text, "mode: one\n");
    EXPECT_EQ(test::TempDir::List(dir.Path()), ".xscreensaver\n") << "no temporary file is left";
    EXPECT_FALSE(WriteSettingsFile(dir.File("no-folder/.xscreensaver"), "x", problem));
    EXPECT_NE(problem.find("cannot write"), std::string::npos) << problem;
}

}  // namespace
}  // namespace saver
