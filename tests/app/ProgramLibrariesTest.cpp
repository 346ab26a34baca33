// The program starts without the libraries that only printing and the tests need: Qt's
// print support comes with the printing module when first used, and Qt's SVG library and
// the EMF-to-SVG converter are the tests' alone.
#include <gtest/gtest.h>

#include <QProcess>
#include <QString>

TEST(ProgramLibraries, TheProgramStartsWithoutPrintSupportSvgOrTheEmfConverter) {
    QProcess readelf;
    readelf.start("readelf", {"--dynamic", KORVANE_BINARY});
    ASSERT_TRUE(readelf.waitForFinished(60000));
    ASSERT_EQ(readelf.exitCode(), 0) << readelf.readAllStandardError().toStdString();
    const QString listing = QString::fromUtf8(readelf.readAllStandardOutput());
    // The listing is the program's own libraries.
    ASSERT_TRUE(listing.contains("[libQt6Widgets.so.6]")) << listing.toStdString();
    for (const char* name : {"libQt6PrintSupport.so", "libQt6Svg.so", "libemf2svg.so", "libuemf.so"})
        EXPECT_FALSE(listing.contains(QString::fromLatin1(name))) << name << " in\n" << listing.toStdString();
}
