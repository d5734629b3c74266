/*
 * Answers the plug-in calls with fixed values or does nothing; DeviceType returns the ANDROID
 * constant without querying a device.
 */
#include "game/shell/velmo_utils.hpp"

namespace VelmoGame {

int Utils::Version() { return 0; }
std::string Utils::PackageName() { return {}; }
bool Utils::Installed(const std::string&) { return false; }
std::string Utils::GameName() { return {}; }
void Utils::OpenMarket(const std::string&) {}
void Utils::Lauch(const std::string&) {}
void Utils::Plus(const std::string&) {}
int Utils::DeviceType() { return VelmoConstant::ANDROID; }

} // namespace VelmoGame
