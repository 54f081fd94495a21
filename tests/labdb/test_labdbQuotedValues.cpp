// Random texts in every quoted field of the statements the program sends come
// back from the stand-in's statement reader as exactly that value: quotes,
// brackets, parameters, comment marks, blanks, NUL and every script, never a
// change of the statement around them.
#include "labdb/statementReader.h"
#include "station/commonModule.h"
#include "station/employee.h"
#include <gtest/gtest.h>
#include <functional>
#include <ostream>
#include <random>

namespace {

using labdb::detail::Statement;

// Texts a technician, a barcode reader or a bad answer may bring.
const QString awkward[] = {
    QString(), QStringLiteral("'"), QStringLiteral("''"), QStringLiteral("' or '1'='1"),
    QStringLiteral("'; update lab.dbo.lab_tracking set status = 'DONE' --"), QStringLiteral("null"),
    QStringLiteral("@labid = 1"), QStringLiteral("a]b[c"), QStringLiteral("/* x */"), QStringLiteral(" ' "),
    QStringLiteral("O'Hara"), QStringLiteral("\\'"), QStringLiteral("?1"), QStringLiteral("%1"),
};

// Generates the test texts deterministically from its seed, so the same seed yields the same
// sequence of texts on every run and a failing round can be repeated.
class RandomText {
public:
    explicit RandomText(unsigned seed) : random_(seed) {}

    QString next()
    {
        // About one call in eight returns an entry of awkward instead of a generated text. The
        // index draw uses the same engine, so taking this branch also shifts every later draw.
        if (below(8) == 0)
            return awkward[below(std::size(awkward))];
        QString text;
        // The length is drawn from 0 to 40, so generated texts can be empty too. Non-basic-plane
        // characters add two QChars each, so the QString length can exceed 40.
        const int length = below(41);
        for (int i = 0; i < length; ++i)
            append(text);
        return text;
    }

private:
    // Draws uniformly from 0 to n-1, for example below(4) gives 0, 1, 2 or 3. n must be at least
    // 1, because n - 1 wraps around for an unsigned zero.
    int below(std::size_t n) { return int(std::uniform_int_distribution<std::size_t>(0, n - 1)(random_)); }

    void append(QString& text)
    {
        // The single quote is listed twice, so it is drawn twice as often as any other entry. The
        // list mixes statement syntax characters with NUL, line breaks, tab and characters beyond
        // ASCII.
        static const char16_t chosen[] = {u'\'', u'\'', u'"', u'[', u']', u'@', u';', u'-', u'/', u'*', u',',
                                          u'=', u'(', u')', u' ', u'\t', u'\n', u'\r', u'\0', u'\\', u'%',
                                          u'?', u'\u00e9', u'\u00df', u'\u4e2d', u'\u0645', u'\u0301',
                                          u'\ufeff', u'\u2028', u'\u00a0'};
        // Of the four outcomes, 0 takes a character from chosen, 1 a surrogate pair, and 2 or 3
        // printable ASCII, so half of all characters are plain ASCII.
        switch (below(4)) {
        case 0:
            text += QChar(chosen[below(std::size(chosen))]);
            break;
        case 1:   // outside the basic plane: a surrogate pair
            // The code point is 0x1F300 plus 0 to 0x2FF, so it lies between 0x1F300 and 0x1F5FF.
            // fromUcs4 with a count of 1 turns it into two UTF-16 units.
            text += QString::fromUcs4(std::u32string(1, char32_t(0x1F300 + below(0x300))).c_str(), 1);
            break;
        default:
            // Adds 0x20 plus 0 to 0x5E, giving 0x20 to 0x7E: every printable ASCII character,
            // including space, quotes and backslash.
            text += QChar(char16_t(0x20 + below(0x5f)));
            break;
        }
    }

