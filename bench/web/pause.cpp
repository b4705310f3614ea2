// Pauses of the browser platform in the page, actual against requested, for 2, 40 and
// 200 ms; bench/web/figures.js reads the result through the page's probe.
#include "web_platform.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

int main() {
    static lab::WebPlatform platform;
    static std::string result = "{}";
    platform.setProbe([] { return result; });
    platform.setWindowTitle("Pausen");
    platform.openWindow();
    platform.wait(300); // the page settles
    // The engine compiles the hot code anew during the first second: a program's start, not
    // its pauses.
    for (int i = 0; i < 300; ++i) platform.wait(2);

    std::string json = "{";
    for (int ms : {2, 40, 200}) {
        // As many as the desktop's figures take.
        const int repetitions = 20;
        std::vector<double> ratios;
        for (int i = 0; i < repetitions; ++i) {
            double start = emscripten_get_now();
            platform.wait(ms);
            ratios.push_back((emscripten_get_now() - start) / ms);
        }
        std::sort(ratios.begin(), ratios.end());
        char entry[160];
        std::snprintf(entry, sizeof entry, "\"%d\":{\"median\":%.4f,\"max\":%.4f,\"min\":%.4f},",
                      ms, ratios[ratios.size() / 2], ratios.back(), ratios.front());
        json += entry;
    }
    result = json + "\"done\":true}";
    // Waiting for the user, as the laboratories do, for the idle figure.
    for (;;) platform.waitForInput(50);
}
