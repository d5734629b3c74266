#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/event_args.hpp"
#include "host/core/ref.hpp"

namespace Kinetra {

struct ScoreEventArgs : EventArgs {
    int Change = 0;
    int Current = 0;
    std::string ScoreType;
    ScoreEventArgs() = default;
    explicit ScoreEventArgs(std::string scoreType) : ScoreType(std::move(scoreType)) {}
    void UpdateScore(int change, int current) {
        Change = change;
        Current = current;
    }
};

// One score per score-type text, kept for the whole process. Stored under
// "KX_SCOREMANAGER" + the type only while persistence of that type is switched on.
class ScoreManager : public Host::Object {
public:
    static constexpr std::string_view KX_SCORE_ID = "KX_SCOREMANAGER";

    std::string scoreType;
    bool saveScoreToPreferences = false;
    EventHandler<ScoreEventArgs> ScoreChanged;

    // The registry of `type` (exact text), made on first use.
    static ScoreManager& GetInstanceForType(const std::string& type);
    static void PersistScores(const std::string& type, bool persist);

    void Init(const std::string& type);
    int Score() const { return currentScore; }
    void AddScore(int amount);
    void ResetScore();
    virtual void Save();
    virtual void Load();

protected:
    void Raise(int change);

    int currentScore = 0;
    std::unique_ptr<ScoreEventArgs> scoreEventArgs; // one record for every raise

    static inline std::vector<std::unique_ptr<ScoreManager>> instances;
    static inline std::vector<std::string> instanceTypes;
};

} // namespace Kinetra
