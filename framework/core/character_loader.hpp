/*
 * Declares how a level's loaders are found and which character ids they are asked to load. The
 * list of loaders and the list of ids are static, so every loader shares them, while the
 * character, delay, id and event belong to one instance. The variant for several characters
 * replaces the start step and the load routine and inherits the rest.
 */
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "framework/core/character_events.hpp"
#include "host/core/component.hpp"
#include "host/core/routine.hpp"

namespace Kinetra {

class Character;

// The registry through which level objects find the level's character and learn when it
// has been switched on. A loader registers only through SetCharacter.
class CharacterLoader : public Host::Component {
public:
    Host::Ref<Kinetra::Character> character;
    float delay = 0;
    std::optional<std::string> characterId;
    EventHandler<CharacterEventArgs> CharacterLoaded;

    void SetCharacter(Kinetra::Character* player);
    virtual void OnCharacterLoaded();
    virtual void OnCharacterLoaded(Kinetra::Character* c);
    virtual void LoadCharacter();
    // Virtual so that a variant can replace the load routine alone; MultiCharacterLoader does so
    // to work from its own list.
    virtual Host::Routine DoLoad();

    static CharacterLoader* GetCharacterLoader();
    static std::vector<CharacterLoader*> GetCharacterLoaders();
    static CharacterLoader* GetCharacterLoaderForCharacter(const Kinetra::Character* c);
    static CharacterLoader* GetCharacterLoaderForCharacters(const std::string& id);
    static void ShouldLoadCharacters(std::vector<std::string> ids);
    static void ShouldLoadCharacter(const std::string& id);
    static void ShouldNotLoadCharacter(const std::string& id);
    // Returns the shared list by reference, so a caller that keeps the reference sees later
    // changes.
    static const std::optional<std::vector<std::string>>& CharactersToLoad() { return charactersToLoad; }

    void OnDestroy() override;

protected:
    void Register();
    static inline std::vector<Host::Ref<CharacterLoader>> characterLoaders;
    // An unset optional is distinct from an empty list, so test for a value before reading it.
    static inline std::optional<std::vector<std::string>> charactersToLoad;
};

struct IdToCharacter {
    std::string id;
    Host::Ref<Kinetra::Character> character;
};

// Loads several characters chosen by id (see ShouldLoadCharacter).
class MultiCharacterLoader : public CharacterLoader {
public:
    std::vector<IdToCharacter> characters;
    void OnStart() override;
    Host::Routine DoLoad() override;
};

} // namespace Kinetra
