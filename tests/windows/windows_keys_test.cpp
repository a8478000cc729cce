/*
 * Checks how Windows key presses and typed UTF-16 units turn into the program's PC-style key
 * events. A press goes through pressOf and then translateKeyPress, giving a key, a command for the
 * window itself, or nothing when the character is to arrive as text. Text takes the other path,
 * through TypedUnits to UTF-8 and then translateText.
 */
#include "platform/windows/windows_keys.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "platform/typed_text.h"

namespace {

using platform::KeyEvent;
using platform::KeyMeaning;
using platform::translateKeyPress;
using platform::windows::pressOf;

// Left Alt sets both leftAlt and anyAlt. AltGr shows up as ctrl with anyAlt but without leftAlt,
// which is what tells the two apart.
struct Held {
    bool ctrl = false;
    bool leftAlt = false;
    bool anyAlt = false;
};

platform::TranslatedKey down(unsigned key, Held held = {}, bool extended = false) {
    return translateKeyPress(pressOf(key, extended, held.ctrl, held.leftAlt, held.anyAlt));
}

TEST(WindowsKeys, VirtualKeysAreThePcKeys) {
    const Held ctrl{true, false, false};
    const Held leftAlt{false, true, true};
    const Held altGr{true, false, true};
    // An event is a character code with 0, or 0 with a second code for keys that have no
    // character. Ctrl with a letter gives its place in the alphabet: 'Z' is 90, less 64 is 26. F2
    // to F10 run from 60 to 68, but F12 is 134, outside that run.
    const struct {
        const char* name;
        unsigned key;
        Held held;
        bool extended;
        KeyEvent event;
    } cases[] = {
        {"Enter", VK_RETURN, {}, false, {13, 0}},
        {"keypad Enter", VK_RETURN, {}, true, {13, 0}},
        {"Backspace", VK_BACK, {}, false, {8, 0}},
        {"Esc", VK_ESCAPE, {}, false, {27, 0}},
        {"Tab", VK_TAB, {}, false, {9, 0}},
        {"left", VK_LEFT, {}, true, {0, 75}},
        {"up", VK_UP, {}, true, {0, 72}},
        {"Page Down", VK_NEXT, {}, true, {0, 81}},
        {"Delete", VK_DELETE, {}, true, {0, 83}},
        {"F2", VK_F2, {}, false, {0, 60}},
        {"F10", VK_F10, {}, false, {0, 68}},
        {"F12", VK_F12, {}, false, {0, 134}},
        {"Ctrl+A", 'A', ctrl, false, {1, 0}},
        {"Ctrl+Z", 'Z', ctrl, false, {26, 0}},
        {"left Alt+J", 'J', leftAlt, false, {0, 36}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto translated = down(c.key, c.held, c.extended);
        EXPECT_EQ(translated.meaning, KeyMeaning::Key);
        EXPECT_EQ(translated.key, c.event);
    }
    // A plain letter, and AltGr (Ctrl with Alt) with one, come as text.
    EXPECT_EQ(down('J').meaning, KeyMeaning::None);
    EXPECT_EQ(down('Q', altGr).meaning, KeyMeaning::None);
}

TEST(WindowsKeys, PressesOfTheWindowsOwn) {
    // Enter with left Alt held; without Alt the same key is the plain 13 of the table above.
    EXPECT_EQ(down(VK_RETURN, {false, true, true}).meaning, KeyMeaning::ToggleFullscreen);
    EXPECT_EQ(down(VK_SNAPSHOT).meaning, KeyMeaning::Screenshot);
    EXPECT_EQ(down(VK_F1).meaning, KeyMeaning::ToggleHelp);
}

TEST(WindowsKeys, TypedUnitsBecomeCodePage437Keys) {
    // One object serves the whole test because it remembers a first half between calls.
    platform::windows::TypedUnits units;
    EXPECT_EQ(platform::translateText(units.add(L'\u00e4')), (std::vector<KeyEvent>{{0x84, 0}}));
    EXPECT_EQ(units.add(L'j'), "j");
    // A character beyond the first plane comes in two halves, and has no key of its own.
    EXPECT_EQ(units.add(static_cast<wchar_t>(0xD83D)), "");
    // The halves join as 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600, which is these four bytes in
    // UTF-8.
    EXPECT_EQ(units.add(static_cast<wchar_t>(0xDE00)), "\xF0\x9F\x98\x80");
    EXPECT_TRUE(platform::translateText("\xF0\x9F\x98\x80").empty());
    // The finished pair must have cleared the stored first half, or this unit would produce the
    // character again.
    EXPECT_EQ(units.add(static_cast<wchar_t>(0xDE00)), "");  // a lone second half
}

}  // namespace
