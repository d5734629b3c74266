/*
 * Gathers SDL events, scripted events and directly queued ones in a single queue and turns them
 * into key, axis and touch state once per frame. BeginFrame drives this: it pumps the devices if
 * they are enabled, adds the script lines that are due, applies the queue in order and then
 * derives touch phases and smoothed axes. The getters read the resulting state, so answers stay
 * the same until the next BeginFrame. That call must come after the engine has moved its frame
 * counter on, since key edges are stored as frame numbers.
 */
#include "host/input/input.hpp"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/core/log.hpp"
#include "host/render/renderer.hpp"

namespace Host {

// One record serves all kinds of input; kind tells which of the fields below count, and the others
// keep their defaults.
struct Input::Event {
    enum class Kind { Key, Touch, Axis, Pointer } kind = Kind::Key;
    uint64_t frame = 0; // scripted: the frame it belongs to
    KeyCode key = KeyCode::None;
    bool down = false;
    int finger = -1;
    TouchAction action = TouchAction::Down;
    Vector2 position;
    int joystick = 0, axis = 0;
    float value = 0;
};

namespace {
// Sizes the per-key arrays, which are indexed by the KeyCode value. Index 0 is refused wherever
// keys are stored or read.
constexpr size_t kKeyCount = static_cast<size_t>(KeyCode::Count);
constexpr float kAxisSensitivity = 3; // units per second for key-driven axes
// A stick must go beyond this to win over the keys. The value is not rescaled, so 0.2 is reported
// as 0.2 while 0.15 counts as no deflection.
constexpr float kDeadZone = 0.19f;

// The two key pairs are alternatives: either positive key pushes the axis up, either negative key
// pushes it down. invert flips the stick only; SDL reports a stick pushed up as negative, while
// the up key gives +1.
struct VirtualAxis {
    std::string_view name;
    KeyCode negative, positive, altNegative, altPositive;
    int joystickAxis; // 1-based axis of joystick 1
    bool invert;
};
constexpr VirtualAxis kAxes[] = {
    {"Horizontal", KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::A, KeyCode::D, 1, false},
    {"Vertical", KeyCode::DownArrow, KeyCode::UpArrow, KeyCode::S, KeyCode::W, 2, true},
};

// Either key works the button. Lookups stop at the first matching name, so names must be unique,
// whereas a key may serve several buttons, as JoystickButton0 does for Jump and Submit.
struct VirtualButton {
    std::string_view name;
    KeyCode key, alt;
};
constexpr VirtualButton kButtons[] = {
    {"Jump", KeyCode::Space, KeyCode::JoystickButton0},
    {"Fire1", KeyCode::LeftControl, KeyCode::JoystickButton2},
    {"Fire2", KeyCode::LeftAlt, KeyCode::JoystickButton3},
    {"Fire3", KeyCode::LeftShift, KeyCode::JoystickButton4},
    {"Pause", KeyCode::P, KeyCode::JoystickButton7},
    {"Submit", KeyCode::Return, KeyCode::JoystickButton0},
    {"Cancel", KeyCode::Escape, KeyCode::JoystickButton1},
};

// "Joystick<N>Axis<M>" without allocating.
bool ParseJoystickAxis(std::string_view name, int& joystick, int& axis) {
    // "Joystick2Axis3" gives joystick 2 and axis 3, both counted from 1. The outputs may be
    // written even when the result is false, so callers must go by the result.
    constexpr std::string_view kJoystick = "Joystick", kAxis = "Axis";
    if (name.substr(0, kJoystick.size()) != kJoystick) return false;
    name.remove_prefix(kJoystick.size());
    // Reads digits from the front of name and drops them, leaving the rest for the next step.
    // from_chars takes explicit bounds, which suits a view that has no terminator.
    auto readInt = [&](int& out) {
        auto r = std::from_chars(name.data(), name.data() + name.size(), out);
        if (r.ec != std::errc() || r.ptr == name.data()) return false;
        name.remove_prefix(static_cast<size_t>(r.ptr - name.data()));
        return true;
    };
    if (!readInt(joystick) || name.substr(0, kAxis.size()) != kAxis) return false;
    name.remove_prefix(kAxis.size());
    // Text after the axis number makes the name invalid, so "Joystick1Axis2x" is not taken for
    // axis 2.
    if (!readInt(axis) || !name.empty()) return false;
    return joystick >= 1 && joystick <= Input::kMaxJoysticks && axis >= 1 && axis <= Input::kMaxJoystickAxes;
}

// The ranges work by offset, so KeyCode must list its letters, digits and function keys without
// gaps and in the same order as SDL: SDLK_c is A plus 2. A key without a match gives nullopt, and
// PumpDevices drops the event.
std::optional<KeyCode> FromSdlKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_RETURN:
        return KeyCode::Return;
    case SDLK_ESCAPE:
        return KeyCode::Escape;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    case SDLK_DELETE:
        return KeyCode::Delete;
    case SDLK_UP:
        return KeyCode::UpArrow;
    case SDLK_DOWN:
        return KeyCode::DownArrow;
    case SDLK_LEFT:
        return KeyCode::LeftArrow;
    case SDLK_RIGHT:
        return KeyCode::RightArrow;
    case SDLK_LSHIFT:
        return KeyCode::LeftShift;
    case SDLK_RSHIFT:
        return KeyCode::RightShift;
    case SDLK_LCTRL:
        return KeyCode::LeftControl;
    case SDLK_RCTRL:
        return KeyCode::RightControl;
    case SDLK_LALT:
        return KeyCode::LeftAlt;
    case SDLK_RALT:
        return KeyCode::RightAlt;
    default:
        return std::nullopt;
    }
}

