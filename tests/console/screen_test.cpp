/*
 * Runs the screen set-up against the recording fake and checks the exact calls and their order.
 */
#include <gtest/gtest.h>

#include "console/console.hpp"
#include "tests/console/fake_pc.hpp"

TEST(Screen, SetsModeColoursThenClears)
{
    const FakePc& pc = reset_fake_pc();
    set_up_screen();
    // An assertion, since the indexing below needs four events; it also rules out extra calls.
    ASSERT_EQ(pc.events.size(), 4u);
    EXPECT_EQ(pc.events[0].call, PcCall::video_mode);
    EXPECT_EQ(pc.events[0].value, 3);
    EXPECT_EQ(pc.events[1].call, PcCall::background);
    EXPECT_EQ(pc.events[1].value, 2);
    EXPECT_EQ(pc.events[2].call, PcCall::text_colour);
    EXPECT_EQ(pc.events[2].value, 14);
    EXPECT_EQ(pc.events[3].call, PcCall::clear);
}
