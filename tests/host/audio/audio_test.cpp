/*
 * Plays sample sounds through the engine's audio service and checks what sources, channels and
 * one-shots report as time passes. The tests run on the silent device, so they rely on playing
 * state and position and not on what is heard. Most put clips on sources, start them and let the
 * scene run for a chosen time. The numbers rest on two clips: the music lasts 2 s and the click
 * 0.08 s.
 */
#include <gtest/gtest.h>

#include "host/audio/audio.hpp"
#include "host/core/game_object.hpp"
#include "host/core/log.hpp"
#include "host/core/test_scene.hpp"

namespace {

Host::EngineConfig SampleAssets() {
    Host::EngineConfig c;
    c.assetRoot = TORVIK_ASSETS_DIR;
    return c;
}

class AudioTest : public testing::Test {
protected:
    // audio_ refers into the engine owned by scene_, so scene_ has to be declared, and so
    // initialised, first.
    AudioTest() : scene_(SampleAssets()), audio_(scene_.GetEngine().Service<Host::Audio>()) {}
    Host::AudioSource& Source(const std::string& name, const std::string& clip, bool loop) {
        auto& s = scene_.Create(name).AddComponent<Host::AudioSource>();
        s.clip = audio_.Clip(clip);
        s.loop = loop;
        return s;
    }
    Host::TestScene scene_;
    Host::Audio& audio_;
};

TEST_F(AudioTest, ClipsAreFoundByPathAndKnowTheirLength) {
    auto music = audio_.Clip("sample/sounds/music");
    ASSERT_TRUE(music);
    EXPECT_EQ(music->Name(), "music");
    EXPECT_NEAR(music->Length(), 2.0f, 1e-3);
    auto click = audio_.Clip("sample/sounds/click");
    ASSERT_TRUE(click);
    EXPECT_NEAR(click->Length(), 0.08f, 1e-3);
    EXPECT_EQ(audio_.Clip("sample/sounds/music"), music); // loaded once
    EXPECT_TRUE(audio_.Silent());
}

TEST_F(AudioTest, TheSilentDeviceMixesInSmallBuffersSoItClosesAtOnce) {
    ASSERT_TRUE(audio_.Silent());
    EXPECT_GT(audio_.BufferFrames(), 0);
    EXPECT_LE(audio_.BufferFrames(), 128);
    auto click = audio_.Clip("sample/sounds/click");
    ASSERT_TRUE(click);
    EXPECT_NEAR(click->Length(), 0.08f, 1e-3); // still decoded, whatever the device's rate
    audio_.Shutdown();
    EXPECT_EQ(audio_.BufferFrames(), 0);
}

TEST_F(AudioTest, AMissingClipIsNoneAndReportedOnce) {
    Host::LogCapture log;
    EXPECT_FALSE(audio_.Clip("sample/sounds/nothing"));
    EXPECT_FALSE(audio_.Clip("sample/sounds/nothing"));
    // The path climbs out of the asset root, so it gives no clip.
    EXPECT_FALSE(audio_.Clip("../outside"));
    // Two requests but one message: code that asks every frame does not flood the log.
    EXPECT_EQ(log.Count("Audio clip 'sample/sounds/nothing' not found"), 1);
}

TEST_F(AudioTest, SeveralLoopingMusicsPlayAtOnceOnTheirOwnChannels) {
    auto& a = Source("Level", "sample/sounds/music", true);
    auto& b = Source("Boss", "sample/sounds/music", true);
    // Channels differ before anything plays, so the second Play cannot cut off the first.
    EXPECT_NE(a.Channel(), b.Channel());
    a.Play();
    b.Play();
    scene_.RunFor(5); // longer than the clip: they loop
    EXPECT_TRUE(a.IsPlaying());
    EXPECT_TRUE(b.IsPlaying());
    // 5 s of a 2 s loop is two whole passes and 1 s of the third.
    EXPECT_NEAR(a.Time(), 1.0f, 0.02f);
    b.Stop();
    EXPECT_FALSE(b.IsPlaying());
    EXPECT_TRUE(a.IsPlaying());
    a.loop = false; // ends with its current pass
    // The pass is 1 s in and has 1 s left, so 1.1 s takes it past its end.
    scene_.RunFor(1.1f);
    EXPECT_FALSE(a.IsPlaying());
}

TEST_F(AudioTest, APlayEndsAfterTheClipsLengthEvenWhenTheGameIsPaused) {
    auto& s = Source("Sound", "sample/sounds/music", false);
    scene_.GetEngine().TimeScale(0);
    s.Play();
    // Still playing at 1.5 s of 2 s. The paused second does not count, and the last 0.6 s brings
    // the total to 2.1 s.
    scene_.RunFor(1.5f);
    EXPECT_TRUE(s.IsPlaying());
    s.Pause();
    scene_.RunFor(1);
    EXPECT_TRUE(s.IsPaused());
    EXPECT_FALSE(s.IsPlaying());
    s.UnPause();
    scene_.RunFor(0.6f);
    EXPECT_FALSE(s.IsPlaying());
}

TEST_F(AudioTest, OneShotsOverlapAndEachEndsAfterItsLength) {
    auto& s = Source("Player", "sample/sounds/music", false);
    auto click = audio_.Clip("sample/sounds/click");
    s.PlayOneShot(click);
    s.PlayOneShot(click, 0.5f);
    EXPECT_EQ(audio_.OneShotsPlaying(), 2);
    EXPECT_FALSE(s.IsPlaying()); // one-shots are not the source's clip
    scene_.RunFor(0.1f);
    EXPECT_EQ(audio_.OneShotsPlaying(), 0);
}

TEST_F(AudioTest, ASourceStopsWhenDisabledAndPlaysOnStartWhenAsked) {
    auto& obj = scene_.Create("Music");
    auto& s = obj.AddComponent<Host::AudioSource>();
    s.clip = audio_.Clip("sample/sounds/music");
    s.loop = true;
    s.playOnStart = true;
    scene_.Step();
    EXPECT_TRUE(s.IsPlaying());
    // Takes effect at once: no frame runs before the check.
    obj.SetActive(false);
    EXPECT_FALSE(s.IsPlaying());
}

TEST_F(AudioTest, MasterVolumeStaysInRange) {
    audio_.Volume(0.25f);
    EXPECT_FLOAT_EQ(audio_.Volume(), 0.25f);
    // Above the range, so it is held at 1.
    audio_.Volume(3);
    EXPECT_FLOAT_EQ(audio_.Volume(), 1);
}

TEST_F(AudioTest, ChannelsAreReusedAfterASourceGoes) {
    auto& a = Source("A", "sample/sounds/click", false);
    // Copied now, because a must not be used once its object is destroyed.
    int ch = a.Channel();
    scene_.GetEngine().Destroy(a.GameObject());
    // Lets the destruction complete, which gives the channel back before the next source asks for
    // one.
    scene_.Step();
    auto& b = Source("B", "sample/sounds/click", false);
    EXPECT_EQ(b.Channel(), ch);
}

} // namespace
