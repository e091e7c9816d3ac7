// The detail pane's RTF reader on arbitrary bytes: nothing may crash or hang, and a document read
// from any input gives its text back as bytes.
#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "views/rtf_reader.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QTextDocument doc;
    morvena::readRtfIntoDocument(&doc, std::string_view(reinterpret_cast<const char*>(data), size));
    (void)morvena::documentBytes(&doc);
    return 0;
}
