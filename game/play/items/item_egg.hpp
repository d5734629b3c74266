#pragma once
#include "game/play/items/item_base.hpp"
#include "host/core/registry.hpp"

namespace Host {
class Collider2D;
struct Collision2D;
} // namespace Host

enum class EggVisibleType { StoneAx = 0, SkateBoard = 1, Milk = 2, Flower = 3, LumifaeFairy = 4, EggPlant = 5, ControlPad = 6, BonusPot = 7 };
enum class EggHiddenType { FireBall = 0, Milk = 1, Key = 2, RubyRing = 3, ExtraLifeDoll = 4, HoneyBee = 5 };
enum class OtherItemType { BonusPot = 0, ControlPad = 1 };

// Level data names the types.
namespace Host {
HOST_ENUM_NAMES(EggVisibleType, {"StoneAx", EggVisibleType::StoneAx}, {"SkateBoard", EggVisibleType::SkateBoard},
                {"Milk", EggVisibleType::Milk}, {"Flower", EggVisibleType::Flower},
                {"LumifaeFairy", EggVisibleType::LumifaeFairy}, {"EggPlant", EggVisibleType::EggPlant},
                {"ControlPad", EggVisibleType::ControlPad}, {"BonusPot", EggVisibleType::BonusPot});
HOST_ENUM_NAMES(EggHiddenType, {"FireBall", EggHiddenType::FireBall}, {"Milk", EggHiddenType::Milk},
                {"Key", EggHiddenType::Key}, {"RubyRing", EggHiddenType::RubyRing},
                {"ExtraLifeDoll", EggHiddenType::ExtraLifeDoll}, {"HoneyBee", EggHiddenType::HoneyBee});
} // namespace Host

// The pooled item an egg of the type releases; nullptr for a value outside the type.
const char* ReleasedItem(EggVisibleType type);
const char* ReleasedItem(EggHiddenType type);

// A visible egg. The hero kicks it away (it breaks where it lands); two of the hero's bullets
// break it at once.
class ItemEgg : public ItemBase, public IEgg {
public:
    static constexpr float kKickX = 3, kKickY = 5;
    static constexpr int kCrashHits = 2;

    float widthEgg = 0.5f;
    EggVisibleType eggType = EggVisibleType::StoneAx;
    bool IsAction = false; // kicked
    int numberCrash = 0;   // bullet hits

    void Catch(Host::GameObject& by) override;

protected:
    void OnCollisionEnter2D(const Host::Collision2D& collision) override;

private:
    void Release();
};

// An egg hidden in the level (its sprite off), hanging without gravity. It pops out when the
// hero, under it, touches it after the character entered its trigger area; then it falls and
// breaks where it lands.
class ItemHiddenEgg : public ItemBase, public IEgg {
public:
    static constexpr float kPopY = 5;

    float widthEgg = 0.5f;
    EggHiddenType eggType = EggHiddenType::FireBall;
    bool IsAction = false; // popped
    int addition = 0;      // character entries into the trigger area

    void Catch(Host::GameObject& by) override;

protected:
    void OnTriggerEnter2D(Host::Collider2D& other) override;
    void OnTriggerExit2D(Host::Collider2D& other) override;
    void OnCollisionEnter2D(const Host::Collision2D& collision) override;

private:
    void Release();
};
