#pragma once
#include <optional>
#include <string>
#include <vector>

#include "framework/input/input.hpp"
#include "host/records/record.hpp"

namespace Kinetra {

// One key configuration of a StandardInput, as it is stored and loaded: the input's settings
// from `enableController` to `actionButtons`. Keys are written by their names ("Z", "LeftArrow").
struct StandardInputData {
    bool enableController = false;
    bool enableKeyboard = false;
    std::string horizontalAxisName = "Joystick1Axis1";
    bool reverseHorizontalAxis = false;
    float digitalHorizontalThreshold = 0.25f;
    std::string verticalAxisName = "Joystick1Axis2";
    bool reverseVerticalAxis = false;
    float digitalVerticalThreshold = 0.25f;
    std::string altHorizontalAxisName = "Joystick1Axis7";
    bool reverseAltHorizontalAxis = false;
    float digitalAltHorizontalThreshold = 0.25f;
    std::string altVerticalAxisName = "Joystick1Axis8";
    bool reverseAltVerticalAxis = false;
    float digitalAltVerticalThreshold = 0.25f;
    KeyCode right = KeyCode::RightArrow;
    KeyCode left = KeyCode::LeftArrow;
    KeyCode up = KeyCode::UpArrow;
    KeyCode down = KeyCode::DownArrow;
    KeyCode jump = KeyCode::Z;
    KeyCode run = KeyCode::X;
    KeyCode pause = KeyCode::P;
    std::vector<KeyCode> actionButtons;

    // For tools; the running game never calls these. A text that is not a configuration
    // throws std::runtime_error with the reader's message.
    //
    // A text resource (assets/resources/<name>.txt); nothing when it is missing (logged) or
    // holds an empty (nil) record.
    static std::optional<StandardInputData> LoadFromResource(const std::string& resourceName);
    // Nothing for an empty path (logged); an unreadable file throws.
    static std::optional<StandardInputData> LoadFromFile(const std::string& fullPath);
    // Writes nothing for an empty path (logged); a file that cannot be written throws.
    static void SaveToFile(const std::string& fullPath, const StandardInputData& data);

    // The XML text of a configuration, and back; both throw std::runtime_error on failure.
    static std::string ToXml(const StandardInputData& data);
    static StandardInputData FromXml(const std::string& text);
};

HOST_RECORD(StandardInputData, enableController, enableKeyboard, horizontalAxisName, reverseHorizontalAxis,
            digitalHorizontalThreshold, verticalAxisName, reverseVerticalAxis, digitalVerticalThreshold,
            altHorizontalAxisName, reverseAltHorizontalAxis, digitalAltHorizontalThreshold,
            altVerticalAxisName, reverseAltVerticalAxis, digitalAltVerticalThreshold, right, left, up, down,
            jump, run, pause, actionButtons);

} // namespace Kinetra