// The casts are needed because isspace is undefined for negative char values. Trimming also
// removes the carriage return that a script with Windows line ends leaves on each line.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

// The whole text must be the number: "12x" stops before the end and fails. The leading plus is
// accepted for floating-point targets only, so a frame number cannot be written as "+5".
template <class T> bool ParseNumber(std::string_view s, T& out) {
    if (s.empty()) return false;
    if constexpr (std::is_floating_point_v<T>) {
        // from_chars for floats: parse through a small buffer to accept a leading '+'.
        if (s.front() == '+') s.remove_prefix(1);
    }
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
} // namespace

// The state behind the getters. Apply and BeginFrame change the key, axis and slot state; the rest
// tracks devices and events still to come.
struct Input::Impl {
    std::array<bool, kKeyCount> held{};
    // Storing the frame of the last press or release means that edges expire by themselves when
    // the frame moves on, with nothing to clear. A key pressed and released within one frame shows
    // both edges.
    std::array<uint64_t, kKeyCount> downFrame{};
    std::array<uint64_t, kKeyCount> upFrame{};
    uint64_t frame = 0;

    std::array<std::array<float, kMaxJoystickAxes>, kMaxJoysticks> joyAxes{};
    // Runs parallel to kAxes and holds the key-driven part alone; the stick is read directly in
    // ReadAxis.
    std::array<float, std::size(kAxes)> smoothed{};

    // One finger from touch to release. Apply sets the flags as events arrive, and BeginFrame
    // turns them into the single phase that readers see.
    struct Slot {
        int fingerId;
        Vector2 position, previous;
        bool began, lifted, cancelled;
        TouchPhase phase;
    };
    // Finger sources are masked to non-negative values in PumpDevices, so the mouse cannot collide
    // with one.
    static constexpr int64_t kMouseSource = -1;
    std::vector<Slot> slots;
    std::vector<Event> queue;
    std::vector<Event> script;
    // Index of the first script event not yet queued; it only moves forward until a new script is
    // loaded.
    size_t scriptNext = 0;

    bool devices = false;
    // True only when EnableDevices started the joystick subsystem itself, so Shutdown leaves one
    // that was started elsewhere running.
    bool joystickStarted = false;
    std::vector<SDL_Joystick*> joysticks;
    // Mutable because the const getters note the names they have complained about.
    mutable std::vector<std::string> reported;

