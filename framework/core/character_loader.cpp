/*
 * Switches characters on after a delay and then tells listeners about each one. SetCharacter
 * registers the loader and compares its id with the requested ids; a match, or a loader without an
 * id, starts the DoLoad coroutine. The ShouldLoad functions edit those ids, so they must run
 * before SetCharacter, which tests them once. MultiCharacterLoader starts from OnStart instead and
 * picks several characters by id from its own table.
 */
#include "framework/core/character_loader.hpp"

#include <algorithm>

#include "framework/core/character.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(CharacterLoader, "Kinetra::CharacterLoader", HOST_FIELD(character), HOST_FIELD(delay), HOST_FIELD(characterId));
HOST_STRUCT(IdToCharacter, HOST_FIELD(id), HOST_FIELD(character));
HOST_REGISTER(MultiCharacterLoader, "Kinetra::MultiCharacterLoader", HOST_BASE(CharacterLoader), HOST_FIELD(characters));

void CharacterLoader::Register() {
    auto& list = characterLoaders;
    // Entries whose loader is gone are purged here, so the list does not grow as loaders come and
    // go.
    list.erase(std::remove_if(list.begin(), list.end(), [](const Host::Ref<CharacterLoader>& r) { return !r; }), list.end());
    for (auto& r : list)
        if (r.Get() == this) return; // registered once
    list.emplace_back(this);
}

void CharacterLoader::SetCharacter(Kinetra::Character* player) {
    character = player;
    Register();
    // With characterId "a" and requested ids {"b"}, both flags are false and the loader is only
    // registered. Having no request list at all also counts as not chosen.
    const bool always = !characterId || characterId->empty();
    const bool chosen = !always && charactersToLoad &&
                        std::find(charactersToLoad->begin(), charactersToLoad->end(), *characterId) != charactersToLoad->end();
    if (always || chosen) LoadCharacter();
}

void CharacterLoader::LoadCharacter() { StartRoutine(DoLoad()); }

Host::Routine CharacterLoader::DoLoad() {
    co_await Host::Seconds(delay);
    // The reference is read after the wait, so a character replaced or lost during the delay is
    // noticed. The event is raised even when there is none, so handlers must accept a null
    // character.
    if (Kinetra::Character* c = character.Get()) c->GameObject().SetActive(true);
    OnCharacterLoaded();
}

void CharacterLoader::OnCharacterLoaded() { OnCharacterLoaded(character.Get()); }

void CharacterLoader::OnCharacterLoaded(Kinetra::Character* c) {
    if (!CharacterLoaded.HasHandlers()) return;
    CharacterEventArgs args(c);
    CharacterLoaded.Raise(this, args);
}

CharacterLoader* CharacterLoader::GetCharacterLoader() {
    for (auto& r : characterLoaders)
        if (r) return r.Get();
    return nullptr;
}

std::vector<CharacterLoader*> CharacterLoader::GetCharacterLoaders() {
    std::vector<CharacterLoader*> out;
    for (auto& r : characterLoaders)
        if (r) out.push_back(r.Get());
    return out;
}

// Passing null finds the first loader that currently has no character.
CharacterLoader* CharacterLoader::GetCharacterLoaderForCharacter(const Kinetra::Character* c) {
    for (auto& r : characterLoaders)
        if (r && r->character.Get() == c) return r.Get();
    return nullptr;
}

CharacterLoader* CharacterLoader::GetCharacterLoaderForCharacters(const std::string& id) {
    for (auto& r : characterLoaders)
        if (r && r->characterId == id) return r.Get();
    return nullptr;
}

// Replaces earlier requests, whereas ShouldLoadCharacter adds to them and skips duplicates.
void CharacterLoader::ShouldLoadCharacters(std::vector<std::string> ids) { charactersToLoad = std::move(ids); }

void CharacterLoader::ShouldLoadCharacter(const std::string& id) {
    if (!charactersToLoad) charactersToLoad.emplace();
    if (std::find(charactersToLoad->begin(), charactersToLoad->end(), id) == charactersToLoad->end())
        charactersToLoad->push_back(id);
}

void CharacterLoader::ShouldNotLoadCharacter(const std::string& id) {
    if (!charactersToLoad) return;
    auto& l = *charactersToLoad;
    l.erase(std::remove(l.begin(), l.end(), id), l.end());
}

void CharacterLoader::OnDestroy() {
    auto& list = characterLoaders;
    list.erase(std::remove_if(list.begin(), list.end(), [this](const Host::Ref<CharacterLoader>& r) { return !r || r.Get() == this; }),
               list.end());
}

// ---- Several characters

void MultiCharacterLoader::OnStart() {
    // DoLoad dereferences the id list without testing it, so this return has to come before
    // LoadCharacter.
    if (!charactersToLoad || charactersToLoad->empty()) {
        Host::Log::Warning("To use MultiCharacterLoader you must set the characters to load via ShouldLoadCharacter/ShouldLoadCharacters");
        return;
    }
    if (character || (characterId && !characterId->empty()))
        Host::Log::Warning("MultiCharacterLoader ignores the Character/CharacterId setting, instead use the 'characters' map.");
    LoadCharacter();
}

Host::Routine MultiCharacterLoader::DoLoad() {
    // Picked before the wait, in table order, so later changes to the requested ids do not affect
    // this load.
    std::vector<Host::Ref<Kinetra::Character>> picked;
    for (auto& entry : characters)
        if (std::find(charactersToLoad->begin(), charactersToLoad->end(), entry.id) != charactersToLoad->end())
            picked.push_back(entry.character);
    // A framework level manager respawns each picked character here once it exists.
    co_await Host::Seconds(delay);
    int loaded = 0;
    for (auto& c : picked) {
        // A character may have gone during the delay. If one of three picked is gone, loaded ends
        // at 2 and no warning is logged.
        if (!c) continue;
        c->GameObject().SetActive(true);
        OnCharacterLoaded(c.Get());
        ++loaded;
    }
    if (loaded == 0) Host::Log::Warning("No characters were loaded. Check character ids!");
}

} // namespace Kinetra
