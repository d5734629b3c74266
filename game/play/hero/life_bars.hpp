#pragma once
#include <vector>

#include "game/play/foundation/singleton_game.hpp"
#include "host/core/game_object.hpp"
#include "host/core/ref.hpp"
#include "host/core/routine.hpp"

// The hero's energy bar: a row of segment objects, one shown per full segment. It loses one
// segment every `time` seconds of game time; when it empties the hero dies.
class LifeBars : public Pelmora::SingletonGame<LifeBars> {
public:
    std::vector<Host::Ref<Host::GameObject>> barList;
    int bars = 0;
    int time = 4;
    bool _isStop = false;

    // Shows the first `n` segments (called once at level start).
    void SetBars(int n);
    // Adds `n` segments (negative drains); empty ends the drain and the hero's life.
    void UpdateBars(int n);
    // Starts the drain.
    void RunBarsTimer();
    // `time` = t, then the drain starts again.
    void SetTimer(int t);
    void StopLifeBar() { _isStop = true; }
    // Ends the running drain, if any.
    void StopBarsTimer();

    int SegmentCount() const { return static_cast<int>(barList.size()); }

private:
    Host::Routine Drain();
    void Show();
    Host::RoutineHandle drain_;
};