    // Gives the lowest id not in use, or -1. The queue is searched too because a poll can bring
    // several fingers down before a slot exists: the second must not get the first one's id. An id
    // whose release is still queued stays taken as well.
    int FreeFingerId() const {
        for (int id = 0; id < kMaxTouches; ++id) {
            bool used = false;
            for (const auto& s : slots)
                if (s.fingerId == id && !s.lifted && !s.cancelled) used = true;
            for (const auto& e : queue)
                if (e.kind == Event::Kind::Touch && e.finger == id) used = true;
            if (!used) return id;
        }
        return -1;
    }
    // Finger id bound to a device source (an SDL finger or the mouse), -1 when none.
    std::vector<std::pair<int64_t, int>> sources;
    int FingerOf(int64_t source) const {
        for (auto& [s, id] : sources)
            if (s == source) return id;
        return -1;
    }
    void ForgetSource(int64_t source) {
        sources.erase(
            std::remove_if(sources.begin(), sources.end(), [&](auto& p) { return p.first == source; }),
            sources.end());
    }
};

// Room reserved up front spares ordinary frames an allocation. The slots stay within this room
// because Apply takes no more than kMaxTouches.
Input::Input(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {
    impl_->slots.reserve(kMaxTouches);
    impl_->queue.reserve(64);
}

Input::~Input() {
    Shutdown();
}

// Closes the joysticks before their subsystem ends. It also resets what it released, so the
// destructor can run it again after an explicit call.
void Input::Shutdown() {
    for (SDL_Joystick* j : impl_->joysticks)
        SDL_JoystickClose(j);
    impl_->joysticks.clear();
    if (impl_->joystickStarted) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    impl_->joystickStarted = false;
    impl_->devices = false;
}

// Devices count as enabled even if joysticks fail to start, so keyboard, mouse and touch still
// work. No joystick is opened here: SDL announces those already attached through
// SDL_JOYDEVICEADDED, which PumpDevices handles.
void Input::EnableDevices() {
    if (impl_->devices) return;
    impl_->devices = true;
    if (SDL_WasInit(SDL_INIT_VIDEO) && !SDL_WasInit(SDL_INIT_JOYSTICK) &&
        SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0)
        impl_->joystickStarted = true;
}

// ---------------------------------------------------------------- reading

bool Input::GetKey(KeyCode key) const {
    auto i = static_cast<size_t>(key);
    return i > 0 && i < kKeyCount && impl_->held[i];
}
bool Input::GetKeyDown(KeyCode key) const {
    auto i = static_cast<size_t>(key);
    // Unused entries of downFrame hold 0, so without the test for frame 0 each key would seem to
    // go down before the first frame.
    return i > 0 && i < kKeyCount && impl_->frame != 0 && impl_->downFrame[i] == impl_->frame;
}
bool Input::GetKeyUp(KeyCode key) const {
    auto i = static_cast<size_t>(key);
    return i > 0 && i < kKeyCount && impl_->frame != 0 && impl_->upFrame[i] == impl_->frame;
}
bool Input::AnyKey() const {
    for (size_t i = 1; i < kKeyCount; ++i)
        if (impl_->held[i]) return true;
    return false;
}
bool Input::AnyKeyDown() const {
    if (impl_->frame == 0) return false;
    for (size_t i = 1; i < kKeyCount; ++i)
        if (impl_->downFrame[i] == impl_->frame) return true;
    return false;
}

// Logs each name once; a getter called with a wrong name in each frame would otherwise flood the
// log.
void Input::ReportUnknown(std::string_view kind, std::string_view name) const {
    for (const auto& r : impl_->reported)
        if (r == name) return;
    impl_->reported.emplace_back(name);
    Log::Error("Input " + std::string(kind) + " '" + std::string(name) + "' is not set up");
}

// A stick beyond the dead zone wins; otherwise the keys decide, smoothed or raw. known turns false
// only when the name is neither a virtual axis nor a valid joystick axis, which lets the caller
// tell an unknown axis from one at rest.
float Input::ReadAxis(std::string_view name, bool raw, bool& known) const {
    known = true;
    for (size_t i = 0; i < std::size(kAxes); ++i) {
        const VirtualAxis& a = kAxes[i];
        if (a.name != name) continue;
        float joy = impl_->joyAxes[0][static_cast<size_t>(a.joystickAxis - 1)];
        if (a.invert) joy = -joy;
        if (std::fabs(joy) > kDeadZone) return joy;
        if (!raw) return impl_->smoothed[i];
        float pos = (GetKey(a.positive) || GetKey(a.altPositive)) ? 1.0f : 0.0f;
        float neg = (GetKey(a.negative) || GetKey(a.altNegative)) ? 1.0f : 0.0f;
        // Opposite keys held together cancel out to 0.
        return pos - neg;
    }
    int j = 0, ax = 0;
    // Axes named directly give the stored stick value without dead zone or smoothing, for raw and
    // smoothed reads alike.
    if (ParseJoystickAxis(name, j, ax))
        return impl_->joyAxes[static_cast<size_t>(j - 1)][static_cast<size_t>(ax - 1)];
    known = false;
    return 0;
}

float Input::GetAxis(std::string_view name) const {
    bool known = false;
    float v = ReadAxis(name, false, known);
    if (!known) ReportUnknown("axis", name);
    return v;
}

float Input::GetAxisRaw(std::string_view name) const {
    bool known = false;
    float v = ReadAxis(name, true, known);
    if (!known) ReportUnknown("axis", name);
    return v;
}

bool Input::GetButton(std::string_view name) const {
    for (const auto& b : kButtons)
        if (b.name == name) return GetKey(b.key) || GetKey(b.alt);
    ReportUnknown("button", name);
    return false;
}
// A button is one control with two keys, so a second key pressed while the first is held is no new
// press. With Space held, JoystickButton0 does not trigger Jump again. A key released in this
// frame also counts as held before, unless it went down in this frame too.
bool Input::GetButtonDown(std::string_view name) const {
    // Down when either key went down and neither was already held before this frame.
    auto heldBefore = [this](KeyCode k) { return (GetKey(k) || GetKeyUp(k)) && !GetKeyDown(k); };
    for (const auto& b : kButtons)
        if (b.name == name)
            return (GetKeyDown(b.key) || GetKeyDown(b.alt)) && !heldBefore(b.key) && !heldBefore(b.alt);
    ReportUnknown("button", name);
    return false;
}
// The mirror of GetButtonDown: letting go of one key is no release while the other still holds the
// button.
bool Input::GetButtonUp(std::string_view name) const {
    for (const auto& b : kButtons)
        if (b.name == name) return (GetKeyUp(b.key) || GetKeyUp(b.alt)) && !GetKey(b.key) && !GetKey(b.alt);
    ReportUnknown("button", name);
    return false;
}

// A bad index gives a shared default touch instead of failing. The reference to a real touch
// points into an array that BeginFrame rewrites, so copy the touch to keep it for longer.
const Touch& Input::GetTouch(int index) const {
    static const Touch none{};
    if (index < 0 || static_cast<size_t>(index) >= touchCount_) return none;
    return touches_[static_cast<size_t>(index)];
}

// ---------------------------------------------------------------- feeding

void Input::QueueKey(KeyCode key, bool down) {
    Event e;
    e.kind = Event::Kind::Key;
    e.key = key;
    e.down = down;
    // Nothing changes until the next BeginFrame applies the queue, so a key queued in mid-frame
    // cannot alter what the getters answer in that frame.
    impl_->queue.push_back(e);
}

// The caller chooses the finger id and must use the same one from Down to Up. Apply ignores Move,
// Up and Cancel for a finger that is not down.
void Input::QueueTouch(int fingerId, TouchAction action, Vector2 position) {
    Event e;
    e.kind = Event::Kind::Touch;
    e.finger = fingerId;
    e.action = action;
    e.position = position;
    impl_->queue.push_back(e);
}

// Moves the mouse position alone; a touch has to be queued separately, as PumpDevices does for the
// left button.
void Input::QueuePointer(Vector2 position) {
    Event e;
    e.kind = Event::Kind::Pointer;
    e.position = position;
    impl_->queue.push_back(e);
}

// Joystick and axis count from 1, as in the axis names.
void Input::QueueAxis(int joystick, int axis, float value) {
    Event e;
    e.kind = Event::Kind::Axis;
    e.joystick = joystick;
    e.axis = axis;
    e.value = value;
    impl_->queue.push_back(e);
}

void Input::Apply(const Event& e) {
    auto& im = *impl_;
    switch (e.kind) {
    case Event::Kind::Key: {
        auto i = static_cast<size_t>(e.key);
        if (i == 0 || i >= kKeyCount) return;
        // Acts on real changes only: a second down for a held key must not renew downFrame, or the
        // key would seem pressed again.
        if (e.down && !im.held[i]) {
            im.held[i] = true;
            im.downFrame[i] = im.frame;
        } else if (!e.down && im.held[i]) {
            im.held[i] = false;
            im.upFrame[i] = im.frame;
        }
        return;
    }
    case Event::Kind::Pointer:
        mousePosition_ = e.position;
        return;
    case Event::Kind::Axis:
        if (e.joystick >= 1 && e.joystick <= kMaxJoysticks && e.axis >= 1 && e.axis <= kMaxJoystickAxes)
            im.joyAxes[static_cast<size_t>(e.joystick - 1)][static_cast<size_t>(e.axis - 1)] =
                Mathf::Clamp(e.value, -1, 1);
        return;
    case Event::Kind::Touch: {
        if (e.finger < 0) return;
        Impl::Slot* slot = nullptr;
        // Finds live fingers only. One that lifts and touches again before the next frame gets a
        // second slot, so readers see both the end of the old touch and the start of the new one.
        for (auto& s : im.slots)
            if (s.fingerId == e.finger && !s.lifted && !s.cancelled) slot = &s;
        switch (e.action) {
        case TouchAction::Down:
            // A second Down for a finger already on the screen counts as a move. With all slots
            // taken a new finger is dropped, and its later events find no slot.
            if (slot) {
                slot->position = e.position;
            } else if (im.slots.size() < kMaxTouches) {
                im.slots.push_back({e.finger, e.position, e.position, true, false, false,
                                    TouchPhase::Began});
            }
            return;
        case TouchAction::Move:
            if (slot) slot->position = e.position;
            return;
        case TouchAction::Up:
            // The slot stays so that BeginFrame can report the end of the touch; it is removed a
            // frame after that.
            if (slot) slot->lifted = true;
            return;
        case TouchAction::Cancel:
            if (slot) slot->cancelled = true;
            return;
        }
        return;
    }
    }
}

void Input::BeginFrame() {
    auto& im = *impl_;
    im.frame = engine_.FrameCount();

    // Touches that ended last frame leave; the others remember where they were.
    im.slots.erase(std::remove_if(im.slots.begin(), im.slots.end(),
                                  [](const Impl::Slot& s) {
                                      return s.phase == TouchPhase::Ended || s.phase == TouchPhase::Cancelled;
                                  }),
                   im.slots.end());
    for (auto& s : im.slots) {
        // Taken before the queue is applied, so the difference afterwards is the movement of this
        // frame, however many Move events it had.
        s.previous = s.position;
        s.began = false;
    }

    if (im.devices) PumpDevices();
    // Less-or-equal catches up when frames were skipped or the script was loaded late: overdue
    // events are all queued now, in their order. They follow the device events and so take effect
    // after them.
    while (im.scriptNext < im.script.size() && im.script[im.scriptNext].frame <= im.frame)
        im.queue.push_back(im.script[im.scriptNext++]);
    for (const Event& e : im.queue)
        Apply(e);
    im.queue.clear();

    touchCount_ = 0;
    for (auto& s : im.slots) {
        // began is tested first so that a tap within one frame is not lost: down and up together
        // give Began now, and Ended in the next frame, when began is cleared but lifted still
        // stands.
        if (s.began)
            s.phase = TouchPhase::Began; // lifted in its first frame: ends in the next
        else if (s.cancelled)
            s.phase = TouchPhase::Cancelled;
        else if (s.lifted)
            s.phase = TouchPhase::Ended;
        else
            s.phase = s.position == s.previous ? TouchPhase::Stationary : TouchPhase::Moved;
        touches_[touchCount_++] = {s.fingerId, s.position, s.position - s.previous, s.phase};
    }

    // Unscaled time keeps the axes moving while the game's time scale is 0.
    float dt = engine_.UnscaledDeltaTime();
    for (size_t i = 0; i < std::size(kAxes); ++i) {
        const VirtualAxis& a = kAxes[i];
        float pos = (GetKey(a.positive) || GetKey(a.altPositive)) ? 1.0f : 0.0f;
        float neg = (GetKey(a.negative) || GetKey(a.altNegative)) ? 1.0f : 0.0f;
        float target = pos - neg;
        float& v = im.smoothed[i];
        if (target != 0 && v != 0 && Mathf::Sign(target) != Mathf::Sign(v))
            v = 0; // reversing snaps through zero
        // At 3 units per second and 1/60 s frames the value moves by 0.05 a frame, so a held key
        // takes 20 frames to reach 1, and as many to fall back to 0 after release.
        v = Mathf::MoveTowards(v, target, kAxisSensitivity * dt);
    }
}

// ---------------------------------------------------------------- devices

void Input::PumpDevices() {
    auto& im = *impl_;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    Renderer* renderer = engine_.FindService<Renderer>();
    float outW = static_cast<float>(renderer ? renderer->PixelWidth() : Renderer::kDefaultWidth);
    float outH = static_cast<float>(renderer ? renderer->PixelHeight() : Renderer::kDefaultHeight);
    // Scales window coordinates to output pixels and flips y, since SDL counts from the top and
    // the game from the bottom. With an 800x600 window and a 1600x1200 output, (100, 50) becomes
    // (200, 1100). An unknown window leaves the scale at 1.
    auto windowToPixels = [&](Uint32 windowId, int x, int y) {
        int ww = 0, wh = 0;
        if (SDL_Window* w = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(w, &ww, &wh);
        float sx = ww > 0 ? outW / static_cast<float>(ww) : 1,
              sy = wh > 0 ? outH / static_cast<float>(wh) : 1;
        return Vector2{static_cast<float>(x) * sx, outH - static_cast<float>(y) * sy};
    };
    // Maps a device source to a small finger id for as long as it touches. If no id is free on
    // Down, the source stays unbound and its later moves and release are ignored. The id is looked
    // up before ForgetSource, so the release still reaches its touch.
    auto sourceTouch = [&](int64_t source, TouchAction action, Vector2 pos) {
        int id = im.FingerOf(source);
        if (action == TouchAction::Down) {
            if (id >= 0) return;
            id = im.FreeFingerId();
            if (id < 0) return;
            im.sources.emplace_back(source, id);
        }
        if (id < 0) return;
        QueueTouch(id, action, pos);
        if (action == TouchAction::Up || action == TouchAction::Cancel) im.ForgetSource(source);
    };
    auto mouseKey = [](Uint8 button) -> std::optional<KeyCode> {
        if (button == SDL_BUTTON_LEFT) return KeyCode::Mouse0;
        if (button == SDL_BUTTON_RIGHT) return KeyCode::Mouse1;
        if (button == SDL_BUTTON_MIDDLE) return KeyCode::Mouse2;
        return std::nullopt;
    };
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
        case SDL_QUIT:
            engine_.Quit();
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat events are no new presses.
            if (ev.key.repeat) break;
            if (auto k = FromSdlKey(ev.key.keysym.sym)) QueueKey(*k, ev.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (ev.button.which == SDL_TOUCH_MOUSEID) break; // already reported as a finger
            bool down = ev.type == SDL_MOUSEBUTTONDOWN;
            if (auto k = mouseKey(ev.button.button)) QueueKey(*k, down);
            QueuePointer(windowToPixels(ev.button.windowID, ev.button.x, ev.button.y));
            // The left button also acts as a finger, so code written for touches works with a
            // mouse.
            if (ev.button.button == SDL_BUTTON_LEFT)
                sourceTouch(Impl::kMouseSource, down ? TouchAction::Down : TouchAction::Up,
                            windowToPixels(ev.button.windowID, ev.button.x, ev.button.y));
            break;
        }
        case SDL_MOUSEMOTION:
            // SDL also sends mouse events made from touches; those fingers arrive by their own
            // events below.
            if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
            QueuePointer(windowToPixels(ev.motion.windowID, ev.motion.x, ev.motion.y));
            if (!(ev.motion.state & SDL_BUTTON_LMASK)) break;
            sourceTouch(Impl::kMouseSource, TouchAction::Move,
                        windowToPixels(ev.motion.windowID, ev.motion.x, ev.motion.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            TouchAction a = ev.type == SDL_FINGERDOWN ? TouchAction::Down
                            : ev.type == SDL_FINGERUP ? TouchAction::Up
                                                      : TouchAction::Move;
            // SDL gives finger positions as fractions of the window from 0 to 1, so the output
            // size is the whole scale.
            Vector2 pos{ev.tfinger.x * outW, (1 - ev.tfinger.y) * outH};
            // Clearing the top bit keeps the id non-negative and thus apart from kMouseSource.
            sourceTouch(static_cast<int64_t>(ev.tfinger.fingerId) & 0x7fffffffffffffffLL, a, pos);
            break;
        }
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Nothing stays pressed while the window is away.
                for (auto& [source, id] : im.sources)
                    QueueTouch(id, TouchAction::Cancel);
                im.sources.clear();
                // Releases go through the queue like real ones, so GetKeyUp reports them.
                for (size_t i = 1; i < kKeyCount; ++i)
                    if (im.held[i]) QueueKey(static_cast<KeyCode>(i), false);
            }
            break;
        case SDL_JOYDEVICEADDED:
            // Here which is a device index, as SDL_JoystickOpen expects; in the other joystick
            // events it is an instance id, hence the comparisons below.
            if (SDL_Joystick* j = SDL_JoystickOpen(ev.jdevice.which)) im.joysticks.push_back(j);
            break;
        case SDL_JOYDEVICEREMOVED:
            for (auto it = im.joysticks.begin(); it != im.joysticks.end(); ++it)
                if (SDL_JoystickInstanceID(*it) == ev.jdevice.which) {
                    SDL_JoystickClose(*it);
                    im.joysticks.erase(it);
                    // The erase has invalidated the iterator, so the loop must end here.
                    break;
                }
            break;
        case SDL_JOYAXISMOTION:
            // A joystick's number is its place in the list plus one. SDL's range reaches -32768,
            // which gives slightly less than -1; Apply clamps it.
            for (size_t n = 0; n < im.joysticks.size() && n < kMaxJoysticks; ++n)
                if (SDL_JoystickInstanceID(im.joysticks[n]) == ev.jaxis.which)
                    QueueAxis(static_cast<int>(n) + 1, ev.jaxis.axis + 1,
                              static_cast<float>(ev.jaxis.value) / 32767.0f);
            break;
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
            // Buttons of all joysticks share the same 16 key codes, which must follow
            // JoystickButton0 without gaps.
            if (ev.jbutton.button < 16)
                QueueKey(static_cast<KeyCode>(static_cast<int>(KeyCode::JoystickButton0) + ev.jbutton.button),
                         ev.type == SDL_JOYBUTTONDOWN);
            break;
        default:
            break;
        }
    }
}

