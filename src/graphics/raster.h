#pragma once
// The raster layer in one include: bitmaps, block transfers and fills, pattern
// brushes, stretching, ellipses and lines, flood fill.
#include "graphics/bitmap.h"
#include "graphics/blit.h"
#include "graphics/flood_fill.h"
#include "graphics/geometry.h"
#include "graphics/pattern.h"
#include "graphics/shapes.h"
#include "graphics/stretch.h"
