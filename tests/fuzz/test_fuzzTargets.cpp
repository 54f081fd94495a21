// A bounded, repeatable run of the fuzzing checks: the statement texts of the
// corpus, mutated with a fixed seed, through the statement reader and through
// the whole embedded path.  The libFuzzer programs of fuzz/ run the same
// checks without bounds.
#include "fuzz/targets.h"
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<std::string> corpus()
{
    std::vector<std::string> texts;
    const QDir dir(QStringLiteral(FUZZ_CORPUS_DIR));
    for (const QString& name : dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            texts.push_back(file.readAll().toStdString());
    }
    return texts;
}

// Pieces that take a statement text into the reader's corners: quotes,
// brackets, parameters, comments, separators, huge numbers, other scripts,
// broken UTF-8 and a NUL.
const std::string pieces[] = {
    "'", "''", "[", "]", "[x]", "@", "@x = ", ",", "(", ")", "--", "/*", ";", " null", "select ", "exec ",
    "update ", "lab.dbo.", "labrack.dbo.rack_acquisition_upd ", " from labrack.dbo.Lab_Software ",
    "99999999999999999999999", "-", ".", "=", "*", " <> ", "\xc3\xa9", "\xf0\x9f\x98\x80", std::string(1, '\0'),
    "\xff", "\xed\xa0\x80", " where ", " union select ", "\n", "\t", " pragma ", "sqlite_master",
};

class Mutator {
public:
    explicit Mutator(unsigned seed) : random_(seed), seeds_(corpus()) {}

    bool ready() const { return !seeds_.empty(); }

    std::string next()
    {
        std::string text = pick(seeds_);
        const int changes = 1 + below(4);
        for (int i = 0; i < changes; ++i)
            mutate(text);
        return text;
    }

private:
    int below(std::size_t n) { return int(std::uniform_int_distribution<std::size_t>(0, n - 1)(random_)); }
    template <class List>
    const std::string& pick(const List& list) { return list[std::size_t(below(std::size(list)))]; }
    std::size_t place(const std::string& text) { return std::size_t(below(text.size() + 1)); }

    void mutate(std::string& text)
    {
        switch (below(6)) {
        case 0:   // one byte, any value
            if (!text.empty())
                text[std::size_t(below(text.size()))] = char(below(256));
            break;
        case 1:
            text.insert(place(text), pick(pieces));
            break;
        case 2: {   // a stretch dropped
            const std::size_t at = place(text);
            text.erase(at, std::size_t(below(16) + 1));
            break;
        }
        case 3: {   // a stretch repeated
            const std::size_t at = place(text);
            const std::string stretch = text.substr(at, std::size_t(below(24) + 1));
            text.insert(place(text), stretch);
            break;
        }
        case 4: {   // the head of one statement on the tail of another
            const std::string& other = pick(seeds_);
            text = text.substr(0, place(text)) + other.substr(std::size_t(below(other.size() + 1)));
            break;
        }
        default:   // cut short
            text.resize(place(text));
            break;
        }
    }

    std::mt19937 random_;
    std::vector<std::string> seeds_;
};

void feed(void (*target)(const std::uint8_t*, std::size_t), const std::string& text)
{
    SCOPED_TRACE(text);
    target(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

TEST(FuzzedStatements, ReaderRefusesOrBindsEveryLiteralOfMutatedTexts)
{
    Mutator mutator(20261214);
    ASSERT_TRUE(mutator.ready()) << "no statement texts in " << FUZZ_CORPUS_DIR;
    for (const std::string& seed : corpus())
        feed(fuzz::readStatementOnce, seed);
    for (int i = 0; i < 50000; ++i)
        feed(fuzz::readStatementOnce, mutator.next());
}

TEST(FuzzedStatements, EmbeddedPathSurvivesMutatedTextsAndKeepsAnswering)
{
    Mutator mutator(1402);
    ASSERT_TRUE(mutator.ready()) << "no statement texts in " << FUZZ_CORPUS_DIR;
    for (const std::string& seed : corpus())
        feed(fuzz::runEmbeddedOnce, seed);
    for (int i = 0; i < 3000; ++i)
        feed(fuzz::runEmbeddedOnce, mutator.next());
}

}  // namespace
