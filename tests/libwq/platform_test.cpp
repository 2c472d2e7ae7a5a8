/*
 * Checks which paths pass as a serial port, using /dev/null as a character device that Linux
 * systems have.
 */
#include "libwq/platform.h"

#include "support/testing.h"

TEST(Platform, TakesOnlyTheAbsolutePathOfACharacterDeviceForASerialPort)
{
    const TestStation station;
    station.write("plain", "");

    EXPECT_TRUE(IsSerialDevicePath("/dev/null"));
    for (const QString& name : QStringList{"COM1", "dev/null", "/dev", station.path("plain")})
        EXPECT_FALSE(IsSerialDevicePath(name)) << name.toStdString();
}
