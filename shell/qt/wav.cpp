#include "wav.h"

#include <QFile>

#include <algorithm>
#include <cstdint>

namespace lab {

namespace {

// No click of the laboratories lasts more than a fraction of a second; a file that holds
// more still keeps the program waiting no longer than this.
constexpr std::uint64_t MAX_DURATION_MS = 5000;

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
        const qint64 next = file.pos() + size + (size % 2);
        if (chunk.startsWith("fmt ")) {
            // The fields needed lie in the first 16 bytes; a size beyond them is not read.
            QByteArray fmt = file.read(std::min<std::uint32_t>(size, 16));
            if (fmt.size() < 16 || le16(fmt.constData()) != 1) return -1; // PCM only
            byteRate = le32(fmt.constData() + 8);
            if (!file.seek(next)) return -1;
        } else if (chunk.startsWith("data")) {
            if (byteRate == 0) return -1;
            // Writers that stream leave the size at its largest value: what counts is the
            // samples the file really holds.
            const std::uint64_t held =
                static_cast<std::uint64_t>(std::max<qint64>(file.size() - file.pos(), 0));
            const std::uint64_t bytes = std::min<std::uint64_t>(size, held);
            const std::uint64_t ms = (bytes * 1000 + byteRate - 1) / byteRate;
            return static_cast<int>(std::min(ms, MAX_DURATION_MS));
        } else if (!file.seek(next)) {
            return -1;
        }
    }
    return -1;
}

} // namespace lab
