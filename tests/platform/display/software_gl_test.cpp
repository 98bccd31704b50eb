#include "platform/display/SoftwareGl.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace kv {
namespace {

TEST(SoftwareGl, MultisamplingOnlyWhereTheGpuDrawsIt) {
    struct Case {
        const char* renderer;
        int wanted, samples;
    };
    for (Case c : {Case{"llvmpipe (LLVM 15.0.6, 256 bits)", 4, 0}, Case{"softpipe", 4, 0},
                   Case{"Gallium 0.4 on llvmpipe (LLVM 3.4, 128 bits)", 16, 0},
                   Case{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", 4, 4}, Case{"AMD Radeon RX 6600 (radeonsi)", 16, 16},
                   Case{"Mali-G78", 0, 0}, Case{"", 4, 4}})
        EXPECT_EQ(samplesFor(c.renderer, c.wanted), c.samples) << c.renderer;
}

TEST(SoftwareGl, ThreadsFollowTheMachineUpToACapAndTheUsersChoiceWins) {
    EXPECT_EQ(softwareGlThreads(0), 1u);
    EXPECT_EQ(softwareGlThreads(1), 1u);
    EXPECT_EQ(softwareGlThreads(2), 2u);
    EXPECT_EQ(softwareGlThreads(4), 4u);
    EXPECT_EQ(softwareGlThreads(8), 8u);
    EXPECT_EQ(softwareGlThreads(9), std::min(9u, softwareGlThreadCap()));
    EXPECT_EQ(softwareGlThreads(15), std::min(15u, softwareGlThreadCap()));
    EXPECT_EQ(softwareGlThreads(64), softwareGlThreadCap());
    EXPECT_GE(softwareGlThreadCap(), 8u);

    const char* before = std::getenv("LP_NUM_THREADS");
    const std::string saved = before ? before : "";
    unsetenv("LP_NUM_THREADS");
    capSoftwareGlThreads(4);
    EXPECT_STREQ(std::getenv("LP_NUM_THREADS"), "4");
    setenv("LP_NUM_THREADS", "11", 1);
    capSoftwareGlThreads(4);
    EXPECT_STREQ(std::getenv("LP_NUM_THREADS"), "11");
    if (before)
        setenv("LP_NUM_THREADS", saved.c_str(), 1);
    else
        unsetenv("LP_NUM_THREADS");
}

} // namespace
} // namespace kv
