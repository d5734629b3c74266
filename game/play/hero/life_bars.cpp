#include "game/play/hero/life_bars.hpp"

#include "game/play/level/game_manager.hpp"
#include "game/play/hero/torvik.hpp"
#include "host/core/engine.hpp"
#include "host/core/registry.hpp"

HOST_REGISTER(LifeBars, "LifeBars", HOST_FIELD(barList), HOST_FIELD(bars), HOST_FIELD(time), HOST_FIELD(_isStop));

void LifeBars::SetBars(int n) {
    bars = n;
    Show();
}

void LifeBars::UpdateBars(int n) {
    // Saturating: a refill of 99999 on a full bar must not overflow.
    long long sum = static_cast<long long>(bars) + n;
    if (sum > SegmentCount()) {
        bars = SegmentCount();
    } else if (sum <= 0) {
        bars = 0;
        StopAllRoutines();
        drain_ = {};
        // The play scene's manager when there is one; a scene without it still loses its hero.
        if (auto* manager = GameObject().GetEngine().FindObjectOfType<GameManager>()) manager->GameOver();
        else if (auto* hero = Torvik::Instance()) hero->Death();
    } else {
        bars = static_cast<int>(sum);
    }
    Show();
}

void LifeBars::RunBarsTimer() { drain_ = StartRoutine(Drain()); }

void LifeBars::SetTimer(int t) {
    time = t;
    StopBarsTimer();
    RunBarsTimer();
}

void LifeBars::StopBarsTimer() {
    if (drain_) StopRoutine(drain_);
    drain_ = {};
}

Host::Routine LifeBars::Drain() {
    for (;;) {
        co_await Host::Seconds(static_cast<float>(time)); // read afresh before every wait
        if (!_isStop) UpdateBars(-1);
    }
}

void LifeBars::Show() {
    for (auto& bar : barList)
        if (bar) bar->SetActive(false);
    for (int i = 0; i < bars && i < SegmentCount(); ++i)
        if (barList[i]) barList[i]->SetActive(true);
}
