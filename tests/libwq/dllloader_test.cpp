/*
 * Checks that a module is found by plain joining of directory, name and suffix: "plugins" and
 * "module" without a separator give "pluginsmodule", which does not exist.
 */
#include "libwq/dllloader.h"

#include "support/testing.h"

TEST(DllExists, JoinsDirectoryNameAndSuffixWithNothingBetween)
{
    const TestStation station;
    station.write("plugins/module.so", "");
    station.write("plugins/LOUD.SO", "");
    // Creates a directory named like a module, which must not count as one.
    station.write("plugins/folder.so/file", "");

    const struct
    {
        const char* directory;
        const char* name;
        bool exists;
    } cases[] = {
        {"plugins/", "module", true},    {"plugins\\", "module", true},
        {"plugins/", "module.so", true}, {"plugins/", "LOUD.SO", true},
        {"plugins", "module", false},    {"plugins/", "other", false},
        {"plugins/", "folder", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DllExists(station.path(c.directory), c.name), c.exists) << c.directory << c.name;
}
