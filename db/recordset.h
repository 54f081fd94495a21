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
#include <QList>
#include <memory>
#include <stdexcept>

class RecordsetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Recordset {
public:
    using Row = QList<QVariant>;   // a null QVariant is the database's Null

    Recordset();  // never opened
    Recordset(QStringList columns, QList<Row> rows);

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
    int indexOf(const QString& name) const;
    const QVariant& valueAt(int column, const QString& name) const;
};
