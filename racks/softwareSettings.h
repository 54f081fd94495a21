#pragma once
// One settings row of a named software that the laboratory keeps in its
// rack database; the rack's settings loader fills Rack::Settings with them.
#include <QString>
#include <QVariant>

class Settings {
public:
    QVariant FormObj;     // not set by the loader
    QString Type_;        // TYPE without blanks; empty when Null
    QString Description;  // DESCRIPTION without blanks; empty when Null
    QVariant Value;       // VALUE as text without blanks; empty when Null
    QString Setting;      // SETTING as text without blanks: the row's key
};
