/*
 * Checks that a scene can be built, stepped and torn down.
 */
#include <gtest/gtest.h>
#include "host/test_scene.hpp"
TEST(Smoke, Runs) { Host::TestScene s; s.Step(); }
