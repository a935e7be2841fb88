#pragma once
// The saver target's input: a text of one command a line that builds a saver file
// through the package writer and says how to play it. Lines that make no sense are
// skipped, so that every mutation of a script is still a script.
//
//   screen W H [256]            the screen (W x H at most 65536 pixels), true colour
//                               unless 256
//   time MS                     how long to play, in virtual time (at most 120000)
//   index LINE                  an index line as it is (any text, with or without "=")
//   set LINE                    a settings line as it is
//   sep                         the settings' group separator
//   datakey KEY                 the key of the last index line ("" leaves it out)
//   blob OFFKEY SIZEKEY KIND... a blob and its two index lines; KIND is one of
//       jpeg W H RRGGBB [grey] [cmyk] [progressive] [restart] [claim W H]
//       wav MS                  silent PCM sound of MS milliseconds (at most 5000)
//       hex HEX                 the bytes as they are
//       text TEXT               the rest of the line
//   cut N                       the file cut to N bytes (N < 0: N bytes off its end)
//   poke OFFSET HEX             bytes written over the file at OFFSET (past its end:
//                               zeros up to there)
//   override NAME=INT           a user override of the saver (the key then exists)
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace saver::fuzz {

struct SaverScript {
    int Width = 64;
    int Height = 48;
    int Colors = -1;
    int TimeMs = 10000;
    std::vector<uint8_t> File;  // the saver file, engine image (zeros) included
    std::vector<std::pair<std::string, int>> Overrides;
};

SaverScript ParseSaverScript(const std::string& text);

}  // namespace saver::fuzz
