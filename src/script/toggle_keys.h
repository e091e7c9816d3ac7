#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace morvena {

// The program's own keyboard toggle state: one byte per Windows virtual-key code, low bit set while
// the key is toggled on, high bit while it is pressed. keysOn and keysOff set keys by name; key
// handlers read the table (the detail pane reads Scroll Lock to choose its input script).

inline constexpr std::uint16_t kScrollLockKey = 145;
inline constexpr std::uint16_t kNumLockKey = 144;

struct ToggleKeyName {
    std::string_view name;
    std::uint16_t code;
};

// The names that keysOn and keysOff recognise, in the order they are tested.
inline constexpr std::array<ToggleKeyName, 19> kToggleKeyNames = {{
    {"SCROLL", kScrollLockKey},
    {"NUMLOCK", kNumLockKey},
    {"CTRL", 17},
    {"ESC", 27},
    {"CAPS", 20},
    {"TAB", 9},
    {"INS", 45},
    {"ALT", 18},
    {"SHIFT", 16},
    {"F01", 112},
    {"F02", 113},
    {"F03", 114},
    {"F04", 115},
    {"F05", 116},
    {"F06", 117},
    {"F07", 118},
    {"F08", 119},
    {"F09", 120},
    {"F10", 121},
}};

class KeyToggleTable {
public:
    using State = std::array<std::uint8_t, 256>;

    // Every key whose name occurs anywhere in `names` (exact, case-sensitive) becomes toggled on and
    // not pressed (byte 1). When no name occurs, the table is not written at all.
    void keysOn(std::string_view names);
    // The same, but every named key becomes 0: not toggled, not pressed.
    void keysOff(std::string_view names);

    std::uint8_t byte(std::uint16_t code) const { return code < keyState_.size() ? keyState_[code] : 0; }
    bool isToggled(std::uint16_t code) const { return (byte(code) & 1) != 0; }
    bool scrollLock() const { return isToggled(kScrollLockKey); }
    const State& state() const { return keyState_; }

    // Number of times the table has been written; a call that names no key leaves it unchanged.
    std::uint64_t writeCount() const { return writes_; }

private:
    void setNamed(std::string_view names, std::uint8_t value);

    State keyState_{};
    std::uint64_t writes_ = 0;
};

// The program's table, shared by every window.
KeyToggleTable& programKeyToggles();

// keysOn / keysOff on the program's table.
void keysOn(std::string_view names);
void keysOff(std::string_view names);

} // namespace morvena
