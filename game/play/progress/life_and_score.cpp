/*
 * Shows score, lives, level and elapsed seconds, and passes changes on to the stored progress. The
 * totals are read once at the start; after that each update changes its own total and label and
 * sends the same difference to GameSharedPref, so both must be changed together. HudText
 * separately floats a pooled number up from a given transform.
 */
#include "game/play/progress/life_and_score.hpp"

#include <algorithm>
#include <limits>
#include <string>

#include "game/play/progress/game_shared_pref.hpp"
#include "game/play/util/pool_utils.hpp"
#include "game/play/audio/sound_utils.hpp"
#include "host/core/registry.hpp"
#include "host/render/text_mesh.hpp"
#include "host/tween/tween.hpp"

HOST_REGISTER(LifeAndScore, "LifeAndScore", HOST_FIELD(TxtScore), HOST_FIELD(TxtLife), HOST_FIELD(TxtTime),
              HOST_FIELD(TxtLevel));

namespace {

void SetText(const Host::Ref<Host::UILabel>& label, std::string text) {
    if (label) label->text = std::move(text);
}

int AddFloored(int total, int delta) {
    // The sum is made in 64 bits, so it cannot overflow before the clamp; 3 and -5 give 0.
    long long sum = static_cast<long long>(total) + delta;
    return static_cast<int>(std::clamp<long long>(sum, 0, std::numeric_limits<int>::max()));
}

} // namespace

void LifeAndScore::OnStart() {
    totalScore_ = GameSharedPref::GetScore();
    totalLife_ = GameSharedPref::GetLife();
    SetText(TxtLife, "x" + std::to_string(totalLife_));
    SetText(TxtScore, std::to_string(totalScore_));
    SetText(TxtLevel, "Level " + std::to_string(GameSharedPref::GetMaxLevel()));
    SetText(TxtTime, std::to_string(totalTime_));
    StartRoutine(CountTime());
}

Host::Routine LifeAndScore::CountTime() {
    for (;;) {
        co_await Host::Seconds(1);
        ++totalTime_;
        SetText(TxtTime, std::to_string(totalTime_));
    }
}

void LifeAndScore::UpdateScore(int score, Host::Transform* target) {
    totalScore_ = AddFloored(totalScore_, score);
    SetText(TxtScore, std::to_string(totalScore_));
    GameSharedPref::SetScore(score);
    // When the points earn a life, UpdateLife runs inside this call, so the life label, sound and
    // stored lives change before the popup appears.
    GameSharedPref::SetScoreLife(score, [this] { UpdateLife(1); });
    HudText::Show(target, std::to_string(score));
}

void LifeAndScore::UpdateLife(int life) {
    totalLife_ = AddFloored(totalLife_, life);
    SetText(TxtLife, "x" + std::to_string(totalLife_));
    if (life > 0) SoundUtils::Torvik1Up();
    GameSharedPref::SetLife(life);
}

void HudText::Show(Host::Transform* target, std::string_view text) {
    // Without a target there is no popup, but UpdateScore has already counted the points.
    if (!target) return;
    Host::Transform* hud = Pelmora::PoolUtils::Spawn(kPoolName, target->Position());
    if (!hud) return;
    if (auto* mesh = hud->GameObject().GetComponent<Host::TextMesh>()) mesh->text = std::string(text);
    Host::Transform* moved = hud;
    // The number rises one unit in 0.7 s and goes back to the pool only when that move is
    // complete.
    Host::Tween::MoveY(*hud, hud->Position().y + 1, 0.7f).OnComplete([moved] {
        Pelmora::PoolUtils::Despawn(*moved);
    });
}
