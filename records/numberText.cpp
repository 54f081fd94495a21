#include "records/numberText.h"
#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace records {

bool readsAsNumber(const QString& text)
{
    // Anchored to the very end: "$" alone also matches before a final line
    // break, which would let "12\n" pass for a number.
    static const QRegularExpression number(
        QRegularExpression::anchoredPattern(QStringLiteral("[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)")));
    return number.match(text).hasMatch();
}

std::optional<QString> statementNumber(const QVariant& value)
{
    if (value.isNull())
        return QString();
    double number = 0.0;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return value.toString();
    case QMetaType::Double:
    case QMetaType::Float:
        number = value.toDouble();
        break;
    default: {
        const QString text = value.toString().trimmed();
        if (text.isEmpty())
            return QStringLiteral("0");
        if (!readsAsNumber(text))
            return std::nullopt;
        number = QLocale::c().toDouble(text);
    }
    }
    if (!std::isfinite(number))
        return std::nullopt;
    // The shortest text that reads back as the same number, never in
    // exponent form.
    return QLocale::c().toString(number, 'f', QLocale::FloatingPointShortest);
}

}  // namespace records
