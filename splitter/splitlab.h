// The beam-splitter laboratory: waves and single photons at an ideal 50:50 beam splitter,
// and the Grangier experiment.
//
// One `Splitlab` object holds the laboratory state; every experiment runs inside the menu
// handler (Win_0_MenuEvent), which the main loop reaches while it processes events.
#pragma once

#include "shell.h"

#include <cstdint>
#include <string>

namespace lab {

inline constexpr Colour WAVE_ERASE = 0xFF9966;
inline constexpr int NO_ITEM = 0;

class Splitlab {
public:
    explicit Splitlab(Platform& platform);

    void run();
    void Win_0_MenuEvent(int& item);
    void cmd_Close() {}

    Shell shell;
    Platform& platform;

    // --- laboratory state -----------------------------------------------------------------
    std::int16_t labMode = 0;
    std::int16_t previousMode = 0;
    double tempo = 0;
    std::int32_t photonsPerRun = 0;
    std::int16_t passLimit = 0;
    std::int16_t passNo = 0;
    float amplitude = 0;
    float previousAmplitude = 0;
    std::int32_t countR = 0;
    std::int32_t countT = 0;
    std::int16_t exitSide = 0;
    double energyDisplay = -1.0;
    float bigRadius = 0;
    double smallRadius = 0;
    float saveRadius = 0;
    ScreenImage bigPhoton;
    ScreenImage smallPhoton;
    std::int32_t lastMenuItem = NO_ITEM;
    bool interrupted = false;
    std::int32_t runStarted = 0;
    std::int32_t runFinished = 0;
    std::int16_t waveStartCount = 0;
    std::int16_t hypothesisStartCount = 0;
    std::int16_t photonStartCount = 0;
    std::int16_t testStartCount = 0;
    std::int16_t grangierStartCount = 0;
    bool cmdCreated = false;
    bool cmd1Created = false;
    bool cmd2Created = false;
    std::int32_t grangierChoice = 0;
    double previousGrangierChoice = 0;
    PictureId experimentPicture = 0;
    PictureId secondPicture = 0;

    // Busy guard: an experiment of the driver is running.
    bool busy() const { return runFinished == 0 && runStarted > 0; }

    void makePhotonSprites();
    void drawPictureRect(PictureId picture, bool framed);
    void startPictureSequence();

    // Experiments (the menu entries' launch steps call these).
    void runExperiment();
    void haltBox();
    void grangierChooser();

    // Text pages.
    int showInfo();
    int showGrangierHelp();
    int showOperationHelp();

private:
    void startUp();
    void mainLoop();
    void shutDown();
    void hideSliders();
};

} // namespace lab
