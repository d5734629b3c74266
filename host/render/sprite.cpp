/*
 * Loads sprite atlases from their JSON tables and hands out sprites as an atlas plus an index into
 * it. A reference such as "atlas/name" is split at its last slash; the library finds the atlas in
 * its cache or loads it, then looks the name up. Sprite's accessors read from that atlas and give
 * neutral values for an empty sprite. The field codec at the end stores a sprite as its reference
 * and loads it back by the same path.
 */
#include "host/render/sprite.hpp"

#include <filesystem>

#include "host/core/data_value.hpp"
#include "host/core/log.hpp"
#include "host/core/resource_path.hpp"

namespace Host {
namespace {
bool ReadInts(const DataValue* v, int* out, int count) {
    // The list must have exactly `count` numbers. Fractions are cut off, so 3.9 becomes 3. `out`
    // may be partly written when this fails.
    if (!v || !v->IsArray() || static_cast<int>(v->AsArray().size()) != count) return false;
    for (int i = 0; i < count; ++i) {
        const auto& e = v->AsArray()[static_cast<size_t>(i)];
        if (!e.IsNumber()) return false;
        out[i] = static_cast<int>(e.AsNumber());
    }
    return true;
}
// Name returns a reference, so an empty sprite needs a string that outlives the call.
const std::string& EmptyString() {
    static const std::string empty;
    return empty;
}
} // namespace

bool SplitReference(std::string_view reference, std::string_view& atlas, std::string_view& name) {
    // The last slash divides, since an atlas path may have folders: "ui/icons/coin" gives
    // "ui/icons" and "coin". "coin", "/coin" and "ui/" are refused and leave the outputs
    // untouched. Both results point into `reference` and last only as long as its text.
    auto slash = reference.rfind('/');
    if (slash == std::string_view::npos || slash == 0 || slash + 1 >= reference.size()) return false;
    atlas = reference.substr(0, slash);
    name = reference.substr(slash + 1);
    return true;
}

int SpriteAtlas::FindSprite(std::string_view name) const {
    for (size_t i = 0; i < sprites_.size(); ++i)
        if (sprites_[i].name == name) return static_cast<int>(i);
    return -1;
}

const SpriteClip* SpriteAtlas::FindClip(std::string_view name) const {
    for (const auto& c : clips_)
        if (c.name == name) return &c;
    return nullptr;
}

// Faults that concern the whole atlas, such as an unreadable table or image or a bad scale, return
// null with `error` set. A bad sprite or clip only costs that entry and a warning. Sprites are
// read before clips, because clips store positions in the sprite list.
std::shared_ptr<SpriteAtlas> SpriteAtlas::LoadFile(const std::string& file, const std::string& path,
                                                   std::string& error) {
    auto text = ReadTextFile(file);
    if (!text) {
        error = "cannot read " + file;
        return nullptr;
    }
    auto parsed = ParseData(*text);
    if (!parsed.value || !parsed.value->IsObject()) {
        error = file + ": " + (parsed.error.empty() ? "an atlas must be an object" : parsed.error);
        return nullptr;
    }
    const DataValue& doc = *parsed.value;
    auto atlas = std::make_shared<SpriteAtlas>();
    atlas->path_ = path;
    const DataValue* image = doc.Find("image");
    if (!image || !image->IsString() || image->AsString().empty()) {
        error = file + ": \"image\" must name the PNG file";
        return nullptr;
    }
    // The image lies beside the table or below it, so the table's folder keeps it inside the assets.
    if (!AcceptResourcePath("Sprite atlas image", image->AsString())) {
        error = file + ": the image path '" + image->AsString() + "' is refused";
        return nullptr;
    }
    std::filesystem::path imageFile = std::filesystem::path(file).parent_path() / image->AsString();
    atlas->texture_ = Texture::LoadFile(imageFile.string());
    if (!atlas->texture_) {
        error = file + ": the image " + imageFile.string() + " could not be read";
        return nullptr;
    }
    if (const DataValue* ppu = doc.Find("pixelsPerUnit")) {
        // Written as "not above 0" so that NaN is refused too; Sprite::Size divides by this value.
        if (!ppu->IsNumber() || !(ppu->AsNumber() > 0)) {
            error = file + ": \"pixelsPerUnit\" must be a number above 0";
            return nullptr;
        }
        atlas->pixelsPerUnit_ = static_cast<float>(ppu->AsNumber());
    }
    const int iw = atlas->texture_->Width(), ih = atlas->texture_->Height();
    if (const DataValue* sprites = doc.Find("sprites"); sprites && sprites->IsArray()) {
        for (const auto& s : sprites->AsArray()) {
            const DataValue* name = s.Find("name");
            int r[4];
            if (!name || !name->IsString() || name->AsString().empty() || !ReadInts(s.Find("rect"), r, 4)) {
                Log::Warning(file + ": a sprite needs a name and a \"rect\" [x, y, w, h]; skipped");
                continue;
            }
            // A rect may touch the edge but not cross it: in an image 64 wide, x 48 with width 16
            // ends at 64 and stays, while width 17 is skipped.
            if (r[2] <= 0 || r[3] <= 0 || r[0] < 0 || r[1] < 0 || r[0] + r[2] > iw || r[1] + r[3] > ih) {
                Log::Warning(file + ": sprite '" + name->AsString() + "' lies outside the image; skipped");
                continue;
            }
            if (atlas->FindSprite(name->AsString()) >= 0) {
                Log::Warning(file + ": sprite '" + name->AsString() + "' is listed twice; the first stays");
                continue;
            }
            SpriteFrameData f;
            f.name = name->AsString();
            f.rect = {r[0], r[1], r[2], r[3]};
            if (const DataValue* p = s.Find("pivot"); p && !ReadFloats(*p, &f.pivot.x, 2))
                Log::Warning(file + ": sprite '" + f.name + "' has a bad pivot; centred");
            atlas->sprites_.push_back(std::move(f));
        }
    }
    if (const DataValue* clips = doc.Find("clips"); clips && clips->IsArray()) {
        for (const auto& c : clips->AsArray()) {
            const DataValue* name = c.Find("name");
            const DataValue* frames = c.Find("frames");
            if (!name || !name->IsString() || name->AsString().empty() || !frames || !frames->IsArray() ||
                frames->AsArray().empty()) {
                Log::Warning(file + ": a clip needs a name and a list of frames; skipped");
                continue;
            }
            SpriteClip clip;
            clip.name = name->AsString();
            // Cleared by each check below, so that a clip enters the atlas only when all of it is
            // valid; one bad frame drops the whole clip.
            bool ok = true;
            for (const auto& fr : frames->AsArray()) {
                // Names become indices here, once, so playing a clip needs no search by name. A
                // frame that is not a string is treated like an unknown name.
                int idx = fr.IsString() ? atlas->FindSprite(fr.AsString()) : -1;
                if (idx < 0) {
                    Log::Warning(file + ": clip '" + clip.name +
                                 "' names a frame that is no sprite of the atlas; skipped");
                    ok = false;
                    break;
                }
                clip.frames.push_back(idx);
            }
            if (const DataValue* ft = c.Find("frameTime")) {
                if (!ft->IsNumber() || !(ft->AsNumber() > 0)) {
                    Log::Warning(file + ": clip '" + clip.name + "' needs a frame time above 0; skipped");
                    ok = false;
                } else {
                    clip.frameTime = static_cast<float>(ft->AsNumber());
                }
            }
            // A "loop" that is absent or not a boolean keeps the clip's default.
            if (const DataValue* lp = c.Find("loop"); lp && lp->IsBool()) clip.loop = lp->AsBool();
            if (ok && atlas->FindClip(clip.name)) {
                Log::Warning(file + ": clip '" + clip.name + "' is listed twice; the first stays");
                ok = false;
            }
            if (ok) atlas->clips_.push_back(std::move(clip));
        }
    }
    return atlas;
}

// Needs a current engine, as the library is one of its services. Every failure is logged and gives
// an empty sprite.
Sprite Sprite::Load(std::string_view reference) {
    Engine* e = Engine::Current();
    if (!e) {
        Log::Error("Sprite: no engine to load '" + std::string(reference) + "' in");
        return {};
    }
    return e->Service<SpriteLibrary>().Find(reference);
}

const std::string& Sprite::Name() const {
    return *this ? atlas_->SpriteAt(index_).name : EmptyString();
}

std::string Sprite::Reference() const {
    // The inverse of SplitReference, so the text can be given to Load again.
    return *this ? atlas_->Path() + "/" + Name() : std::string();
}

PixelRect Sprite::Rect() const {
    return *this ? atlas_->SpriteAt(index_).rect : PixelRect{};
}

Vector2 Sprite::Pivot() const {
    return *this ? atlas_->SpriteAt(index_).pivot : Vector2{0.5f, 0.5f};
}

Vector2 Sprite::Size() const {
    if (!*this) return {};
    PixelRect r = Rect();
    // Pixels divided by pixels per unit give world units: a rect 32 wide at 16 pixels per unit is
    // 2 units wide.
    return {static_cast<float>(r.w) / atlas_->PixelsPerUnit(),
            static_cast<float>(r.h) / atlas_->PixelsPerUnit()};
}

Sprite Sprite::Sibling(std::string_view name) const {
    // Looks in the same atlas without going through the library. An unknown name gives an empty
    // sprite and logs nothing.
    if (!atlas_) return {};
    int idx = atlas_->FindSprite(name);
    return idx < 0 ? Sprite{} : Sprite{atlas_, idx};
}

std::shared_ptr<const SpriteAtlas> SpriteLibrary::Atlas(std::string_view path) {
    // A hit may be null: a failed atlas is remembered as well.
    if (auto it = atlases_.find(path); it != atlases_.end()) return it->second;
    std::string key(path);
    std::string error;
    std::shared_ptr<const SpriteAtlas> atlas;
    if (AcceptResourcePath("Sprite atlas", key)) {
        // The key has no extension: "ui/icons" is read from "ui/icons.atlas.json" under the asset
        // root.
        atlas = SpriteAtlas::LoadFile(engine_.AssetPath(key + ".atlas.json"), key, error);
        if (!atlas) Log::Error("Sprite atlas '" + key + "' could not be loaded: " + error);
    }
    // Stored even when loading failed or the path was refused, so a bad atlas is read and reported
    // once, not at each lookup.
    atlases_.emplace(key, atlas);
    return atlas;
}

Sprite SpriteLibrary::Find(std::string_view reference) {
    std::string_view atlasPath, name;
    if (!SplitReference(reference, atlasPath, name)) {
        Log::Error("Sprite '" + std::string(reference) + "': a sprite is named \"atlas/name\"");
        return {};
    }
    auto atlas = Atlas(atlasPath);
    // Atlas has already reported why, so no second error is logged for the sprite.
    if (!atlas) return {};
    int idx = atlas->FindSprite(name);
    if (idx < 0) {
        Log::Error("Sprite '" + std::string(reference) + "': atlas '" + std::string(atlasPath) +
                   "' has no sprite '" + std::string(name) + "'");
        return {};
    }
    return Sprite(atlas, idx);
}

const SpriteClip* SpriteLibrary::FindClip(std::string_view reference,
                                          std::shared_ptr<const SpriteAtlas>* atlasOut) {
    std::string_view atlasPath, name;
    if (!SplitReference(reference, atlasPath, name)) return nullptr;
    auto atlas = Atlas(atlasPath);
    if (!atlas) return nullptr;
    // Set as soon as the atlas is found, even if the clip is not. The returned pointer points into
    // that atlas, so a caller that keeps the clip can hold this share to keep it alive. Unlike
    // Find, a malformed reference or unknown clip is not logged here.
    if (atlasOut) *atlasOut = atlas;
    return atlas->FindClip(name);
}

bool FieldCodec<Sprite>::Read(const DataValue& v, Sprite& out, LoadContext&) {
    if (v.IsNull()) {
        out = {};
        return true;
    }
    if (!v.IsString()) return false;
    // An empty string means no sprite, like null. A reference that cannot be found is logged by
    // Load and read as an empty sprite, yet the field still counts as read; only a value of the
    // wrong type returns false.
    out = v.AsString().empty() ? Sprite{} : Sprite::Load(v.AsString());
    return true;
}

DataValue FieldCodec<Sprite>::Write(const Sprite& v, SaveContext&) {
    // An empty sprite is written as an empty value rather than as an empty reference.
    if (!v) return {};
    return DataValue(v.Reference());
}

} // namespace Host
