// Actual over requested duration of QtPlatform::wait for short, medium and long pauses: the
// median and the longest near 1, the shortest never below 1.
#include "qt_platform.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int repetitions = argc > 1 ? std::stoi(argv[1]) : 20;
    lab::QtPlatform platform(LAB_ASSET_DIR);
    platform.setClientSize(1024, 719); // the window of the polarizer laboratory
    platform.setWindowTitle("PAUSE");
    platform.openWindow();
    platform.wait(200);

    using Clock = std::chrono::steady_clock;
    for (int ms : {2, 40, 200}) {
        std::vector<double> ratios;
        for (int i = 0; i < repetitions; ++i) {
            // A sprite step between pauses, as in the laboratories' runs.
            platform.setColour(static_cast<lab::Colour>(i * 0x050505));
            platform.filledRectangle(10 + i, 10, 30 + i, 30);
            auto start = Clock::now();
            platform.wait(ms);
            double took = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            ratios.push_back(took / ms);
        }
        std::sort(ratios.begin(), ratios.end());
        double median = ratios[ratios.size() / 2];
        if (ratios.size() % 2 == 0) median = (median + ratios[ratios.size() / 2 - 1]) / 2;
        std::printf("pause_%dms_actual_per_requested_median: %.4f (<= 1.02)\n", ms, median);
        std::printf("pause_%dms_actual_per_requested_max: %.4f (<= 1.10)\n", ms, ratios.back());
        std::printf("pause_%dms_actual_per_requested_min: %.4f (>= 1.0000)\n", ms, ratios.front());
    }
    platform.closeWindow();
    return 0;
}
