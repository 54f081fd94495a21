/*
 * Maps station codes to kinds and back through one table searched in order, and groups the kinds
 * by the record each one keeps.
 */
#include "station/stationKind.h"

#include <array>

namespace {

// There is one entry per code, so a kind with two codes has two entries.
struct Code {
    const char* text;
    StationKind kind;
};

// The first code of a kind is the one stationCode gives back.
constexpr std::array<Code, 8> codes{{
    {"VISUAL", StationKind::Visual},
    {"SPAT", StationKind::Spat},
    {"SCREENING", StationKind::Screening},
    {"SCREEN", StationKind::Screen},
    {"SCALE", StationKind::Scale},
    {"WEIGH", StationKind::Weigh},
    {"PC", StationKind::ParticleCount},
    {"PARTICLE COUNT", StationKind::ParticleCount},
}};

}  // namespace

StationKind stationKindOf(const QString& code)
{
    // The code must match an entry exactly, case included, so "pc" gives Unknown.
    for (const Code& entry : codes)
        if (code == QLatin1String(entry.text))
            return entry.kind;
    return StationKind::Unknown;
}

QString stationCode(StationKind kind)
{
    // The first entry of the kind wins, so ParticleCount gives "PC". Unknown has no entry and
    // gives an empty string.
    for (const Code& entry : codes)
        if (entry.kind == kind)
            return QString::fromLatin1(entry.text);
    return QString();
}

bool isScreening(StationKind kind)
{
    return kind == StationKind::Visual || kind == StationKind::Spat || kind == StationKind::Screening ||
           kind == StationKind::Screen;
}

bool isWeighing(StationKind kind)
{
    return kind == StationKind::Scale || kind == StationKind::Weigh;
}

bool isParticleCount(StationKind kind)
{
    return kind == StationKind::ParticleCount;
}
