// The settings readers: parse arbitrary text, look a value up, set one and write the text back;
// then the same bytes as the files the program reads at start-up: the remembered data folder and
// the colour file, whose colour table must stay one well-formed RTF group.
#include <cstdint>
#include <string>

#include "corpus/ini_file.h"
#include "corpus/settings.h"
#include "support/fuzz_temp_file.h"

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

    const auto path = morvena::fuzz::writeInput(data, size, "rurire.clr");
    std::string dataDir = "/unchanged";
    morvena::readIniDir(path, dataDir);
    if (dataDir.empty())
        __builtin_trap();
    morvena::ColorSettings colors;
    colors.makeColorTable(false, path);
    const std::string& table = colors.rtfColorTable();
    if (table.rfind(morvena::kFixedColorTable, 0) != 0 || table.size() < 3 || table.compare(table.size() - 3, 3, "}\r\n") != 0)
        __builtin_trap();
    if (table.find_first_of("{}", morvena::kFixedColorTable.size()) != table.size() - 3)
        __builtin_trap();
    for (const std::string& value : colors.userColors()) {
        const morvena::RgbColor c = morvena::colorFromText(value);
        if (c.red < 0 || c.red > 255 || c.green < 0 || c.green > 255 || c.blue < 0 || c.blue > 255)
            __builtin_trap();
    }
    return 0;
}
