/*
 * Pins down how a saver's command line becomes a run mode, a parent window and finally a form.
 * ParseRunMode reads the whole line leniently and asks a callback whether a number names a window,
 * so these tests need no real windows. CommandLineArgument and IsSaverSwitch form a separate,
 * stricter path that takes one argument and accepts a single spelling. ChooseForm then maps a mode
 * to an index in a list of form roles. The tests are mostly tables, in which the neighbouring rows
 * mark where a rule stops.
 */
#include "framework/run_modes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace saver {
namespace {

// Gives failures a readable mode instead of a number. The switch has no default, so a compiler can
// warn when a new mode is left out; the return after it serves values outside the enumeration.
const char* ModeName(RunMode m) {
    switch (m) {
    case RunMode::None:
        return "none";
    case RunMode::Saver:
        return "saver";
    case RunMode::Preview:
        return "preview";
    case RunMode::Config:
        return "config";
    case RunMode::PasswordChange:
        return "password";
    }
    return "?";
}

// Windows 1234 (0x4D2, octal 02322) and 7 exist.
bool TestWindows(uint32_t w) { return w == 1234 || w == 7; }

// One command line and the three fields expected of its result. A window of 0 means that none was
// named, and foreground is true only in rows where window is 0.
struct ParseCase {
    const char* commandLine;
    RunMode mode;
    uint32_t window;
    bool foreground;
};

// Numbers follow C's prefixes and end at the first character that does not fit: "1234abc" gives
// 1234 and "7 99" gives 7. The long decimal is 0xFFFFFFFF000004D2, whose low 32 bits are 0x4D2, or
// 1234. A number that names no window leaves preview without a mode, while password change falls
// back to the foreground window. One dash before the slash is accepted, but a doubled slash or
// dash is not.
TEST(ParseRunMode, Table) {
    const ParseCase cases[] = {
        // No argument: configuration without a parent.
        {"saver.scr", RunMode::Config, 0, false},
        {"saver.scr   ", RunMode::Config, 0, false},
        {"\"C:\\My Savers\\Aqua.scr\"", RunMode::Config, 0, false},
        // Saver, whatever the spelling; the exact test is elsewhere.
        {"saver.scr /s", RunMode::Saver, 0, false},
        {"saver.scr /S", RunMode::Saver, 0, false},
        {"saver.scr -s", RunMode::Saver, 0, false},
        {"saver.scr s", RunMode::Saver, 0, false},
        {"saver.scr -/s", RunMode::Saver, 0, false},
        {"saver.scr /sx", RunMode::Saver, 0, false},
        {"\"C:\\My Savers\\Aqua.scr\" /s", RunMode::Saver, 0, false},
        {"\"C:\\My Savers\\Aqua.scr\"/s", RunMode::Saver, 0, false},
        {"saver.scr \t /s", RunMode::Saver, 0, false},
        // Preview with a C-style number that names a window.
        {"saver.scr /p 1234", RunMode::Preview, 1234, false},
        {"saver.scr /P 1234", RunMode::Preview, 1234, false},
        {"saver.scr /l 1234", RunMode::Preview, 1234, false},
        {"saver.scr -L 1234", RunMode::Preview, 1234, false},
        {"saver.scr /p:1234", RunMode::Preview, 1234, false},
        {"saver.scr /p : 1234", RunMode::Preview, 1234, false},
        {"saver.scr /p1234", RunMode::Preview, 1234, false},
        {"saver.scr /p 0x4D2", RunMode::Preview, 1234, false},
        {"saver.scr /p 0X4d2", RunMode::Preview, 1234, false},
        {"saver.scr /p 02322", RunMode::Preview, 1234, false},
        {"saver.scr /p 1234abc", RunMode::Preview, 1234, false},
        {"saver.scr /p 7 99", RunMode::Preview, 7, false},
        {"saver.scr /p 0000007", RunMode::Preview, 7, false},
        // The low 32 bits of a sign-extended handle.
        {"saver.scr /p 18446744069414585554", RunMode::Preview, 1234, false},
        // No number, or one that names no window: no mode.
        {"saver.scr /p", RunMode::None, 0, false},
        {"saver.scr /p   ", RunMode::None, 0, false},
        {"saver.scr /p 1235", RunMode::None, 0, false},
        {"saver.scr /p 0", RunMode::None, 0, false},
        {"saver.scr /p x1234", RunMode::None, 0, false},
        {"saver.scr /p -1234", RunMode::None, 0, false},
        {"saver.scr /p 01234", RunMode::None, 0, false},  // octal 668
        {"saver.scr /p 0x", RunMode::None, 0, false},     // reads as 0
        {"saver.scr /p 09", RunMode::None, 0, false},     // reads as 0
        // Configuration over the foreground window; anything after the letter ignored.
        {"saver.scr /c", RunMode::Config, 0, true},
        {"saver.scr /C", RunMode::Config, 0, true},
        {"saver.scr /c:1234", RunMode::Config, 0, true},
        {"saver.scr -c 7", RunMode::Config, 0, true},
        // Password change over the window named, else the foreground window.
        {"saver.scr /a", RunMode::PasswordChange, 0, true},
        {"saver.scr /A 1234", RunMode::PasswordChange, 1234, false},
        {"saver.scr /a:7", RunMode::PasswordChange, 7, false},
        {"saver.scr /a 1235", RunMode::PasswordChange, 0, true},
        // Anything else.
        {"saver.scr /x", RunMode::None, 0, false},
        {"saver.scr /", RunMode::None, 0, false},
        {"saver.scr -", RunMode::None, 0, false},
        {"saver.scr //s", RunMode::None, 0, false},
        {"saver.scr --s", RunMode::None, 0, false},
        {"saver.scr /?", RunMode::None, 0, false},
    };
    for (const ParseCase& c : cases) {
        // TestWindows knows only 1234 and 7, so 1235 is a well-formed number that still fails.
        const RunRequest r = ParseRunMode(c.commandLine, TestWindows);
        // Compares the text of the names; EXPECT_EQ on two char pointers would compare addresses.
        EXPECT_STREQ(ModeName(r.Mode), ModeName(c.mode)) << c.commandLine;
        EXPECT_EQ(r.Window, c.window) << c.commandLine;
        EXPECT_EQ(r.ForegroundParent, c.foreground) << c.commandLine;
    }
}

// The callback refuses every window, and the list of what it was asked shows when it is consulted.
// "0x10" arrives as 16 and "010", being octal, as 8. A missing number causes no call, and neither
// does the 12 after /s.
TEST(ParseRunMode, AsksTheWindowTestOnlyForTheNumberRead) {
    std::vector<uint32_t> asked;
    auto record = [&](uint32_t w) {
        asked.push_back(w);
        return false;
    };
    ParseRunMode("saver.scr /p 0x10", record);
    ParseRunMode("saver.scr /p", record);
    ParseRunMode("saver.scr /s 12", record);
    ParseRunMode("saver.scr /a 010", record);
    // Comparing the whole list also proves that each number was asked about once and in order.
    EXPECT_EQ(asked, (std::vector<uint32_t>{16, 8}));
}

// Index 0 is the program itself, and an index past the end gives an empty string instead of an
// error. Quotes are removed wherever they stand, so /s followed by an empty pair is still "/s",
// while blanks inside quotes stay part of the argument. Backslashes in a path come through
// unchanged.
TEST(CommandLineArgument, SplitsAtBlanksWithQuotesGrouping) {
    const struct {
        const char* commandLine;
        int index;
        const char* argument;
    } cases[] = {
        {"saver.scr /s", 0, "saver.scr"},
        {"saver.scr /s", 1, "/s"},
        {"saver.scr /s", 2, ""},
        {"saver.scr", 1, ""},
        {"\"C:\\My Savers\\Aqua.scr\" /s", 0, "C:\\My Savers\\Aqua.scr"},
        {"\"C:\\My Savers\\Aqua.scr\" /s", 1, "/s"},
        {"saver.scr \"/s\"", 1, "/s"},
        {"saver.scr \"/s x\" y", 1, "/s x"},
        {"saver.scr \"/s x\" y", 2, "y"},
        {"saver.scr   /s   /p", 2, "/p"},
        {"saver.scr\t/s", 1, "/s"},
        {"saver.scr /s\"\"", 1, "/s"},
        {"saver.scr /p 1234", 1, "/p"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CommandLineArgument(c.commandLine, c.index), c.argument) << c.commandLine << " #" << c.index;
}

// Much narrower than ParseRunMode, which takes "/S", "-s", "s" and "/sx" as the saver mode. Here
// case, prefix and surrounding blanks all count, so a run can have the saver mode and still fail
// this test.
TEST(IsSaverSwitch, OnlyTheExactLowerCaseSlashForm) {
    EXPECT_TRUE(IsSaverSwitch("/s"));
    for (const char* other : {"/S", "-s", "s", "/sx", "/s ", " /s", "", "/p", "//s"})
        EXPECT_FALSE(IsSaverSwitch(other)) << other;
}

// The result is an index into purposes, or -1 when no form has a suitable role. The order of roles
// outranks the position: in {smSaver, smSFull, smSaver} the answer is 1, although a saver form
// stands later. Position matters only among forms of the same role, where the last one wins, as in
// {smConfig, smConfig, smSPreview}, which gives 1.
TEST(ChooseForm, LooksUpRolesInOrderAndTakesTheLastFormOfARole) {
    // The indexes to expect from this list are 0 for configuration, 1 for preview and 2 for the
    // saver.
    const std::vector<TScrMode> engine{smConfig, smSPreview, smSaver};
    // Without a saver form the saver mode finds nothing and gives -1; it does not fall back to the
    // preview form.
    const std::vector<TScrMode> withoutSaver{smConfig, smSPreview};
    const struct {
        RunMode mode;
        std::vector<TScrMode> purposes;
        int chosen;
    } cases[] = {
        {RunMode::Saver, engine, 2},
        {RunMode::Saver, withoutSaver, -1},
        {RunMode::Preview, engine, 1},
        {RunMode::Preview, withoutSaver, 1},
        {RunMode::Config, engine, 0},
        {RunMode::PasswordChange, engine, -1},
        {RunMode::None, engine, -1},
        // The full-screen role comes before the saver role.
        {RunMode::Saver, {smSaver, smSFull, smSaver}, 1},
        // Preview: smSPMain, then smSPreview, then smSaver.
        {RunMode::Preview, {smSPreview, smSPMain}, 1},
        {RunMode::Preview, {smSaver, smConfig}, 0},
        {RunMode::Preview, {smSaver, smSPreview, smSaver}, 1},
        // Configuration: smCRegular before smConfig; the last of a role wins.
        {RunMode::Config, {smCRegular, smConfig}, 0},
        {RunMode::Config, {smConfig, smConfig, smSPreview}, 1},
        {RunMode::Config, {smCActive, smSPConfig}, -1},
        {RunMode::Saver, {}, -1},
    };
    // Password change gives -1 even with the full list, so a caller must handle a mode that has no
    // form.
    for (const auto& c : cases) EXPECT_EQ(ChooseForm(c.mode, c.purposes), c.chosen) << ModeName(c.mode);
}

}  // namespace
}  // namespace saver
