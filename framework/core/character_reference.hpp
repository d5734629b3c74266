#pragma once
#include "host/core/component.hpp"
#include "host/core/ref.hpp"

namespace Kinetra {

class Character;

// What a character's child objects answer when asked whose they are.
class ICharacterReference {
public:
    virtual ~ICharacterReference() = default;
    virtual Kinetra::Character* Character() const = 0;
};

// Lets a child object of a character find it.
class CharacterReference : public Host::Component, public ICharacterReference {
public:
    Host::Ref<Kinetra::Character> character;
    Kinetra::Character* Character() const override { return character.Get(); }
    void OnStart() override;
};

} // namespace Kinetra
