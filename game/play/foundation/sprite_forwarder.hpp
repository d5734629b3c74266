#pragma once
#include "host/core/component.hpp"
#include "host/core/ref.hpp"
#include "host/render/sprite_renderer.hpp"

// Holds the renderer that another object's sprite is forwarded to; set in the level editor.
class SpriteForwarder : public Host::Component {
public:
    Host::Ref<Host::SpriteRenderer> proxyRenderer;
};