// ---------------------------------------------------------------- scripted device

bool Input::LoadScript(const std::string& file, std::string& error) {
    // A folder opens as a stream that reads nothing, which would pass for an empty script.
    if (std::error_code ec; std::filesystem::is_directory(file, ec)) {
        error = "the input script '" + file + "' is a folder, not a file";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read the input script '" + file + "'";
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return LoadScriptText(ss.str(), file, error);
}

// Reads one event per line. Events gather in a local list and replace the script only once the
// whole text has parsed, so an error leaves the earlier script in place.
bool Input::LoadScriptText(std::string_view text, const std::string& source, std::string& error) {
    std::vector<Event> events;
    int lineNo = 0;
    while (!text.empty()) {
        ++lineNo;
        size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        // Cut before trimming, so a comment can follow an event or fill a line of its own; such
        // lines still count in lineNo.
        if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        line = Trim(line);
        if (line.empty()) continue;
        std::vector<std::string_view> t;
        while (!line.empty()) {
            size_t sp = 0;
            while (sp < line.size() && !std::isspace(static_cast<unsigned char>(line[sp])))
                ++sp;
            t.push_back(line.substr(0, sp));
            line = Trim(line.substr(sp));
        }
        // Returns false so that a caller can set the message and leave in one statement.
        auto fail = [&](const std::string& why) {
            error = source + ":" + std::to_string(lineNo) + ": " + why;
            return false;
        };
        Event e;
        // Frame 0 is refused because the key getters report no edges in it.
        if (!ParseNumber(t[0], e.frame) || e.frame < 1)
            return fail("a line starts with its frame number (1 or more)");
        if (t.size() < 2) return fail("a device (key, touch or axis) follows the frame number");
        if (t[1] == "key") {
            if (t.size() != 4 || (t[2] != "down" && t[2] != "up"))
                return fail("expected: <frame> key down|up <KeyName>");
            auto k = KeyCodeFromName(t[3]);
            if (!k || *k == KeyCode::None) return fail("unknown key '" + std::string(t[3]) + "'");
            e.kind = Event::Kind::Key;
            e.key = *k;
            e.down = t[2] == "down";
        } else if (t[1] == "touch") {
            if (t.size() < 4) return fail("expected: <frame> touch down|move|up|cancel <finger> [x y]");
            e.kind = Event::Kind::Touch;
            if (t[2] == "down")
                e.action = TouchAction::Down;
            else if (t[2] == "move")
                e.action = TouchAction::Move;
            else if (t[2] == "up")
                e.action = TouchAction::Up;
            else if (t[2] == "cancel")
                e.action = TouchAction::Cancel;
            else
                return fail("unknown touch action '" + std::string(t[2]) + "' (down, move, up or cancel)");
            if (!ParseNumber(t[3], e.finger) || e.finger < 0 || e.finger >= kMaxTouches)
                return fail("a finger id runs from 0 to " + std::to_string(kMaxTouches - 1));
            bool needsPoint = e.action == TouchAction::Down || e.action == TouchAction::Move;
            if (needsPoint) {
                // An exact token count rejects leftovers as well as missing numbers, and the
                // finite test is needed because from_chars accepts "inf" and "nan".
                if (t.size() != 6 || !ParseNumber(t[4], e.position.x) || !ParseNumber(t[5], e.position.y) ||
                    !Mathf::IsFinite(e.position))
                    return fail("touch " + std::string(t[2]) + " needs the pixel position: x y");
            } else if (t.size() != 4) {
                return fail("touch " + std::string(t[2]) + " takes only the finger id");
            }
        } else if (t[1] == "pointer") {
            if (t.size() != 4 || !ParseNumber(t[2], e.position.x) || !ParseNumber(t[3], e.position.y) ||
                !Mathf::IsFinite(e.position))
                return fail("expected: <frame> pointer <x> <y> (pixels from the bottom-left)");
            e.kind = Event::Kind::Pointer;
        } else if (t[1] == "axis") {
            if (t.size() != 4) return fail("expected: <frame> axis Joystick<N>Axis<M> <value>");
            if (!ParseJoystickAxis(t[2], e.joystick, e.axis))
                return fail("unknown axis '" + std::string(t[2]) + "'");
            // The finite test is not redundant: "nan" parses, and both range comparisons are false
            // for it.
            if (!ParseNumber(t[3], e.value) || !std::isfinite(e.value) || e.value < -1 || e.value > 1)
                return fail("an axis value runs from -1 to 1");
            e.kind = Event::Kind::Axis;
        } else {
            return fail("unknown device '" + std::string(t[1]) + "' (key, touch or axis)");
        }
        events.push_back(e);
    }
    // BeginFrame stops at the first event that is not yet due, so the list must be sorted by
    // frame. A stable sort keeps the file's order within a frame, where a down must stay before
    // its up.
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return a.frame < b.frame; });
    impl_->script = std::move(events);
    impl_->scriptNext = 0;
    return true;
}

// Also true when no script was loaded. The last events count as done once BeginFrame has queued
// them, which is the same call that applies them.
bool Input::ScriptFinished() const {
    return impl_->scriptNext >= impl_->script.size();
}

} // namespace Host
