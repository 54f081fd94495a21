#include "db/recordset.h"
#include <QHash>

struct Recordset::Data {
    QStringList columns;
    QHash<QString, int> exact;   // column name as the database spelled it
    QList<Row> rows;
    int current = 0;
};

Recordset::Recordset() = default;

Recordset::Recordset(QStringList columns, QList<Row> rows)
    : d(std::make_shared<Data>())
{
    d->columns = std::move(columns);
    d->rows = std::move(rows);
    for (int i = int(d->columns.size()) - 1; i >= 0; --i)
        d->exact.insert(d->columns[i], i);
}

bool Recordset::isOpen() const { return d != nullptr; }
int Recordset::fieldCount() const { return d ? int(d->columns.size()) : 0; }
QStringList Recordset::fieldNames() const { return d ? d->columns : QStringList{}; }
int Recordset::rowCount() const { return d ? int(d->rows.size()) : 0; }

static void requireOpen(bool open)
{
    if (!open)
        throw RecordsetError("Operation is not allowed when the object is closed.");
}

bool Recordset::EOF_() const
{
    requireOpen(isOpen());
    return d->current >= d->rows.size();
}

int Recordset::indexOf(const QString& name) const
{
    // Callers mostly ask in the spelling the database answers with; other
    // spellings are found as ADO finds them, ignoring case.
    const auto hit = d->exact.constFind(name);
    if (hit != d->exact.constEnd())
        return *hit;
    for (int i = 0; i < d->columns.size(); ++i)
        if (d->columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool Recordset::hasField(const QString& name) const
{
    return isOpen() && indexOf(name) >= 0;
}

QVariant Recordset::field(const QString& name) const
{
    requireOpen(isOpen());
    return valueAt(indexOf(name), name);
}

QVariant Recordset::field(const char* name) const
{
    requireOpen(isOpen());
    const QLatin1StringView latin1(name);
    for (const char* c = name; *c; ++c)
        if (static_cast<unsigned char>(*c) >= 0x80)
            return field(QString::fromUtf8(name));   // not plain ASCII: the ordinary path
    // A recordset has a few dozen columns at most; looking through them is
    // cheaper than making the name a QString to hash it.  First the exact
    // spelling, then ignoring case, the first column of a name winning as in
    // indexOf.
    int i = -1;
    for (int c = 0; c < d->columns.size() && i < 0; ++c)
        if (d->columns[c] == latin1)
            i = c;
    for (int c = 0; c < d->columns.size() && i < 0; ++c)
        if (d->columns[c].compare(latin1, Qt::CaseInsensitive) == 0)
            i = c;
    return valueAt(i, i < 0 ? QString::fromLatin1(latin1) : QString());
}

const QVariant& Recordset::valueAt(int i, const QString& name) const
{
    if (i < 0)
        throw RecordsetError(("Item cannot be found in the collection corresponding to the "
                              "requested name or ordinal: " + name).toStdString());
    if (d->current >= d->rows.size())
        throw RecordsetError("Either BOF or EOF is True, or the current record has been deleted.");
    static const QVariant null;
    const Row& row = d->rows[d->current];
    return i < row.size() ? row[i] : null;
}

void Recordset::moveNext()
{
    requireOpen(isOpen());
    if (d->current >= d->rows.size())
        throw RecordsetError("Either BOF or EOF is True, or the current record has been deleted.");
    ++d->current;
}

void Recordset::moveFirst()
{
    requireOpen(isOpen());
    d->current = 0;
}

void Recordset::close() { d.reset(); }
