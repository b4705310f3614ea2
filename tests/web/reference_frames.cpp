// The desktop's frames for the browser test: the same program on the fake platform, which
// draws with the raster of the desktop, writes the screens that the browser test compares
// with its canvas pixel by pixel:
//   web_reference_frames PROGRAM WIDTH HEIGHT FOLDER
// lumetra-title.ppm (the title screen under the notice box), lumetra-bench.ppm (the bench of
// "&2 Polarisator und Analysator" under its introduction page), splitlab-title.ppm.
#include "alerts.h"
#include "fake_platform.h"
#include "lumetra.h"
#include "splitlab.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool writePPM(const std::string& file, lab::FakePlatform& fake) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return false;
    int w = fake.clientWidth(), h = fake.clientHeight();
    std::fprintf(out, "P6\n%d %d\n255\n", w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            lab::Colour c = fake.pixel(x, y);
            unsigned char rgb[3] = {static_cast<unsigned char>(c & 0xFF),
                                    static_cast<unsigned char>((c >> 8) & 0xFF),
                                    static_cast<unsigned char>((c >> 16) & 0xFF)};
            std::fwrite(rgb, 1, 3, out);
        }
    }
    return std::fclose(out) == 0;
}

bool startsWith(const std::string& s, const std::string& prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s lumetra|splitlab WIDTH HEIGHT FOLDER\n", argv[0]);
        return 2;
    }
    const std::string program = argv[1];
    const std::string folder = argv[4];
    lab::FakePlatform fake(std::atoi(argv[2]), std::atoi(argv[3]));
    fake.assetFolder = LAB_ASSET_DIR;
    int written = 0;
    bool failed = false;
    auto save = [&](const std::string& name) {
        if (!writePPM(folder + "/" + name, fake)) failed = true;
        ++written;
    };
    // The start-up answered with keys as the browser test gives them.
    fake.scriptKey(500);
    fake.scriptKey(1500);
    fake.scriptKey(2500);
    if (program == "lumetra") {
        fake.scriptMenu(4000, lab::lumetra_menu::EXP2);
        fake.boxAnswerer = [&](const lab::FakePlatform::Box& box) {
            if (box.text == lab::STARTUP_NOTICE) save("lumetra-title.ppm");
            if (startsWith(box.text, "| Experimentieren Sie jetzt")) {
                save("lumetra-bench.ppm");
                fake.scriptClose(fake.now() + 1);
            }
            return box.defaultButton;
        };
        lab::Lumetra lumetra(fake);
        lumetra.run();
    } else if (program == "splitlab") {
        fake.boxAnswerer = [&](const lab::FakePlatform::Box& box) {
            if (box.text == lab::STARTUP_NOTICE) {
                save("splitlab-title.ppm");
                fake.scriptClose(fake.now() + 1);
            }
            return box.defaultButton;
        };
        lab::Splitlab splitlab(fake);
        splitlab.run();
    } else {
        std::fprintf(stderr, "unknown program %s\n", program.c_str());
        return 2;
    }
    if (failed || written == 0) {
        std::fprintf(stderr, "%s: cannot write the frames into %s\n", argv[0], folder.c_str());
        return 1;
    }
    return 0;
}
