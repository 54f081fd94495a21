#pragma once
// The embedded stand-in of the laboratory database, reached through dbModule
// with a connection string such as
//   Driver={Embedded Lab Database};Database=/path/to/lab.sqlite
#include <QString>

namespace labdb {
inline constexpr const char* DriverName = "Embedded Lab Database";
// Makes dbModule send connection strings naming the driver above here.
void registerEmbeddedDriver();
}  // namespace labdb
