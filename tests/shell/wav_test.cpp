// The length of a WAV click, read from its header: bounded by the samples the file really
// holds and by a few seconds, whatever the header claims.
#include "wav.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

namespace lab {
namespace {

constexpr std::uint32_t STREAMING = 0xFFFFFFFF; // the size streaming writers leave

struct WavCase {
    std::string name;
    std::uint32_t byteRate;  // as the "fmt " chunk says
    std::uint32_t fmtSize;   // the "fmt " chunk's size field
    std::uint32_t dataSize;  // the "data" chunk's size field
    std::uint32_t bytesHeld; // sample bytes really in the file
    int expectedMs;
};

void PrintTo(const WavCase& c, std::ostream* out) { *out << c.name; }

void le32(QByteArray& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void le16(QByteArray& b, std::uint16_t v) {
    b.append(static_cast<char>(v & 0xFF));
    b.append(static_cast<char>(v >> 8));
}

// A PCM mono file: a "fmt " chunk of 16 bytes of fields (its size field may claim more),
// then a "data" chunk whose size field may differ from the samples that follow it.
QByteArray wavBytes(const WavCase& c) {
    QByteArray b("RIFF");
    le32(b, STREAMING);
    b.append("WAVEfmt ");
    le32(b, c.fmtSize);
    le16(b, 1); // PCM
    le16(b, 1); // mono
    le32(b, c.byteRate / 2);
    le32(b, c.byteRate);
    le16(b, 2);
    le16(b, 16);
    b.append("data");
    le32(b, c.dataSize);
    b.append(QByteArray(static_cast<qsizetype>(c.bytesHeld), '\0'));
    return b;
}

class WavDuration : public ::testing::TestWithParam<WavCase> {};

TEST_P(WavDuration, IsBoundedByTheSamplesHeldAndAFewSeconds) {
    const WavCase& c = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString path = QDir(folder.path()).filePath("knack.wav");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(wavBytes(c));
    file.close();
    EXPECT_EQ(wavDurationMs(path.toStdString()), c.expectedMs);
}

// 16000 bytes a second: 16 bytes to the millisecond.
const WavCase CASES[] = {
    {"HeaderAndSamplesAgree", 16000, 16, 480, 480, 30},
    {"PartOfAMillisecondRoundsUp", 16000, 16, 481, 481, 31},
    {"StreamingSizeCountsTheSamplesHeld", 16000, 16, STREAMING, 480, 30},
    {"SizeBeyondTheFileCountsTheSamplesHeld", 16000, 16, 1'000'000, 480, 30},
    {"FewerClaimedThanHeldCountsTheClaim", 16000, 16, 160, 480, 10},
    {"NoSamples", 16000, 16, STREAMING, 0, 0},
    {"ALongFileWaitsAtMostFiveSeconds", 16000, 16, STREAMING, 16000 * 7, 5000},
    // One byte a second: the product with 1000 no longer fits an int.
    {"TinyByteRateDoesNotOverflow", 1, 16, STREAMING, 4'000'000, 5000},
    {"HugeFormatChunkIsNoWav", 16000, STREAMING, STREAMING, 480, -1},
    {"NoByteRateIsNoWav", 0, 16, STREAMING, 480, -1},
};

INSTANTIATE_TEST_SUITE_P(Headers, WavDuration, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return info.param.name; });

TEST(WavDurationFile, MissingOrNotAWav) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    EXPECT_EQ(wavDurationMs(QDir(folder.path()).filePath("missing.wav").toStdString()), -1);
    QString text = QDir(folder.path()).filePath("text.wav");
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("RIFF but not a wave at all");
    file.close();
    EXPECT_EQ(wavDurationMs(text.toStdString()), -1);
}

} // namespace
} // namespace lab
