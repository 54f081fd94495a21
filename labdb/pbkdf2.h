#pragma once
// PBKDF2 with HMAC-SHA-256, first block only (32 bytes), for the stand-in's
// stored password hashes.  A login compares the typed password against
// every technician of the laboratory, so each comparison has to be cheap
// without lowering the number of rounds: the keyed inner and outer states
// are computed once per password, and each round is then two compressions
// with no allocation.
#include <QByteArray>

namespace labdb::detail {

QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int rounds);

}  // namespace labdb::detail
