/*
 * Checks that the type-ahead buffer hands keys back first in, first out, refuses a key when full
 * without disturbing those held, and gives nullopt once empty.
 */
#include "platform/type_ahead.h"

#include <gtest/gtest.h>

namespace {

using platform::KeyEvent;
using platform::kTypeAheadLimit;
using platform::TypeAhead;

TEST(TypeAhead, KeepsKeysInTheirOrderUpToTheLimitAndLosesTheRest) {
    TypeAhead keys;
    // Key codes wrap at 256 to fit a byte; the loop that takes them repeats the sequence.
    for (std::size_t i = 0; i < kTypeAheadLimit; ++i) {
        EXPECT_TRUE(keys.add({static_cast<std::uint8_t>(i % 256), 0}));
    }
    EXPECT_FALSE(keys.add({'x', 0}));
    EXPECT_EQ(keys.size(), kTypeAheadLimit);
    EXPECT_EQ(keys.take(), (KeyEvent{0, 0}));
    EXPECT_TRUE(keys.add({'y', 0}));  // room again for one
    for (std::size_t i = 1; i < kTypeAheadLimit; ++i) {
        ASSERT_EQ(keys.take(), (KeyEvent{static_cast<std::uint8_t>(i % 256), 0}));
    }
    EXPECT_EQ(keys.take(), (KeyEvent{'y', 0}));
    EXPECT_EQ(keys.take(), std::nullopt);
    EXPECT_TRUE(keys.empty());
}

}  // namespace
