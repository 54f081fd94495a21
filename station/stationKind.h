#pragma once
// The kind of station a code names.  Codes are read here and nowhere else;
// the rest of the program asks the kind.  A code matches only as written,
// case and blanks included ("visual" or "VISUAL " name no station).
//
// The codes that lead to the same record class still differ elsewhere, so
// each code the program treats on its own keeps its own kind: "SCREENING"
// and "SCREEN" both take a screening record but only "SCREENING" gets the
// visual and water buttons of the test screen, and only "SCALE" (not
// "WEIGH") asks the rack queries for weighed racks.  "PC" and
// "PARTICLE COUNT" are never told apart.
#include <QString>

enum class StationKind {
    Visual,         // "VISUAL"
    Spat,           // "SPAT"
    Screening,      // "SCREENING"
    Screen,         // "SCREEN"
    Scale,          // "SCALE"
    Weigh,          // "WEIGH"
    ParticleCount,  // "PC", "PARTICLE COUNT"
    Unknown,        // anything else, the empty code included
};

// The kind a station code names; Unknown for any other text.
StationKind stationKindOf(const QString& code);

// The code of a kind ("PC" for ParticleCount); empty for Unknown.
QString stationCode(StationKind kind);

// Stations that keep a screening record per position (visual, water and
// the two general screening codes).
bool isScreening(StationKind kind);
// Stations that keep a weights record per position.
bool isWeighing(StationKind kind);
// Stations that keep a particle-count record per position.
bool isParticleCount(StationKind kind);
