/*
 * Checks how installSettings reads the INI file chosen with useFile. Values under [Settings] come
 * back as written, with any surrounding quotes removed and escaped backslashes and quotes
 * resolved. A setting that is not in the file reads as empty through value(). required() throws a
 * SettingsError whose text names both the file and the setting. Each test writes its file into the
 * TestSeams temporary directory, and useFile points installSettings at that path before any read.
 */
#include "station/installSettings.h"
#include "support/testSeams.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class SettingsTest : public ::testing::Test {
protected:
    // Writes the text to screening.ini in the test's temporary directory and returns the path to
    // hand to useFile. WriteOnly truncates any earlier file of that name. A failed open is
    // recorded as a test failure, but the path is still returned.
    QString write(const QByteArray& text)
    {
        const QString path = dir.filePath("screening.ini");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return path;
    }
    TestSeams seams;
    // This is a reference into seams, so it is valid only while seams lives. It works because
    // seams is declared first and is therefore constructed before it.
    QTemporaryDir& dir = seams.dir;
};

TEST_F(SettingsTest, ValuesAreReadFromTheChosenFile)
{
    installSettings::useFile(write("[Settings]\nDb_Connection_String=\"DSN=lab;UID=u;PWD=p;QuotedID=No\"\n"
                                   "Default_Lab_Code=LAB1\nPicture_Folder=/srv/pictures/\n"));
    EXPECT_EQ(installSettings::required(installSettings::Db_Connection_String),
              "DSN=lab;UID=u;PWD=p;QuotedID=No");
    EXPECT_EQ(installSettings::value(installSettings::Default_Lab_Code), "LAB1");
    // Browser_Program is not in the file, so value() returns an empty string rather than throwing.
    EXPECT_EQ(installSettings::value(installSettings::Browser_Program), "");
}

TEST_F(SettingsTest, ValuesAreTakenLiterallyWithOrWithoutQuotes)
{
    installSettings::useFile(write(
        "; written by the installer\n"
        "[Settings]\n"
        "Db_Connection_String=DSN=lab;UID=bench;PWD=p,w;QuotedID=No\n"
        "Camera_Registry_Key=\"HKEY_LOCAL_MACHINE\\\\Software\\\\CameraVendor\\\\BenchCam\"\n"
        "Converter_Program = \"/opt/convert \\\"x\\\"\"\n"
        "# a comment line\n"
        "Picture_Folder=/srv/pictures/\n"));
    // Unquoted, the whole rest of the line is the value: the later '=' signs, the semicolons and
    // the comma all stay in it.
    EXPECT_EQ(installSettings::value(installSettings::Db_Connection_String), "DSN=lab;UID=bench;PWD=p,w;QuotedID=No");
    EXPECT_EQ(installSettings::value(installSettings::Camera_Registry_Key),
              "HKEY_LOCAL_MACHINE\\Software\\CameraVendor\\BenchCam");
    // The blanks around '=' are dropped. Inside the quotes, \" yields a plain quote.
    EXPECT_EQ(installSettings::value(installSettings::Converter_Program), "/opt/convert \"x\"");
    EXPECT_EQ(installSettings::value(installSettings::Picture_Folder), "/srv/pictures/");
}

TEST_F(SettingsTest, AMissingFileOrSettingNamesTheFileAndTheSettingButNoValue)
{
    installSettings::useFile(dir.filePath("absent.ini"));
    try {
        installSettings::required(installSettings::Db_Connection_String);
        FAIL() << "no error";
    } catch (const installSettings::SettingsError& e) {
        // If the file itself is missing, the error text names that file.
        EXPECT_TRUE(e.text.contains("absent.ini"));
    }
    // The second case is a file that exists but lacks the required key. The error then names both
    // the key and the file.
    installSettings::useFile(write("[Settings]\nDefault_Lab_Code=LAB1\n"));
    try {
        installSettings::required(installSettings::Db_Connection_String);
        FAIL() << "no error";
    } catch (const installSettings::SettingsError& e) {
        EXPECT_TRUE(e.text.contains("Db_Connection_String"));
        EXPECT_TRUE(e.text.contains("screening.ini"));
    }
}

}  // namespace
