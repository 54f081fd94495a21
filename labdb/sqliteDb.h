#pragma once
// One SQLite handle of the embedded laboratory database, with the collation
// and functions every table and statement relies on, a cache of prepared
// statements, and a pool of open handles per database file (the program opens
// a connection per statement; reopening the file each time would cost more
// than the statement).
#include "db/recordset.h"
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>
#include <stdexcept>

struct sqlite3;
struct sqlite3_stmt;

namespace labdb::detail {

class SqlError : public std::runtime_error {
public:
    explicit SqlError(const QString& message)
        : std::runtime_error(message.toStdString()), text(message) {}
    QString text;
};

// Rows of an answer, one after another in one list: columns.size() values
// each.
struct Rows {
    QStringList columns;
    QList<QVariant> values;
    // The columns made once for the statement the rows were read with.
    std::shared_ptr<const Recordset::Columns> shape;

    qsizetype count() const { return columns.isEmpty() ? 0 : values.size() / columns.size(); }
    bool isEmpty() const { return values.isEmpty(); }
    const QVariant& at(qsizetype row, int column) const { return values[row * columns.size() + column]; }
    // Adds a row; a short one is padded with Null, values beyond the columns are dropped.
    void append(const QList<QVariant>& row);
    // The rows handed over whole, without a copy.
    Recordset toRecordset() &&;
};

class Db {
public:
    // Opens an existing file (create false) or creates it.  Throws SqlError.
    Db(const QString& file, bool create);
    ~Db();
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    sqlite3* handle() const { return db_; }
    const QString& file() const { return file_; }

    // Runs SQL without values (schema, transactions).
    void run(const char* sql);
    // Runs one statement with its values bound in order (?1, ?2 ...).
    Rows query(const QString& sql, const QVariantList& values = {});
    // Runs one statement and returns the number of changed rows.
    qint64 execute(const QString& sql, const QVariantList& values = {});
    // The first column of the first row, null when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& values = {});
    qint64 lastInsertId() const;
    // The same for a statement the program sent: it may read and change only
    // the laboratory's own tables and views and call only the functions the
    // program's statements use.  SQLite's own tables, table-valued functions,
    // pragmas and functions are refused with the server's error (SqlError).
    Rows queryProgram(const QString& sql, const QVariantList& values);
    qint64 executeProgram(const QString& sql, const QVariantList& values);

    bool checkedSchema = false;
    int generation = 0;   // of the pool's file when opened

private:
    // What reading a statement's rows needs of its columns, made once per
    // prepared statement (again when SQLite prepared it anew).
    struct Shape {
        std::shared_ptr<const Recordset::Columns> columns;
        std::vector<bool> dates;   // declared DATETIME
        int reprepared = 0;
        mutable int rowsBefore = 0;   // rows the last run gave: room kept for as many
    };
    sqlite3_stmt* prepare(const QString& sql);
    sqlite3_stmt* prepareProgram(const QString& sql);
    const Shape& shapeOf(sqlite3_stmt* stmt);
    Rows readRows(sqlite3_stmt* stmt, const QVariantList& values);
    qint64 runToEnd(sqlite3_stmt* stmt, const QVariantList& values);
    void bindAll(sqlite3_stmt* stmt, const QVariantList& values);
    sqlite3* db_ = nullptr;
    QString file_;
    QHash<QString, sqlite3_stmt*> cache_;
    QHash<sqlite3_stmt*, Shape> shapes_;
    QStringList ownObjects_;   // the laboratory's tables and views, read once
};

// Binds one value; a QDateTime goes in as 'yyyy-MM-dd HH:mm:ss' text.
void bindValue(sqlite3_stmt* stmt, int index, const QVariant& value);
// The value of a result column: integers as int (qlonglong beyond 32 bits),
// reals as double, text as QString, and text of a column declared DATETIME as
// QDateTime.
QVariant columnValue(sqlite3_stmt* stmt, int column);
QVariant columnValue(sqlite3_stmt* stmt, int column, bool isDateTime);
QVariant integerValue(qint64 value);
// The same for a text column's UTF-8 bytes.
QVariant textValue(const char* text, int size, bool isDateTime);

// Handles of a file, kept open between connections.
std::shared_ptr<Db> acquire(const QString& file);
void release(std::shared_ptr<Db> db);
// Closes the idle handles of a file (before it is replaced).
void dropPooled(const QString& file);
QString poolKey(const QString& file);

// The schema of an empty database.
extern const char* const SchemaSql;
// The bytes of a database file holding that schema and no rows, in WAL
// mode; compiled once per process.  Throws SqlError.
const QByteArray& emptyDatabaseImage();

// Whether a program statement may call the function: the ones its statements
// use, none of SQLite's own.
bool isProgramFunction(QStringView name);

// Salted password hashes.
QString hashPassword(const QString& password);
bool passwordMatches(const QString& password, const QString& stored);

// "yyyy-MM-dd HH:mm:ss" of the current local time.
QString nowText();

}  // namespace labdb::detail
