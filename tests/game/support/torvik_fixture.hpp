#pragma once
// A small headless level for the hero: ground, a framework character with the hero's real air
// movement, the hero on a child object with its trigger box and animator, the energy bar, the
// counters, the sound manager and the controls switch. Its assets are the game's own sounds,
// art and bullet templates, with stand-ins for the pooled effects of later levels.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/core/movement/air_movement.hpp"
#include "framework/core/movement/ground_movement.hpp"
#include "framework/core/movement/movement_variable.hpp"
#include "framework/movements/air/air_movement_variable.hpp"
#include "framework/input/touch_button.hpp"
#include "game/play/enemies/enemy_base.hpp"
#include "game/play/progress/life_and_score.hpp"
#include "game/play/hero/life_bars.hpp"
#include "game/play/audio/sound_manager.hpp"
#include "game/play/hero/torvik.hpp"
#include "game/play/hero/torvik_bullet.hpp"
#include "game/play/hero/torvik_controller.hpp"
#include "host/anim/animator.hpp"
#include "host/audio/audio.hpp"
#include "host/input/input.hpp"
#include "host/core/log.hpp"
#include "host/physics/collider2d.hpp"
#include "host/pools/pools.hpp"
#include "host/render/camera.hpp"
#include "host/render/sprite_renderer.hpp"
#include "host/storage/player_settings.hpp"
#include "host/core/test_scene.hpp"
#include "framework/support/character_fixture.hpp"
#include "support/temp_assets.hpp"

namespace GameTest {

// An enemy that counts its deaths; Death() marks it dead at once, as every enemy does.
struct CountingEnemy : EnemyBase {
    int deaths = 0;
    void Movement() override {}
    void Death() override {
        IsDeath = true;
        ++deaths;
    }
};

class HeroAssets : public TempAssets {
public:
    HeroAssets() {
        const std::filesystem::path game = TORVIK_ASSETS_DIR;
        std::filesystem::create_directories(std::filesystem::path(Root()) / "resources");
        std::filesystem::create_directory_symlink(game / "sounds", std::filesystem::path(Root()) / "sounds");
        std::filesystem::create_directory_symlink(game / "game", std::filesystem::path(Root()) / "game");
        for (const char* name : {"SoundManager", "sound_pool", "TorvikBulletStone", "TorvikBulletFireBall"})
            std::filesystem::copy_file(game / "resources" / (std::string(name) + ".template.json"),
                                       std::filesystem::path(Root()) / "resources" / (std::string(name) + ".template.json"));
        Write("resources/Explosion.template.json", R"({"objects": [{"id": 1, "name": "Explosion"}]})");
        Write("resources/HudText.template.json", R"({"objects": [{"id": 1, "name": "HudText"}]})");
        // The level the flow loads when a level manager is made on demand.
        Write("resources/Stage1_1.template.json", R"({"objects": [{"id": 1, "name": "Stage1_1"}]})");
    }
};

class HeroTest : public testing::Test {
protected:
    static constexpr int kBars = 10;
    static constexpr Host::Vector2 kFeet{3, 1};

    HeroTest()
        : scene_(assets_.Config()), engine_(scene_.GetEngine()), store_(engine_.Service<Host::PlayerSettings>()),
          keys_(engine_.Service<Host::Input>()) {
        store_.SetInt("music", 1);
        store_.SetInt("sound", 1);
        auto& cam = scene_.Create("Camera");
        cam.Tag("MainCamera");
        cam.Transform().Position({0, 0, -10});
        cam.AddComponent<Host::Camera>();
        TestSupport::BuildRows(engine_, {"##########"});
        Host::GameObject* sound = engine_.Instantiate("SoundManager");
        soundManager_ = sound ? sound->GetComponent<Pelmora::SoundManager>() : nullptr;

        auto& bar = scene_.Create("LifeBars");
        bars_ = &bar.AddComponent<LifeBars>();
        for (int i = 0; i < kBars; ++i) bars_->barList.push_back(&scene_.Create("Bar", &bar.Transform()));
        bars_->SetBars(kBars);
        score_ = &scene_.Create("LifeAndScore").AddComponent<LifeAndScore>();
    }

