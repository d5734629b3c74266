/*
 * Copies a template into the scene and sets the copy up inside one batch. Both LoadTemplate
 * overloads go through Load and differ only in whether they pass a Placement. LastSegment names
 * the copy and also screens out paths that hold no name.
 */
#include "game/play/util/prefap_utils.hpp"

#include <optional>
#include <string>

#include "host/core/engine.hpp"
#include "host/core/log.hpp"
#include "host/core/resource_path.hpp"

namespace {

struct Placement {
    float scale;
    Host::Vector3 position;
};

Host::GameObject* Load(std::string_view path, bool setActive, Host::Transform* parent,
                       std::optional<Placement> placement) {
    Host::Engine* engine = Host::Engine::Current();
    // An empty path, or one made only of slashes, gives nullptr without a log line, unlike a path
    // that leaves the resources.
    if (!engine || PrefapUtils::LastSegment(path).empty()) return nullptr;
    if (!Host::IsSafeResourcePath(path)) {
        Host::Log::Error("PrefapUtils: '" + std::string(path) + "' is not a path inside the resources");
        return nullptr;
    }
    auto tpl = engine->LoadTemplate(path);
    if (!tpl) return nullptr;
    // One batch: the copy's creation hooks see its name, parent and pose, and an inactive copy
    // gets them only when it is first switched on.
    engine->BeginBatch();
    // The returns above all come before the batch is opened. From here the code must reach
    // EndBatch even when no copy was made, so do not add a return in between.
    Host::GameObject* obj = engine->Instantiate(*tpl, nullptr);
    if (obj) {
        obj->Name(std::string(PrefapUtils::LastSegment(path)));
        obj->SetActive(setActive);
        if (parent) obj->Transform().SetParent(parent);
        if (placement) {
            // The parent is already set, so this scale is relative to it. The world position comes
            // last so that the steps before it cannot shift it.
            obj->Transform().LocalScale(Host::Vector3::One() * placement->scale);
            obj->Transform().Position(placement->position);
        }
    }
    engine->EndBatch();
    return obj;
}

} // namespace

std::string_view PrefapUtils::LastSegment(std::string_view path) {
    while (!path.empty() && path.back() == '/')
        path.remove_suffix(1);
    size_t slash = path.rfind('/');
    // The result is a view into the caller's text and must not outlive it; Load copies it into a
    // string for the name.
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

Host::GameObject* PrefapUtils::LoadTemplate(std::string_view path, bool setActive, Host::Transform* parent) {
    return Load(path, setActive, parent, std::nullopt);
}

Host::GameObject* PrefapUtils::LoadTemplate(std::string_view path, bool setActive, Host::Transform* parent,
                                            float scale, Host::Vector3 position) {
    return Load(path, setActive, parent, Placement{scale, position});
}
