#pragma once
#include <string_view>

#include "host/core/game_object.hpp"
#include "host/core/math.hpp"
#include "host/core/transform.hpp"

// Copies a template resource (assets/resources/<path>.template.json) into the scene.
class PrefapUtils {
public:
    // The copy, named after the last non-empty segment of `path`, set active or inactive and
    // placed under `parent` (none: the scene root, keeping the template's pose). None when no
    // template exists at `path`; nothing is created then.
    static Host::GameObject* LoadTemplate(std::string_view path, bool setActive, Host::Transform* parent);
    // As above; then the local scale becomes `scale` on every axis and the world position
    // `position`.
    static Host::GameObject* LoadTemplate(std::string_view path, bool setActive, Host::Transform* parent,
                                          float scale, Host::Vector3 position);

    // The first T on the copy; nullptr when there is no copy or it has no T.
    template <class T>
    static T* LoadTemplate(std::string_view path, bool setActive, Host::Transform* parent) {
        Host::GameObject* obj = LoadTemplate(path, setActive, parent);
        return obj ? obj->GetComponent<T>() : nullptr;
    }
    template <class T>
    static T* LoadTemplate(std::string_view path, bool setActive, Host::Transform* parent, float scale,
                           Host::Vector3 position) {
        Host::GameObject* obj = LoadTemplate(path, setActive, parent, scale, position);
        return obj ? obj->GetComponent<T>() : nullptr;
    }

    // The last non-empty segment of a path split at "/" ("Levels/Level3/" gives "Level3").
    static std::string_view LastSegment(std::string_view path);
};
