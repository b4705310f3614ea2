#include "wav.h"

#include <QFile>

#include <cstdint>

namespace lab {

namespace {
std::uint32_t le32(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return u[0] | (u[1] << 8) | (u[2] << 16) | (static_cast<std::uint32_t>(u[3]) << 24);
}
std::uint16_t le16(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return static_cast<std::uint16_t>(u[0] | (u[1] << 8));
}
} // namespace

int wavDurationMs(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return -1;
    QByteArray head = file.read(12);
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE") return -1;
    std::uint32_t byteRate = 0;
    // Walk the chunks: "fmt " gives the byte rate, "data" the length.
    for (int guard = 0; guard < 64; ++guard) {
        QByteArray chunk = file.read(8);
        if (chunk.size() < 8) return -1;
        std::uint32_t size = le32(chunk.constData() + 4);
        if (chunk.startsWith("fmt ")) {
            QByteArray fmt = file.read(size);
            if (fmt.size() < 16 || le16(fmt.constData()) != 1) return -1; // PCM only
            byteRate = le32(fmt.constData() + 8);
            if (size % 2) file.read(1);
        } else if (chunk.startsWith("data")) {
            if (byteRate == 0) return -1;
            return static_cast<int>((static_cast<std::uint64_t>(size) * 1000 + byteRate - 1) /
                                    byteRate);
        } else if (!file.seek(file.pos() + size + (size % 2))) {
            return -1;
        }
    }
    return -1;
}

} // namespace lab
