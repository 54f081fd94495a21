#include "labdb/pbkdf2.h"
#include "labdb/sqliteDb.h"
#include <QMessageAuthenticationCode>
#include <gtest/gtest.h>

namespace {

using labdb::detail::pbkdf2Sha256;

// PBKDF2's first block written straight from its definition on Qt's HMAC:
// what the stand-in used to store, so hashes already in a database must
// still match.
QByteArray byDefinition(const QByteArray& password, const QByteArray& salt, int rounds)
{
    QByteArray u = QMessageAuthenticationCode::hash(salt + QByteArray("\0\0\0\1", 4), password, QCryptographicHash::Sha256);
    QByteArray out = u;
    for (int i = 1; i < rounds; ++i) {
        u = QMessageAuthenticationCode::hash(u, password, QCryptographicHash::Sha256);
        for (int j = 0; j < out.size(); ++j)
            out[j] = char(out[j] ^ u[j]);
    }
    return out;
}

TEST(Pbkdf2, PublishedVectorsGiveTheirFirstBlock)
{
    // The PBKDF2-HMAC-SHA256 examples published with scrypt.
    EXPECT_EQ(pbkdf2Sha256("passwd", "salt", 1).toHex(),
              "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc");
    EXPECT_EQ(pbkdf2Sha256("Password", "NaCl", 80000).toHex(),
              "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56");
}

struct Shape {
    const char* name;
    int passwordBytes;
    int saltBytes;
    int rounds;
};

class Pbkdf2Shapes : public ::testing::TestWithParam<Shape> {};

// The lengths where the hash pads into a second block (a salt of 52 bytes
// or more with the block number) or hashes the key first (a password over
// 64 bytes).
TEST_P(Pbkdf2Shapes, AgreesWithTheDefinition)
{
    const Shape s = GetParam();
    QByteArray password, salt;
    for (int i = 0; i < s.passwordBytes; ++i)
        password += char(0x20 + (i * 7) % 200);
    for (int i = 0; i < s.saltBytes; ++i)
        salt += char((i * 13) % 256);
    EXPECT_EQ(pbkdf2Sha256(password, salt, s.rounds).toHex(), byDefinition(password, salt, s.rounds).toHex());
}

INSTANTIATE_TEST_SUITE_P(Lengths, Pbkdf2Shapes,
                         ::testing::Values(Shape{"EmptyPasswordAndSalt", 0, 0, 3},
                                           Shape{"SaltJustFitsOneBlock", 8, 51, 2},
                                           Shape{"SaltSpillsIntoSecondBlock", 8, 52, 2},
                                           Shape{"SaltOfTwoBlocks", 8, 124, 2},
                                           Shape{"PasswordOfOneWholeBlock", 64, 16, 2},
                                           Shape{"PasswordHashedFirst", 65, 16, 2},
                                           Shape{"LongPassword", 300, 16, 5},
                                           Shape{"StoredRounds", 12, 16, 4096}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PasswordHash, AHashStoredByTheEarlierCodeStillMatches)
{
    const QByteArray salt = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    const QString password = QStringLiteral("s3cr'et ü");
    const QString stored = QStringLiteral("pbkdf2-sha256$4096$%1$%2")
                               .arg(QString::fromLatin1(salt.toHex()),
                                    QString::fromLatin1(byDefinition(password.toUtf8(), salt, 4096).toHex()));
    EXPECT_TRUE(labdb::detail::passwordMatches(password, stored));
    EXPECT_FALSE(labdb::detail::passwordMatches(QStringLiteral("s3cr'et u"), stored));
    const QString fresh = labdb::detail::hashPassword(password);
    EXPECT_TRUE(labdb::detail::passwordMatches(password, fresh));
    EXPECT_NE(fresh, labdb::detail::hashPassword(password));   // a new salt each time
}

}  // namespace
