#pragma once
// Reads the statement texts the program sends (a small part of T-SQL):
// procedure calls with or without "exec", by name or by position, and the
// plain selects and updates, which it turns into SQLite SQL whose every
// literal is a bound value.
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <stdexcept>

namespace labdb::detail {

// A text the reader does not accept; the message reads like the server's.
class StatementError : public std::runtime_error {
public:
    explicit StatementError(const QString& message)
        : std::runtime_error(message.toStdString()), text(message) {}
    QString text;
};

struct Call {
    QString database;                          // as written: lab, Lab, labrack ...
    QString name;                              // as written
    bool positional = false;
    QList<QPair<QString, QVariant>> named;     // parameter without '@', value
    QVariantList values;                       // positional values
};

struct SqlText {
    QString sql;                               // SQLite SQL with ?N places
    QVariantList values;                       // bound to ?1, ?2 ...
    bool returnsRows = false;
};

struct Statement {
    bool isCall = false;
    Call call;
    SqlText sql;
};

// Throws StatementError for anything outside the accepted forms.
Statement readStatement(const QString& text);

}  // namespace labdb::detail
