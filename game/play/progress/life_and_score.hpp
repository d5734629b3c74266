#pragma once
#include <string_view>

#include "game/play/foundation/singleton_game.hpp"
#include "host/core/ref.hpp"
#include "host/core/routine.hpp"
#include "host/core/transform.hpp"
#include "host/ui/ui_label.hpp"

// The running level's counters and their labels: score, lives, level and play time. Score
// and lives are written through to stored progress; every 5000 points give a life.
class LifeAndScore : public Pelmora::SingletonGame<LifeAndScore> {
public:
    Host::Ref<Host::UILabel> TxtScore;
    Host::Ref<Host::UILabel> TxtLife;
    Host::Ref<Host::UILabel> TxtTime;
    Host::Ref<Host::UILabel> TxtLevel;

    int totalScore() const { return totalScore_; }
    int totalLife() const { return totalLife_; }
    int totalTime() const { return totalTime_; }

    // Adds points (never below 0 in all), stores them, counts them toward the next life and
    // floats them up from `target`.
    void UpdateScore(int score, Host::Transform* target);
    // Adds lives (never below 0 in all); a gain plays the 1-up sound.
    void UpdateLife(int life);

protected:
    void OnStart() override;

private:
    Host::Routine CountTime();
    int totalScore_ = 0;
    int totalLife_ = 0;
    int totalTime_ = 0;
};

// Points floating up where they were earned: the pooled text "HudText" rises 1 unit in 0.7 s
// and goes back to its pool.
class HudText {
public:
    static constexpr const char* kPoolName = "HudText";
    static void Show(Host::Transform* target, std::string_view text);
};
