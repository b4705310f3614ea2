// Playback of the laboratories' WAV clicks with Qt Multimedia.
//
// Each file gets one QSoundEffect, made on first use and kept. A missing or unreadable file
// is reported once on stderr and stays silent; without an audio device every sound is
// silent. The length of a sound is read from the WAV header, so that waiting for a click
// takes the same time with or without a device.
#pragma once

#include <QString>

#include <map>
#include <memory>
#include <set>
#include <string>

class QSoundEffect;

namespace lab {

class SoundBank {
public:
    SoundBank(QString folder, std::string programName);
    ~SoundBank();

    // Starts the sound and returns its duration in milliseconds, or -1 when the file cannot
    // be played (then nothing sounds).
    int play(const std::string& fileName);

private:
    struct Sound {
        int durationMs = -1;
        std::unique_ptr<QSoundEffect> effect; // null without an audio device
    };
    Sound* find(const std::string& fileName);
    bool haveDevice();

    QString folder_;
    std::string programName_;
    std::map<std::string, Sound> sounds_;
    std::set<std::string> reported_;
    int device_ = -1; // -1 not yet asked, 0 none, 1 present
};

} // namespace lab
