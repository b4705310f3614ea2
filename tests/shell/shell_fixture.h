// A shell on a fresh fake platform, with the test laboratory and a description on the grid of
// the test's choosing.
#pragma once

#include "fake_platform.h"
#include "shell.h"
#include "test_laboratory.h"

#include <gtest/gtest.h>

namespace lab::testing {

struct ShellOnFake {
    explicit ShellOnFake(int width = 1024, int height = 719, Grid grid = {1024, 719})
        : fake(width, height), description(testDescription(grid)) {}
    FakePlatform fake;
    LabDescription description;
    TestLaboratory laboratory;
    Shell shell{fake, description, laboratory};
};

} // namespace lab::testing
