// The test programs' entry: the client's layers wired as start-up wires them, then the cases.
#include <gtest/gtest.h>

#include "main/wiring.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    startup::wire();
    return RUN_ALL_TESTS();
}
