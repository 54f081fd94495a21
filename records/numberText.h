#pragma once
// Numbers as the records read them from typed text and write them into
// statements: always with a point as the decimal separator, whatever the
// workstation's language, so a statement never depends on the locale.
#include <QString>
#include <QVariant>
#include <optional>

namespace records {

// A plain decimal number: an optional sign, digits with at most one point
// (at least one digit), nothing else; no blanks, exponents or separators.
bool readsAsNumber(const QString& text);

// A value written as a number for a statement: Null gives the empty text,
// the empty text gives "0", a number (or a text holding a plain decimal)
// gives its decimal text with a point and no exponent.  Anything else has
// no number form: nullopt.
std::optional<QString> statementNumber(const QVariant& value);

}  // namespace records
