#pragma once
#include "framework/core/character_reference.hpp"
#include "host/core/component.hpp"
#include "host/core/ref.hpp"

namespace Kinetra {

// A solid, kinematic collider on a character's child that physics objects push against.
class CharacterPhysicsCollider : public Host::Component, public ICharacterReference {
public:
    Host::Ref<Kinetra::Character> myCharacter;
    Kinetra::Character* Character() const override { return myCharacter.Get(); }
    void OnStart() override;
};

} // namespace Kinetra
