#pragma once
// The soak saver: a manifest's saver with sound tracks of its own added.
#include <string>

namespace saver::soak {

// Writes the tracks beside the manifest as soak-track<i>.wav, a copy of the manifest
// with them in its audio list as soak.json, and the saver from that copy to out,
// behind the engine (an empty image when "").
void MakeSoakSaver(const std::string& manifest, const std::string& out, const std::string& engine, int tracks);

}  // namespace saver::soak
