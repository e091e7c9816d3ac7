/*
 * Switches named keys on or off in a toggle table by searching the caller's text for each known
 * name; the free functions act on one table shared by the whole program.
 */
#include "script/toggle_keys.h"

namespace morvena {

void KeyToggleTable::setNamed(std::string_view names, std::uint8_t value)
{
    State changed = keyState_;
    bool any = false;
    for (const ToggleKeyName& key : kToggleKeyNames) {
        if (names.find(key.name) != std::string_view::npos) {
            changed[key.code] = value;
            any = true;
        }
    }
    if (!any)
        return;
    keyState_ = changed;
    // Counts calls, not keys: "CTRL SHIFT" sets two bytes but adds one, even if both already held
    // that value.
    ++writes_;
}

void KeyToggleTable::keysOn(std::string_view names)
{
    setNamed(names, 1);
}

void KeyToggleTable::keysOff(std::string_view names)
{
    setNamed(names, 0);
}

KeyToggleTable& programKeyToggles()
{
    static KeyToggleTable table;
    return table;
}

void keysOn(std::string_view names)
{
    programKeyToggles().keysOn(names);
}

void keysOff(std::string_view names)
{
    programKeyToggles().keysOff(names);
}

} // namespace morvena
