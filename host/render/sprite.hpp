#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/engine.hpp"
#include "host/core/math.hpp"
#include "host/core/registry.hpp"
#include "host/render/texture.hpp"

namespace Host {

// A pixel rectangle of an image, from its top-left corner.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PixelRect&) const = default;
};

struct SpriteFrameData {
    std::string name;
    PixelRect rect;
    Vector2 pivot{0.5f, 0.5f}; // 0..1 of the rect, from its bottom-left corner
};

// A named sequence of an atlas's sprites.
struct SpriteClip {
    std::string name;
    std::vector<int> frames; // sprite indices in the atlas
    float frameTime = 0.1f;  // seconds per frame
    bool loop = true;
    float Length() const { return frameTime * static_cast<float>(frames.size()); }
};

// A PNG image with its table of sprites and clips (see docs/presentation.md for the file format).
class SpriteAtlas {
public:
    const std::string& Path() const { return path_; }
    const std::shared_ptr<Texture>& Image() const { return texture_; }
    float PixelsPerUnit() const { return pixelsPerUnit_; }
    int SpriteCount() const { return static_cast<int>(sprites_.size()); }
    const SpriteFrameData& SpriteAt(int index) const { return sprites_.at(static_cast<size_t>(index)); }
    int FindSprite(std::string_view name) const;
    const SpriteClip* FindClip(std::string_view name) const;
    const std::vector<SpriteClip>& Clips() const { return clips_; }

    // Reads an atlas file; nullptr with `error` set when the file or its image is unusable.
    static std::shared_ptr<SpriteAtlas> LoadFile(const std::string& file, const std::string& path,
                                                 std::string& error);

private:
    std::string path_;
    std::shared_ptr<Texture> texture_;
    float pixelsPerUnit_ = 100;
    std::vector<SpriteFrameData> sprites_;
    std::vector<SpriteClip> clips_;
};

// One sprite of an atlas, or none. Cheap to copy; it keeps its atlas alive.
class Sprite {
public:
    Sprite() = default;
    Sprite(std::shared_ptr<const SpriteAtlas> atlas, int index) : atlas_(std::move(atlas)), index_(index) {}

    // A sprite by reference "atlas/path/name" (the atlas file is assets/atlas/path.atlas.json);
    // none, with an error logged, when the atlas or the sprite does not exist.
    static Sprite Load(std::string_view reference);

    explicit operator bool() const { return atlas_ && index_ >= 0; }
    bool operator==(const Sprite& o) const { return atlas_ == o.atlas_ && index_ == o.index_; }

    const std::string& Name() const;
    // "atlas/path/name"; empty for none.
    std::string Reference() const;
    const SpriteAtlas* Atlas() const { return atlas_.get(); }
    const std::shared_ptr<const SpriteAtlas>& AtlasHandle() const { return atlas_; }
    int Index() const { return index_; }
    PixelRect Rect() const;
    Vector2 Pivot() const;
    // Size in world units (pixels over the atlas's pixels per unit).
    Vector2 Size() const;
    // Another sprite of the same atlas by name; none when it has no such sprite.
    Sprite Sibling(std::string_view name) const;

private:
    std::shared_ptr<const SpriteAtlas> atlas_;
    int index_ = -1;
};

// The atlases of one engine, loaded once by path.
class SpriteLibrary final : public Subsystem {
public:
    explicit SpriteLibrary(Engine& engine) : engine_(engine) {}
    // nullptr, with an error logged once, when the atlas cannot be loaded.
    std::shared_ptr<const SpriteAtlas> Atlas(std::string_view path);
    Sprite Find(std::string_view reference);
    // A clip by reference "atlas/path/clip"; nullptr when missing.
    const SpriteClip* FindClip(std::string_view reference,
                               std::shared_ptr<const SpriteAtlas>* atlasOut = nullptr);

private:
    Engine& engine_;
    std::map<std::string, std::shared_ptr<const SpriteAtlas>, std::less<>> atlases_;
};

// Splits "a/b/name" into "a/b" and "name"; false without a '/'.
bool SplitReference(std::string_view reference, std::string_view& atlas, std::string_view& name);

template <> struct FieldCodec<Sprite> {
    static bool Read(const DataValue& v, Sprite& out, LoadContext& ctx);
    static DataValue Write(const Sprite& v, SaveContext&);
};

} // namespace Host