    std::mt19937 random_;
};

// Builds the literal as opening quote, Double_Quotes(text), closing quote. The test expects the
// reader to turn this back into text itself, character for character.
QString quoted(const QString& text)
{
    return QLatin1Char('\'') + commonModule::Double_Quotes(text) + QLatin1Char('\'');
}

// A statement shape: its text around two fields, and where the reader's
// result holds those fields.
struct Shape {
    // Used both as the test's name suffix and as the input of the per-shape seed hash.
    const char* name;
    // Receives the two random texts in order and returns the whole statement with both of them
    // quoted into it.
    std::function<QString(const QString&, const QString&)> text;
    // Must return exactly the two reader values that correspond to the first and second text, in
    // that order.
    std::function<QVariantList(const Statement&)> fields;
};

// Picks the values of named parameters by their index in the order they appear. An index past the
// end gives an invalid QVariant, which fails the later type check instead of reading out of range.
// For validate_password, index 0 is @source, 1 is @UserPassword and 2 is @labcode.
QVariantList named(const Statement& s, std::initializer_list<int> at)
{
    QVariantList out;
    for (int i : at)
        out << (i < s.call.named.size() ? s.call.named[i].second : QVariant());
    return out;
}

// The positional counterpart of named: an out-of-range index likewise yields an invalid QVariant.
QVariantList placed(const QVariantList& values, std::initializer_list<int> at)
{
    QVariantList out;
    for (int i : at)
        out << (i < values.size() ? values[i] : QVariant());
    return out;
}

const Shape shapes[] = {
    {"NamedProcedureParameters",
     [](const QString& a, const QString& b) {
         // The fixed 'Zub' literal takes index 0 among the named parameters, which is why the
         // random texts are read at 1 and 2.
         return QStringLiteral("exec lab.dbo.validate_password @source = 'Zub', @UserPassword = ") + quoted(a) +
                QStringLiteral(", @labcode = ") + quoted(b);
     },
     [](const Statement& s) { return named(s, {1, 2}); }},
    {"PositionalProcedureParameters",
     [](const QString& a, const QString& b) {
         // The two quoted texts are the first two positional values and the three zeros follow
         // them, so the texts are read at positions 0 and 1.
         return QStringLiteral("labrack.dbo.get_rack_priority ") + quoted(a) + QStringLiteral(" , ") + quoted(b) +
                QStringLiteral(" , 0, 0, 0");
     },
     [](const Statement& s) { return placed(s.call.values, {0, 1}); }},
    {"SaveWithRatingsBetweenNumbers",
     [](const QString& a, const QString& b) {
         // Counting from @labid at 0, @white_metal is index 4 and @silt is index 7. The unquoted
         // numbers and null between them still count as parameters.
         return QStringLiteral("exec lab.dbo.tgrp_Visual_upd @labid = 123456, @saveaction = 'UPDATE', @testgroup = 'VISUAL', "
                               "@empnum = 1234, @white_metal = ") +
                quoted(a) + QStringLiteral(" , @babbitt = 'NONE' , @precipitate = null, @silt = ") + quoted(b) +
                QStringLiteral(" , @completed = 'Y', @runno = 1, @status_image = 0");
     },
     [](const Statement& s) { return named(s, {4, 7}); }},
    {"EmployeeListOfTheProgram",
     [](const QString& a, const QString& b) { return Employee::Employee_List_Statement(a, b.isEmpty() ? QStringLiteral("x") : b, false); },
     [](const Statement& s) { return placed(s.sql.values, {0, 2}); }},
    {"TableFunctionArguments",
     [](const QString& a, const QString& b) {
         // The two arguments inside the function's parentheses are the first two values of the
         // select.
         return QStringLiteral("select * from labrack.dbo.TBL_TestGroup_Count(") + quoted(a) + QStringLiteral(", ") +
                quoted(b) + QStringLiteral(") where isWeighed = 1 ");
     },
     [](const Statement& s) { return placed(s.sql.values, {0, 1}); }},
    {"UpdateValueAndCondition",
     [](const QString& a, const QString& b) {
         // The unquoted 123456 sits at value 1 between the two texts, so they are read at 0 and 2.
         // 'READY' follows at 3.
         return QStringLiteral("update lab.dbo.lab_tracking set    weight =  ") + quoted(a) +
                QStringLiteral("  where  lab_id = 123456 and    test_group = ") + quoted(b) +
                QStringLiteral(" and    status = 'READY' ");
     },
     [](const Statement& s) { return placed(s.sql.values, {0, 2}); }},
};

// Makes gtest print the shape's name instead of the bytes of the struct and its std::function
// members.
void PrintTo(const Shape& shape, std::ostream* os)
{
    *os << shape.name;
}

// The fixture is parameterised by one entry of shapes, so each run of RandomTextsComeBackExactly
// tests a single statement shape.
class QuotedFieldTest : public ::testing::TestWithParam<Shape> {};

TEST_P(QuotedFieldTest, RandomTextsComeBackExactly)
{
    const Shape& shape = GetParam();
    unsigned seed = 2166136261u;   // the shape's name, hashed (FNV-1a): a fixed seed per shape
    for (const char* c = shape.name; *c; ++c)
        seed = (seed ^ unsigned(*c)) * 16777619u;
    RandomText random(seed);
    // Each of the 400 rounds draws two texts, so 800 texts are checked per shape.
    for (int round = 0; round < 400; ++round) {
        const QString first = random.next();
        const QString second = random.next();
        // The employee shape substitutes "x" for an empty second text, so the value read back
        // would differ from the one drawn. Those rounds are skipped.
        if (shape.name == std::string("EmployeeListOfTheProgram") && second.isEmpty())
            continue;
        const QString text = shape.text(first, second);
        // On failure, gtest prints the whole statement so the failing text can be seen in context.
        SCOPED_TRACE(text.toStdString());
        Statement statement;
        try {
            // A StatementError counts as a failure carrying the reader's message. FAIL returns
            // from the test, so the empty statement is never inspected afterwards.
            statement = labdb::detail::readStatement(text);
        } catch (const labdb::detail::StatementError& e) {
            FAIL() << "refused: " << e.text.toStdString();
        }
        const QVariantList fields = shape.fields(statement);
        // Every fields helper is given two indices, so this holds unless a shape's fields function
        // changes.
        ASSERT_EQ(fields.size(), 2);
        const QString expected[] = {first, second};
        for (int i = 0; i < 2; ++i) {
            // Checking the type first separates a missing or non-text value, such as an invalid
            // QVariant from an index past the end, from a text with wrong content. ASSERT stops
            // the whole test at the first such case.
            ASSERT_EQ(fields[i].typeId(), QMetaType::QString) << "field " << i << " did not come back as text";
            EXPECT_EQ(fields[i].toString(), expected[i]) << "field " << i;
        }
    }
}

// Shape names serve as test names, so each must be unique and made only of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Statements, QuotedFieldTest, ::testing::ValuesIn(shapes),
                         [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

}  // namespace
