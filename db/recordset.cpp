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
    const int i = indexOf(name);
    if (i < 0)
        throw RecordsetError(("Item cannot be found in the collection corresponding to the "
                              "requested name or ordinal: " + name).toStdString());
    if (d->current >= d->rows.size())
        throw RecordsetError("Either BOF or EOF is True, or the current record has been deleted.");
    const Row& row = d->rows[d->current];
    return i < row.size() ? row[i] : QVariant();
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
