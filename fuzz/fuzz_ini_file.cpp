// The settings reader: parse arbitrary text, look a value up, set one and write the text back.
#include <cstdint>
#include <string>

#include "corpus/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    morvena::IniFile ini(text);
    (void)ini.value("Settings", "Dir");
    (void)ini.value("settings", "color");
    ini.setValue("Settings", "Dir", "/home/user/data, with comma");
    const std::string written = ini.text();
    morvena::IniFile again(written);
    if (again.value("Settings", "Dir") != std::optional<std::string>("/home/user/data, with comma"))
        __builtin_trap();
    return 0;
}
