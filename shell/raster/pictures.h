// Pictures of the program's folder (GIF, JPEG, BMP), decoded by one decoder on every
// platform, and the store of loaded pictures behind the platform's picture handles.
#pragma once

#include "platform.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace lab {

// A decoded picture. Pictures of at most 256 colours (GIFs, 8-bit BMPs) keep one byte per
// pixel and their palette, as they come; others keep their pixels. Colours are 0xAABBGGRR.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> palette;
    std::vector<std::uint8_t> indices; // with a palette
    std::vector<std::uint32_t> pixels; // without one
    bool empty() const { return width <= 0 || height <= 0; }
    std::uint32_t at(int x, int y) const {
        std::size_t i = static_cast<std::size_t>(y) * width + x;
        return palette.empty() ? pixels[i] : palette[indices[i]];
    }
};

// Larger pictures are refused: their pixels alone would take more than 64 MiB.
inline constexpr std::int64_t MAX_PICTURE_PIXELS = 1 << 24;

// Decodes a GIF (its first frame), JPEG or BMP. On failure returns false and says why.
bool decodePicture(const std::vector<unsigned char>& bytes, Picture& picture, std::string& why);
bool readPicture(const std::string& path, Picture& picture, std::string& why);

// The loaded pictures by handle. A file that is missing or not a picture still gets a
// handle, which draws as the placeholder.
class PictureStore {
public:
    struct Entry {
        std::string name;
        Picture picture; // empty when the file could not be read
    };
    // The file `fileName` of `folder`; `why` is empty when it was read.
    PictureId load(const std::string& folder, const std::string& fileName, std::string& why);
    // A picture decoded before, under its file name.
    PictureId add(const std::string& fileName, Picture picture);
    const Entry* find(PictureId id) const;
    void release(PictureId id) { entries_.erase(id); }

private:
    std::map<PictureId, Entry> entries_;
    PictureId next_ = 1;
};

} // namespace lab
