#pragma once
// A small stand-in for the ADO recordset the program was written against:
// fields read by column name (case-insensitively, as ADO does), Null kept
// apart from empty text, an end-of-file mark, move next / move first.
//
// A recordset that was never opened (what a failed statement gives) has no
// fields; asking it for its end-of-file mark or a field throws RecordsetError.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QHash>
#include <QList>
#include <memory>
#include <vector>
#include <stdexcept>

class RecordsetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Recordset {
public:
    using Row = QList<QVariant>;   // a null QVariant is the database's Null

    // The column names of one shape of answer, with what finding a column by
    // name needs, made once and shared by every recordset of that shape (a
    // driver keeps one per prepared statement).
    class Columns {
    public:
        explicit Columns(QStringList names);
        const QStringList& names() const { return names_; }
        int size() const { return int(names_.size()); }
        // The first column of this name: the spelling as given first, then
        // ignoring case as ADO does; -1 when there is none.
        int indexOf(const QString& name) const;
        int indexOf(const char* name) const;
        // Whether column i is named exactly these bytes.
        bool isNamed(int i, const char* name) const;
    private:
        QStringList names_;
        QHash<QString, int> exact_;
        // Each name's bytes, one after another, for names written in the code;
        // a name that is not plain ASCII has length -1.
        QByteArray ascii_;
        std::vector<std::pair<int, int>> spans_;   // offset, length
    };

    Recordset();  // never opened
    Recordset(QStringList columns, QList<Row> rows);
    // The rows one after another, columns->size() values each (the last row
    // padded with Null when short).
    Recordset(std::shared_ptr<const Columns> columns, QList<QVariant> values);

    bool isOpen() const;
    int fieldCount() const;                 // 0 when never opened
    QStringList fieldNames() const;
    bool EOF_() const;                      // throws when never opened
    bool eof() const { return EOF_(); }
    int rowCount() const;                   // rows held (0 when never opened)

    // The current row's value of a column; throws RecordsetError when never
    // opened, at the end, or when there is no such column.
    QVariant field(const QString& name) const;
    QVariant operator[](const QString& name) const { return field(name); }
    bool hasField(const QString& name) const;
    bool isNull(const QString& name) const { return field(name).isNull(); }
    // The same for a name written in the code, read row after row: found
    // without building a QString for it each time.
    QVariant field(const char* name) const;
    QVariant operator[](const char* name) const { return field(name); }
    bool isNull(const char* name) const { return field(name).isNull(); }

    void moveNext();                        // throws when never opened
    void moveFirst();                       // throws when never opened
    void close();                           // afterwards like never opened

private:
    struct Data;
    std::shared_ptr<Data> d;
    const QVariant& valueAt(int column, const QString& name) const;
};