    // The character and its hero, then the controls switch (optionally with a fire button):
    // the order a level template and the play scene make them in.
    void MakeHero(bool withFireButton = false) {
        engine_.BeginBatch();
        auto& o = scene_.Create("Character");
        o.Tag("Player");
        o.Layer(2);
        o.Transform().Position({kFeet.x, kFeet.y + 0.8f, 0});
        body_.object = &o;
        body_.input = &o.AddComponent<TestSupport::ScriptedInput>();
        o.AddComponent<Kinetra::Gravity>().gravity = -30;
        o.AddComponent<Kinetra::BaseCollisions>();
        body_.character = &o.AddComponent<Kinetra::Character>();
        body_.character->input = body_.input;
        body_.character->layerMask = body_.character->geometryLayerMask = groundLayers_;
        TestSupport::AddBoxRays(*body_.character);
        // The hero's ground and air movements, made through their wrappers as a level makes them.
        auto& ground = o.AddComponent<Kinetra::GroundMovement>();
        ground.MovementType("GroundMovement_Digital");
        ground.MovementData({Kinetra::MovementVariable(4.0f)});
        auto& air = o.AddComponent<Kinetra::AirMovement>();
        air.MovementType("AirMovement_Variable");
        air.MovementData(Kinetra::AirMovement_Variable::DefaultMovementData());
        auto& sprite = scene_.Create("Sprite", &body_.object->Transform());
        sprite.AddComponent<Host::SpriteRenderer>();
        anim_ = &sprite.AddComponent<Host::Animator>();
        anim_->Controller(Host::AnimatorController::Load("game/torvik"));
        auto& heroObject = scene_.Create("Torvik", &body_.object->Transform());
        heroObject.Layer(2);
        auto& box = heroObject.AddComponent<Host::BoxCollider2D>();
        box.Size({0.7f, 1.2f});
        box.IsTrigger(true);
        gunTip_ = &scene_.Create("GunTip", &heroObject.Transform());
        gunTip_->Transform().LocalPosition({0.5f, 0.1f, 0});
        hero_ = &heroObject.AddComponent<Torvik>();
        hero_->anim = anim_;
        hero_->gunTip = &gunTip_->Transform();
        engine_.EndBatch();
        if (withFireButton) {
            auto& fire = scene_.Create(TorvikController::kFireButtonName);
            fire.Transform().Position({-4, 3, 0});
            fire.AddComponent<Host::BoxCollider2D>().Size({2, 2});
            fireButton_ = &fire.AddComponent<Kinetra::TouchButton>();
        }
        controller_ = &scene_.Create("TorvikController").AddComponent<TorvikController>();
        Step();
    }

    void Step(int frames = 1) { scene_.Step(frames); }
    void RunFor(float seconds) { scene_.RunFor(seconds); }
    double Now() const { return engine_.Time(); }

    // A thing touching the hero from the next physics step: a trigger box tagged `tag` on the
    // hero's position.
    Host::GameObject& Touching(const std::string& tag, const std::string& name = "Thing") {
        auto& o = scene_.Create(name);
        o.Tag(tag);
        o.Transform().Position(hero_->Transform().Position());
        o.AddComponent<Host::BoxCollider2D>().IsTrigger(true);
        return o;
    }

    // Clip names of the one-shot players in use (each is given back after its clip's length).
    std::vector<std::string> OneShots() {
        std::vector<std::string> names;
        Host::Pool& pool = engine_.Service<Host::Pools>().Get("Pool_Sound");
        for (auto* source : engine_.FindObjectsOfType<Host::AudioSource>())
            if (pool.Owns(source->GameObject()) && source->clip) names.push_back(source->clip->Name());
        return names;
    }
    int Playing(const std::string& clip) {
        int n = 0;
        for (const auto& name : OneShots()) n += name == clip;
        return n;
    }
    // The pooled objects named `name` in use.
    std::vector<Host::GameObject*> Spawned(const std::string& name) {
        std::vector<Host::GameObject*> out;
        for (auto* o : engine_.Objects(false))
            if (o->Name() == name && engine_.Service<Host::Pools>().Get("Pools").Owns(*o)) out.push_back(o);
        return out;
    }
    int Popups() const { return log_.Count("ShellCalls: ShowSaveLifePopup"); }
    bool Gone(Host::GameObject& o) const { return o.IsDestroying(); }

    Host::LogCapture log_;
    HeroAssets assets_;
    Host::TestScene scene_;
    Host::Engine& engine_;
    Host::PlayerSettings& store_;
    Host::Input& keys_;
    Pelmora::SoundManager* soundManager_ = nullptr;
    LifeBars* bars_ = nullptr;
    LifeAndScore* score_ = nullptr;
    // The framework character the hero rides.
    struct Body {
        Host::GameObject* object = nullptr;
        Kinetra::Character* character = nullptr;
        TestSupport::ScriptedInput* input = nullptr;
        float FeetY() const { return object->Transform().Position().y - 0.8f; }
    } body_;
    // The layers the character stands on and collides with (set before MakeHero).
    int groundLayers_ = 1;
    Host::Animator* anim_ = nullptr;
    Host::GameObject* gunTip_ = nullptr;
    Torvik* hero_ = nullptr;
    TorvikController* controller_ = nullptr;
    Kinetra::TouchButton* fireButton_ = nullptr;
};

} // namespace GameTest
