// Image download into a texture: the callback always runs, with the image or the untouched
// placeholder.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "game/play/util/download_texture_custom.hpp"
#include "host/core/log.hpp"
#include "host/net/http_client.hpp"
#include "host/net/test_http_server.hpp"
#include "host/core/test_scene.hpp"

namespace {

// Downloads images from a small local HTTP server and checks what the callback receives and what
// is logged. The fixture's Route chooses a reply by path: a real image, an oversized or broken
// one, a page, silence or 404. Fetch starts the download as a routine on a component and steps
// frames until the callback has run, and ExpectPlaceholder recognises the texture handed over
// after a failure. The last test needs no server and passes bytes straight to the image size
// reader.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A PNG signature and header chunk that claims `width` x `height` pixels; no image data.
std::string PngHeader(uint32_t width, uint32_t height) {
    std::string b = "\x89PNG\r\n\x1a\n";
    // The length is given because the text starts with zero bytes; without it the string would end
    // at the first one and be empty.
    b += std::string("\x00\x00\x00\x0dIHDR", 8);
    // PNG numbers have their highest byte first: 10000 is 0x2710 and becomes 00 00 27 10.
    for (uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            b += static_cast<char>(v >> shift & 0xFF);
    b += std::string("\x08\x06\x00\x00\x00", 5);
    b += std::string(4, '\0'); // CRC: never read before the size check
    return b;
}

class Download : public testing::Test {
protected:
    Download()
        : image_(ReadFile(std::string(TORVIK_ASSETS_DIR) + "/sample/sprites.png")),
          server_([this](const TestNet::Request& r) { return Route(r); }),
          owner_(scene_.Create("Avatar").AddComponent<DownloadTextureCustom>()) {}

    // The oversized reply is the real image followed by kMaxBytes more bytes, so it starts like a
    // valid file. The huge one is only a header, enough to be refused by its size before decoding.
    TestNet::Reply Route(const TestNet::Request& r) const {
        TestNet::Reply reply;
        // The query is cut off before matching. Without a '?' find gives npos, and substr then
        // keeps the whole path.
        std::string path = r.path.substr(0, r.path.find('?'));
        if (path == "/avatar.png")
            reply.body = image_;
        else if (path == "/huge.png")
            reply.body = PngHeader(10000, 40);
        else if (path == "/big.png")
            reply.body = image_ + std::string(DownloadTextureCustom::kMaxBytes, '\0');
        else if (path == "/page.html")
            reply.body = "<html>not an image</html>";
        else if (path == "/broken.png")
            reply.body = PngHeader(64, 64) + "garbage";
        else if (path == "/hang")
            reply.hang = true;
        else
            reply.status = 404;
        return reply;
    }

    // Starts a download and runs frames until its callback ran (a few seconds at most).
    std::shared_ptr<Host::Texture> Fetch(const std::string& url) {
        // The outer optional tells a callback that has not run from one that was handed a null
        // texture.
        std::optional<std::shared_ptr<Host::Texture>> got;
        owner_.StartRoutine(
            DownloadTextureCustom::Download(url, [&](std::shared_ptr<Host::Texture> t) { got = t; }));
        // A step advances the scene, not real time, so the pause gives the server and the
        // connection time to answer. 500 rounds of 5 ms wait at least 2.5 seconds before giving
        // up.
        for (int i = 0; i < 500 && !got; ++i) {
            scene_.Step();
            if (!got) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_TRUE(got.has_value()) << url;
        return got.value_or(nullptr);
    }
    // The placeholder is known by its 4 x 4 size and a fully transparent pixel.
    static void ExpectPlaceholder(const std::shared_ptr<Host::Texture>& t) {
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->Width(), 4);
        EXPECT_EQ(t->Height(), 4);
        EXPECT_EQ(t->GetPixel(1, 1), (Host::Color32{0, 0, 0, 0}));
    }

    // Members are built in this order: the image before the server whose replies use it, and the
    // scene before the component created in it. They go in reverse, so the scene ends while the
    // server still exists.
    std::string image_;
    TestNet::Server server_;
    Host::TestScene scene_;
    DownloadTextureCustom& owner_;
};

TEST_F(Download, AnImageArrivesInTheTexture) {
    // A file that cannot be opened reads as an empty string, so this shows a wrong assets path
    // before it can look like a failed download.
    ASSERT_FALSE(image_.empty());
    Host::LogCapture log;
    auto texture = Fetch(server_.Url("/avatar.png?width=80&height=80"));
    ASSERT_NE(texture, nullptr);
    // Loading the same file directly gives the size and pixel to compare with, so the sample image
    // can change without new numbers here, as long as it covers pixel (40, 10).
    auto reference = Host::Texture::LoadFile(std::string(TORVIK_ASSETS_DIR) + "/sample/sprites.png");
    ASSERT_NE(reference, nullptr);
    EXPECT_EQ(texture->Width(), reference->Width());
    EXPECT_EQ(texture->Height(), reference->Height());
    EXPECT_EQ(texture->GetPixel(40, 10), reference->GetPixel(40, 10));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(Download, AFailureHandsOverTheUntouchedPlaceholderAndIsLogged) {
    struct Case {
        std::string url;
        const char* reason;
    } cases[] = {
        {server_.Url("/missing.png?token=secret"), "HTTP 404"},
        {server_.Url("/page.html"), "the reply is not a PNG or JPEG image"},
        {server_.Url("/huge.png"), "the image is 10000x40 pixels, more than 2048 on a side"},
        {server_.Url("/big.png"), "the image is larger than 2097152 bytes"},
        {server_.Url("/broken.png"), "the image could not be decoded"},
        {"file:///etc/hostname", "only http and https addresses are downloaded"},
        {"ftp://127.0.0.1/a.png", "only http and https addresses are downloaded"},
        {"not an address", "only http and https addresses are downloaded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // A new capture for each case, so the count below means exactly one line per failure.
        Host::LogCapture log;
        ExpectPlaceholder(Fetch(c.url));
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, Host::LogLevel::Warning);
        EXPECT_NE(log.Lines()[0].text.find(c.reason), std::string::npos) << log.Lines()[0].text;
        // The address's path and query stay out of the log.
        EXPECT_EQ(log.Lines()[0].text.find("secret"), std::string::npos);
        EXPECT_EQ(log.Lines()[0].text.find(".png"), std::string::npos);
    }
}

TEST_F(Download, ARequestThatNeverAnswersTimesOut) {
    Host::LogCapture log;
    std::optional<std::shared_ptr<Host::Texture>> got;
    owner_.StartRoutine(DownloadTextureCustom::Download(
        "http://user:pw@127.0.0.1:" + std::to_string(server_.Port()) + "/hang",
        [&](std::shared_ptr<Host::Texture> t) { got = t; }));
    // Stops one second before the limit, when nothing may have arrived; the next 1.5 seconds end
    // half a second past it.
    scene_.RunFor(static_cast<float>(DownloadTextureCustom::kTimeoutSeconds) - 1);
    EXPECT_FALSE(got);
    scene_.RunFor(1.5f);
    ASSERT_TRUE(got);
    ExpectPlaceholder(*got);
    EXPECT_TRUE(
        log.Contains(Host::LogLevel::Warning, "DownloadTextureCustom: image download from http://127.0.0.1:" +
                                                  std::to_string(server_.Port()) + " failed: timed out"));
    scene_.Step();
    EXPECT_EQ(scene_.GetEngine().Service<Host::HttpClient>().InFlight(), 0); // the request was dropped
}

TEST_F(Download, TheCallbackGoesWithItsCaller) {
    bool called = false;
    owner_.StartRoutine(DownloadTextureCustom::Download(server_.Url("/hang"), [&](auto) { called = true; }));
    scene_.GetEngine().Destroy(owner_.GameObject());
    // Runs past the time limit, so a routine that had outlived its destroyed object would have
    // reported its failure by now.
    scene_.RunFor(static_cast<float>(DownloadTextureCustom::kTimeoutSeconds) + 1);
    EXPECT_FALSE(called);
}

TEST(DownloadTextureCustom, ReadsTheImageSizeFromTheHeaderAlone) {
    auto size = [](const std::string& bytes) {
        auto s = DownloadTextureCustom::PeekImageSize(
            {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
        return s ? std::to_string(s->width) + "x" + std::to_string(s->height) : std::string("none");
    };
    EXPECT_EQ(size(PngHeader(80, 60)), "80x60");
    // The signature, the chunk start and the width take 8 + 8 + 4 bytes, so a cut at 20 leaves the
    // width but no height.
    EXPECT_EQ(size(PngHeader(80, 60).substr(0, 20)), "none"); // cut short
    EXPECT_EQ(size(PngHeader(0, 60)), "none");
    // JPEG: start, an application segment, then a baseline frame header of 64 x 32.
    std::string jpeg("\xFF\xD8\xFF\xE0\x00\x04\x4A\x46\xFF\xFF\xC0\x00\x11\x08\x00\x20\x00\x40\x03", 19);
    // The application segment's length of 4 counts its own two bytes, so two more are skipped, and
    // the extra 0xFF before the frame marker is padding. JPEG stores height first: 0x20 is 32 and
    // 0x40 is 64.
    EXPECT_EQ(size(jpeg), "64x32");
    EXPECT_EQ(size(std::string("\xFF\xD8\xFF\xDA\x00\x04\x00\x00", 8)), "none"); // scan before any frame
    // A segment length includes its own two bytes, so 0 is impossible and a reader that trusted it
    // could not move forward properly.
    EXPECT_EQ(size(std::string("\xFF\xD8\xFF\xE0\x00\x00", 6)), "none");         // bad length
    EXPECT_EQ(size("GIF89a...."), "none");
    EXPECT_EQ(size(""), "none");
}

} // namespace
