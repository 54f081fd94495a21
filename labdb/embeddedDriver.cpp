#include "labdb/embeddedDriver.h"
namespace labdb {
void registerEmbeddedDriver() {}
}  // namespace labdb
