/*
 * Registers the camera script by name, with no fields listed.
 */
#include "game/play/camera_script.hpp"

HOST_REGISTER(CameraPath::CameraScript, "CameraPath::CameraScript");
