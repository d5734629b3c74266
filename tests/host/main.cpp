// Registers the classes of the layer under test (and the layers below) before any test runs.
#include <gtest/gtest.h>

#include "host/register_classes.hpp"

int main(int argc, char** argv) {
    Host::RegisterClasses();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
