// A small image file whose header claims a huge size is refused from its header, before any
// decoder allocates for that size: as bytes, as a texture file and as an atlas image.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "host/core/log.hpp"
#include "host/render/presentation_fixture.hpp"
#include "host/render/sprite.hpp"
#include "host/render/texture.hpp"

namespace {

uint32_t Crc32(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int k = 0; k < 8; ++k) crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

std::string BigEndian(uint32_t v, int bytes) {
    std::string out;
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8) out += static_cast<char>(v >> shift & 0xFF);
    return out;
}

std::string LittleEndian(uint32_t v, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>(v >> (i * 8) & 0xFF);
    return out;
}

std::string PngChunk(const std::string& type, const std::string& data) {
    return BigEndian(static_cast<uint32_t>(data.size()), 4) + type + data + BigEndian(Crc32(type + data), 4);
}

// A well-formed PNG of about 400 bytes: a true header (with its checksum) claiming the size,
// and a little pixel data, far too little for it.
std::string HugePng(uint32_t width, uint32_t height) {
    std::string png = "\x89PNG\r\n\x1a\n";
    png += PngChunk("IHDR", BigEndian(width, 4) + BigEndian(height, 4) + std::string("\x08\x06\x00\x00\x00", 5));
    png += PngChunk("IDAT", std::string("\x78\x9c", 2) + std::string(340, '\0'));
    png += PngChunk("IEND", "");
    return png;
}

// A baseline JPEG frame header claiming the size, then a scan of a few bytes.
std::string HugeJpeg(uint16_t width, uint16_t height) {
    std::string j("\xFF\xD8", 2);
    j += std::string("\xFF\xC0\x00\x11\x08", 5) + BigEndian(height, 2) + BigEndian(width, 2) +
         std::string("\x03\x01\x11\x00\x02\x11\x01\x03\x11\x01", 10);
    j += std::string("\xFF\xDA\x00\x0C\x03\x01\x00\x02\x11\x03\x11\x00\x3F\x00", 14) + std::string(300, '\x55');
    return j + std::string("\xFF\xD9", 2);
}

// A BMP header claiming the size: a format whose size the loader does not read.
std::string HugeBmp(uint32_t width, uint32_t height) {
    std::string b = "BM" + LittleEndian(54 + 300, 4) + LittleEndian(0, 4) + LittleEndian(54, 4);
    b += LittleEndian(40, 4) + LittleEndian(width, 4) + LittleEndian(height, 4) + LittleEndian(1, 2) +
         LittleEndian(24, 2) + LittleEndian(0, 4) + LittleEndian(0, 4) + LittleEndian(2835, 4) +
         LittleEndian(2835, 4) + LittleEndian(0, 4) + LittleEndian(0, 4);
    return b + std::string(300, '\0');
}

std::span<const uint8_t> Bytes(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Case {
    const char* name;
    std::string bytes;
    std::string reason;
};

std::vector<Case> HugeImages() {
    return {
        {"png", HugePng(60000, 60000), "the image is 60000x60000 pixels, more than 8192 on a side"},
        {"png_wide", HugePng(60000, 1), "the image is 60000x1 pixels, more than 8192 on a side"},
        {"jpg", HugeJpeg(60000, 60000), "the image is 60000x60000 pixels, more than 8192 on a side"},
        {"bmp", HugeBmp(60000, 60000), "not a PNG or JPEG image"},
    };
}

class ImageSize : public PresentationTest::Scene {};

TEST_F(ImageSize, AHugeSizeInTheHeaderIsRefusedBeforeDecoding) {
    for (const Case& c : HugeImages()) {
        SCOPED_TRACE(c.name);
        const std::string file = (root_ / "huge" / c.name).string();
        PresentationTest::WriteFile(file + ".png", c.bytes);
        PresentationTest::WriteFile(root_ / "huge" / (std::string(c.name) + ".atlas.json"),
                                    R"({"image": ")" + std::string(c.name) +
                                        R"(.png", "sprites": [{"name": "s", "rect": [0, 0, 4, 4]}]})");
        Host::LogCapture log;
        const auto start = std::chrono::steady_clock::now();
        auto texture = Host::Texture::Create(4, 4);
        ASSERT_TRUE(texture);
        EXPECT_FALSE(texture->LoadImage(Bytes(c.bytes)));
        EXPECT_EQ(texture->Width(), 4);
        EXPECT_FALSE(Host::Texture::Load("huge/" + std::string(c.name)));
        EXPECT_TRUE(log.Contains(Host::LogLevel::Error, "Texture: '" + file + ".png' could not be read: " + c.reason));
        log.Clear();
        EXPECT_FALSE(Host::Sprite::Load("huge/" + std::string(c.name) + "/s"));
        EXPECT_TRUE(log.Contains(Host::LogLevel::Error, c.reason));
        EXPECT_TRUE(log.Contains(Host::LogLevel::Error, "Sprite atlas 'huge/" + std::string(c.name) + "' could not be loaded"));
        EXPECT_LT(SecondsSince(start), 2.0); // no decoder ran
    }
}

} // namespace
