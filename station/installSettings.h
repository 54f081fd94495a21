#pragma once
// What an installation sets, kept in one INI file beside the program
// (screening.ini in the executable's folder).  Nothing has a built-in value:
// a setting the file does not hold is empty.  Read once, when first needed.
#include <QString>
#include <stdexcept>

namespace installSettings {

// The names an installation sets.
inline constexpr const char* Db_Connection_String = "Db_Connection_String";
inline constexpr const char* Default_Lab_Code = "Default_Lab_Code";
inline constexpr const char* Document_Web_Root = "Document_Web_Root";
inline constexpr const char* Browser_Program = "Browser_Program";
inline constexpr const char* Debug_Login_Password = "Debug_Login_Password";
inline constexpr const char* Picture_Folder = "Picture_Folder";
inline constexpr const char* Converter_Program = "Converter_Program";
inline constexpr const char* Camera_App_Name = "Camera_App_Name";
inline constexpr const char* Camera_Registry_Key = "Camera_Registry_Key";
// "synthetic" runs the cameras without camera hardware (demo installation);
// any other value, or none, uses the bench's cameras.
inline constexpr const char* Camera_Back_End = "Camera_Back_End";

// The settings file cannot be read, or lacks a setting the program cannot
// work without.  The message names the file and the setting, never a value.
class SettingsError : public std::runtime_error {
public:
    explicit SettingsError(const QString& message)
        : std::runtime_error(message.toStdString()), text(message) {}
    QString text;
};

// The file the program reads: screening.ini beside the executable, unless
// a test has pointed it elsewhere.
QString filePath();
// Points the program at another settings file and forgets what was read.
void useFile(const QString& path);

// The value of a setting, empty when the file does not hold it.  Throws
// SettingsError when the file does not exist.
QString value(const char* name);
// The value of a setting the program cannot work without; throws
// SettingsError when the file or the setting is missing or blank.
QString required(const char* name);

}  // namespace installSettings
