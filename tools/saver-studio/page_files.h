#pragma once
// The page's files, compiled into the program (page_files.cpp is made from page/).
#include <cstddef>

namespace saver::studio {

struct PageFile {
    const char* path;  // "/index.html"
    const unsigned char* bytes;
    size_t size;
};

// Ends with a row whose path is null.
extern const PageFile kPageFiles[];

}  // namespace saver::studio
