/*
 * Checks how a typed target becomes a URL, and that a target with nothing to open is answered with
 * false.
 */
#include <gtest/gtest.h>

#include "platform/shell_open.h"

using namespace morvena;

TEST(ShellOpen, TurnsAddressesAndPathsIntoUrls)
{
    struct Case {
        const char* target;
        const char* url;
    };
    const Case cases[] = {
        {"https://www.morvena.example/", "https://www.morvena.example/"},
        {"mailto:someone@morvena.example", "mailto:someone@morvena.example"},
        {"www.morvena.example", "http://www.morvena.example"},
        {"/usr/share/doc/a b.html", "file:///usr/share/doc/a b.html"},
        {"  /tmp/x.txt  ", "file:///tmp/x.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shellOpenUrl(QString::fromUtf8(c.target)).toString(), QString::fromUtf8(c.url)) << c.target;
    EXPECT_TRUE(shellOpenUrl(QString()).isEmpty());
    // Only the kind of URL is checked, so the test does not depend on the folder a relative path
    // is resolved against.
    EXPECT_TRUE(shellOpenUrl(QStringLiteral("relative/help.html")).isLocalFile());
}

TEST(ShellOpen, EmptyTargetsOpenNothing)
{
    EXPECT_FALSE(shellOpen(QString()));
    EXPECT_FALSE(shellOpen(QStringLiteral("   ")));
    EXPECT_FALSE(shellStartDetached(QString()));
    // Not an empty target: here the start itself has to fail and report it.
    EXPECT_FALSE(shellStartDetached(QStringLiteral("/nonexistent/morvena-no-such-program")));
}
