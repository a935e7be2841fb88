#pragma once
// Lays a described saver out in a package: the index entries and the settings groups
// in the order in which the authoring tool writes them.
#include "packaging/saver_description.h"
#include "package/package_writer.h"

namespace saver::packaging {

// Adds every blob and settings line of saver to writer (which holds the engine). The
// blobs' bytes move into the writer.
void LayOut(SaverDescription saver, PackageWriter& writer);

}  // namespace saver::packaging
