/*
 * Switches keys on and off by name and reads the effect back through the key bytes, the whole
 * state and the write count. Each test builds its own table except the last, which goes through
 * the free functions to the one shared by the program and leaves Scroll Lock off again.
 */
#include <gtest/gtest.h>

#include "script/toggle_keys.h"

namespace morvena {
namespace {

TEST(ToggleKeys, KeysOnSetsTheNamedKeyOnly)
{
    KeyToggleTable t;
    // A copy taken before the change, for the comparison of the other 255 bytes.
    const KeyToggleTable::State before = t.state();
    t.keysOn("SCROLL");
    EXPECT_EQ(t.byte(kScrollLockKey), 1);
    EXPECT_TRUE(t.scrollLock());
    for (int code = 0; code < 256; ++code) {
        if (code != kScrollLockKey) {
            EXPECT_EQ(t.byte(static_cast<std::uint16_t>(code)), before[code]) << code;
        }
    }
    EXPECT_EQ(t.writeCount(), 1u);
}

TEST(ToggleKeys, KeysOffClearsEveryNamedKey)
{
    KeyToggleTable t;
    t.keysOn("SCROLL NUMLOCK CAPS");
    ASSERT_TRUE(t.isToggled(kScrollLockKey));
    ASSERT_TRUE(t.isToggled(kNumLockKey));
    t.keysOff("SCROLL NUMLOCK");
    EXPECT_EQ(t.byte(kScrollLockKey), 0);
    EXPECT_EQ(t.byte(kNumLockKey), 0);
    EXPECT_EQ(t.byte(20), 1); // Caps Lock was not named
}

TEST(ToggleKeys, NamesNotInTheListChangeNothing)
{
    for (const char* names : {"", "scroll", "Scroll", "F1", "NUM", "SCROL"}) {
        KeyToggleTable t;
        t.keysOn("CAPS");
        const KeyToggleTable::State before = t.state();
        // The count catches a write that stores the value already there, which comparing states
        // would miss.
        const auto writes = t.writeCount();
        t.keysOn(names);
        t.keysOff(names);
        EXPECT_EQ(t.state(), before) << '"' << names << '"';
        EXPECT_EQ(t.writeCount(), writes) << '"' << names << '"';
    }
}

TEST(ToggleKeys, NamesAreFoundAnywhereInTheText)
{
    KeyToggleTable t;
    // Neither the separators nor the order matter, and code 113, between the two function keys
    // named, stays 0.
    t.keysOn("F10,F01;INS");
    EXPECT_EQ(t.byte(121), 1);
    EXPECT_EQ(t.byte(112), 1);
    EXPECT_EQ(t.byte(45), 1);
    EXPECT_EQ(t.byte(113), 0);
}

TEST(ToggleKeys, ProgramTableIsSharedByTheFreeFunctions)
{
    keysOn("SCROLL");
    EXPECT_TRUE(programKeyToggles().scrollLock());
    keysOff("SCROLL");
    EXPECT_FALSE(programKeyToggles().scrollLock());
}

} // namespace
} // namespace morvena
