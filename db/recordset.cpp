/*
 * Holds a whole answer in memory and walks it one row at a time, in the manner of an ADO
 * recordset. Columns maps names to positions once for each shape of answer: an exact hash lookup,
 * a byte comparison for ASCII names written in the code, and a case-insensitive scan as the
 * fallback. Recordset keeps every row's values in one row-major list inside a shared Data,
 * together with the current row, so copies share the cursor. field reads the current row, moveNext
 * advances it and moveFirst rewinds it; a Recordset without Data is the never-opened one.
 */
#include "db/recordset.h"
#include <array>
#include <cstring>

Recordset::Columns::Columns(QStringList names) : names_(std::move(names))
{
    spans_.reserve(size_t(names_.size()));
    // Inserting from the last column to the first lets an earlier duplicate overwrite a later one,
    // so the first wins: for ID, Name, ID the hash holds ID at 0.
    for (int i = int(names_.size()) - 1; i >= 0; --i)
        exact_.insert(names_[i], i);
    for (const QString& name : std::as_const(names_)) {
        bool ascii = true;
        for (QChar c : name)
            ascii = ascii && c.unicode() < 0x80;
        if (!ascii) {
            spans_.emplace_back(0, -1);
            continue;
        }
        // Names ID and Name give ascii_ "IDName" with spans (0,2) and (2,4); a non-ASCII name
        // keeps length -1, which no byte comparison matches.
        spans_.emplace_back(int(ascii_.size()), int(name.size()));
        ascii_ += name.toLatin1();
    }
}

int Recordset::Columns::indexOf(const QString& name) const
{
    // Callers mostly ask in the spelling the database answers with; other
    // spellings are found as ADO finds them, ignoring case.
    const auto hit = exact_.constFind(name);
    if (hit != exact_.constEnd())
        return *hit;
    for (int i = 0; i < names_.size(); ++i)
        if (names_[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int Recordset::Columns::indexOf(const char* name) const
{
    // A recordset has a few dozen columns at most: comparing the bytes of
    // the names of the same length is cheaper than making the name a QString
    // to hash it.  The first column of a name wins, as above.
    const size_t length = std::strlen(name);
    // Finds the first column whose bytes are exactly the name.
    for (size_t i = 0; i < spans_.size(); ++i)
        if (spans_[i].second == int(length) && std::memcmp(ascii_.constData() + spans_[i].first, name, length) == 0)
            return int(i);
    for (size_t i = 0; i < length; ++i)
        if (static_cast<unsigned char>(name[i]) >= 0x80)
            return indexOf(QString::fromUtf8(name, qsizetype(length)));   // not plain ASCII: the ordinary path
    // Only ASCII remains here, so reading it as Latin-1 is exact: "name" misses Name in the byte
    // loop and is found at it here.
    const QLatin1StringView latin1(name, qsizetype(length));
    for (int i = 0; i < names_.size(); ++i)
        if (names_[i].compare(latin1, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool Recordset::Columns::isNamed(int i, const char* name) const
{
    const auto [offset, length] = spans_[size_t(i)];
    // Checking name[length] rejects a longer name that begins with the column's bytes, such as IDX
    // against ID.
    return length >= 0 && std::strncmp(ascii_.constData() + offset, name, size_t(length)) == 0 && name[length] == '\0';
}

struct Recordset::Data {
    std::shared_ptr<const Columns> columns;
    QList<QVariant> values;   // row after row
    int width = 0;
    int rows = 0;
    // Index of the current row; equal to rows once the end is reached.
    int current = 0;
    // A caller reads the same few names written in the code on every row:
    // the column each address was found at last, checked against the name's
    // bytes before it is used.
    std::array<std::pair<const char*, int>, 64> known{};
};

Recordset::Recordset() = default;

Recordset::Recordset(QStringList columns, QList<Row> rows)
    : d(std::make_shared<Data>())
{
    d->columns = std::make_shared<const Columns>(std::move(columns));
    d->width = d->columns->size();
    d->rows = int(rows.size());
    d->values.reserve(qsizetype(d->width) * rows.size());
    for (const Row& row : std::as_const(rows))
        for (int i = 0; i < d->width; ++i)
            d->values.append(i < row.size() ? row[i] : QVariant());
}

Recordset::Recordset(std::shared_ptr<const Columns> columns, QList<QVariant> values)
    : d(std::make_shared<Data>())
{
    d->columns = std::move(columns);
    d->width = d->columns->size();
    d->values = std::move(values);
    // With no columns there are no rows, whatever values came.
    if (d->width == 0) {
        d->values.clear();
        return;
    }
    // Rounds up: seven values over three columns make three rows, and the resize pads the last two
    // places with Null.
    d->rows = int((d->values.size() + d->width - 1) / d->width);
    d->values.resize(qsizetype(d->rows) * d->width);
}

bool Recordset::isOpen() const { return d != nullptr; }
int Recordset::fieldCount() const { return d ? d->width : 0; }
QStringList Recordset::fieldNames() const { return d ? d->columns->names() : QStringList{}; }
int Recordset::rowCount() const { return d ? d->rows : 0; }

static void requireOpen(bool open)
{
    if (!open)
        throw RecordsetError("Operation is not allowed when the object is closed.");
}

bool Recordset::EOF_() const
{
    requireOpen(isOpen());
    // An opened recordset with no rows is at its end at once.
    return d->current >= d->rows;
}

bool Recordset::hasField(const QString& name) const
{
    // Unlike field, this does not throw on a never-opened recordset; it answers false.
    return isOpen() && d->columns->indexOf(name) >= 0;
}

QVariant Recordset::field(const QString& name) const
{
    requireOpen(isOpen());
    return valueAt(d->columns->indexOf(name), name);
}

QVariant Recordset::field(const char* name) const
{
    requireOpen(isOpen());
    const quintptr address = reinterpret_cast<quintptr>(name);
    // Picks a slot from the string's address. A slot taken over by another name, or different text
    // at the same address, fails the isNamed check, and the column is then searched again.
    auto& known = d->known[((address >> 3) ^ (address >> 9)) % d->known.size()];
    if (known.first == name && d->columns->isNamed(known.second, name))
        return valueAt(known.second, QString());
    const int i = d->columns->indexOf(name);
    // Only an exact byte match is remembered: a name found by ignoring case, such as id for column
    // ID, is searched on every read.
    if (i >= 0 && d->columns->isNamed(i, name))
        known = {name, i};
    // The name is built only for the error message of a missing column.
    return valueAt(i, i < 0 ? QString::fromUtf8(name) : QString());
}

const QVariant& Recordset::valueAt(int i, const QString& name) const
{
    // A missing column is reported before the end of the rows.
    if (i < 0)
        throw RecordsetError(("Item cannot be found in the collection corresponding to the "
                              "requested name or ordinal: " + name).toStdString());
    if (d->current >= d->rows)
        throw RecordsetError("Either BOF or EOF is True, or the current record has been deleted.");
    return d->values[qsizetype(d->current) * d->width + i];
}

void Recordset::moveNext()
{
    requireOpen(isOpen());
    if (d->current >= d->rows)
        throw RecordsetError("Either BOF or EOF is True, or the current record has been deleted.");
    ++d->current;
}

void Recordset::moveFirst()
{
    requireOpen(isOpen());
    d->current = 0;
}

// Drops only this object's share of Data; copies made earlier keep their rows and their shared
// cursor.
void Recordset::close() { d.reset(); }
