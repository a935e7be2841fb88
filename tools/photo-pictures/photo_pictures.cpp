// photo-pictures OUTDIR COUNT WIDTH HEIGHT: writes COUNT photo-like JPEG files
// photo-0.jpg ... of WIDTH x HEIGHT pixels into OUTDIR: smooth light, soft shapes,
// a hard edge and sensor-like grain, each different, so that they compress to the
// size of camera pictures.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/errors.h"
#include "base/streams.h"
#include "support/jpeg_fixture.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: photo-pictures OUTDIR COUNT WIDTH HEIGHT\n");
        return 2;
    }
    const std::string out = argv[1];
    const int count = std::atoi(argv[2]), width = std::atoi(argv[3]), height = std::atoi(argv[4]);
    if (count < 1 || width < 1 || height < 1) {
        std::fprintf(stderr, "photo-pictures: COUNT, WIDTH and HEIGHT must be positive\n");
        return 2;
    }
    try {
        for (int n = 0; n < count; ++n) {
            const auto jpeg = saver::test::EncodeJpeg(saver::test::PhotoPattern(width, height, n + 1),
                                                      saver::test::JpegOptions().Quality(80));
            saver::WriteWholeFile(out + "/photo-" + std::to_string(n) + ".jpg", jpeg);
        }
    } catch (const saver::Exception& e) {
        std::fprintf(stderr, "photo-pictures: %s\n", e.what());
        return 1;
    }
    return 0;
}
