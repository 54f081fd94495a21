#pragma once
// The two texts-in, nothing-breaks checks of the embedded laboratory database,
// shared by the libFuzzer programs in this folder and by the bounded random
// run of the ordinary test suite.  Each returns normally for every input and
// aborts (through a failed check) when the database misbehaves: a crash, an
// unexpected exception, a rewritten statement that still carries a literal, a
// statement log that does not hold the text as sent, a database that stops
// answering.
#include <QString>
#include <cstddef>
#include <cstdint>

namespace fuzz {

// Reads the bytes (as UTF-8) with the stand-in's statement reader.
void readStatementOnce(const std::uint8_t* data, std::size_t size);

// Sends the bytes (as UTF-8) through dbModule to an embedded database holding
// the demo laboratory, made once per process in a temporary folder.
void runEmbeddedOnce(const std::uint8_t* data, std::size_t size);

}  // namespace fuzz
