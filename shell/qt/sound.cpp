#include "sound.h"

#include "wav.h"

#include <QAudioDevice>
#include <QDir>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

#include <cstdio>

namespace lab {

SoundBank::SoundBank(QString folder, std::string programName)
    : folder_(std::move(folder)), programName_(std::move(programName)) {}

SoundBank::~SoundBank() = default;

bool SoundBank::haveDevice() {
    if (device_ < 0) device_ = QMediaDevices::defaultAudioOutput().isNull() ? 0 : 1;
    return device_ == 1;
}

SoundBank::Sound* SoundBank::find(const std::string& fileName) {
    auto known = sounds_.find(fileName);
    if (known != sounds_.end()) return known->second.durationMs < 0 ? nullptr : &known->second;

    QString path = QDir(folder_).filePath(QString::fromStdString(fileName));
    Sound& sound = sounds_[fileName];
    sound.durationMs = wavDurationMs(path.toStdString());
    if (sound.durationMs < 0) {
        if (reported_.insert(fileName).second)
            std::fprintf(stderr, "%s: cannot play sound %s\n", programName_.c_str(),
                         fileName.c_str());
        return nullptr;
    }
    if (haveDevice()) {
        sound.effect = std::make_unique<QSoundEffect>(QMediaDevices::defaultAudioOutput());
        sound.effect->setSource(QUrl::fromLocalFile(path));
    }
    return &sound;
}

int SoundBank::play(const std::string& fileName) {
    Sound* sound = find(fileName);
    if (!sound) return -1;
    if (sound->effect) {
        // A click still sounding is cut off by the next one, as with a real counter.
        sound->effect->stop();
        sound->effect->play();
    }
    return sound->durationMs;
}

} // namespace lab
