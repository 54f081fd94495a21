/*
 * Reads a statement the program sends as text, in the server's dialect, and turns it into either a
 * stored-procedure call or one SQLite statement with its literals as bound values. lex splits the
 * text into tokens whose text views point into the input, or into a deque of strings built for
 * quoted strings holding doubled quotes. readStatement picks the reader by the first token: exec
 * or execute, or a bare db.dbo.name, go to CallReader; select or update go to SqlRewriter.
 * SqlRewriter checks every three-part name against a fixed object table and every word against
 * allowed and refused lists. Every rejection throws a StatementError worded like the server's own
 * message.
 */
#include "labdb/statementReader.h"
#include "labdb/sqliteDb.h"
#include <QHash>
#include <deque>

namespace labdb::detail {

namespace {

// End is appended once after the last real token, so a reader may look one token past any non-End
// token without a bounds check.
enum class Kind { Ident, Bracketed, Param, String, Number, Punct, End };

// A token's text is a view into the statement (or, for a string holding
// doubled quotes, into the lexer's store), so reading a statement copies
// almost nothing.
struct Token {
    Kind kind;
    QStringView text;    // identifier, parameter name (without '@'), string value, number or punctuation
};

// Letters include non-ASCII ones, because QChar::isLetter is a Unicode test.
bool isIdentStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isIdentPart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// The server's wording for a token that cannot stand where it is; the readers below use it for
// most errors.
QString near(QStringView text)
{
    return QStringLiteral("Incorrect syntax near '%1'.").arg(text);
}

// Spaces only separate tokens and are not kept. The store must outlive the returned tokens,
// because String tokens for text with doubled quotes view its strings.
QList<Token> lex(const QString& s, std::deque<QString>& store)
{
    QList<Token> tokens;
    // A guess of about one token per four characters; the +2 covers End and very short input.
    tokens.reserve(s.size() / 4 + 2);
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('\'')) {
            const qsizetype start = ++i;
            // Stays null for the usual string, whose token then views the input directly with no
            // copy.
            QString* value = nullptr;   // only when the string holds a doubled quote
            bool closed = false;
            while (i < n) {
                // Each pass jumps to the next quote. Example 'it''s': the first quote found is
                // doubled, so the store gets "it" plus one quote, i skips both quotes, and the
                // next quote closes the string after "s", giving the token it's.
                const qsizetype quote = s.indexOf(QLatin1Char('\''), i);
                if (quote < 0) {
                    if (value)
                        *value += QStringView(s).mid(i);
                    i = n;
                    break;
                }
                if (quote + 1 < n && s[quote + 1] == QLatin1Char('\'')) {
                    if (!value) {
                        // A deque never moves its existing elements on emplace_back, so views
                        // taken of earlier stored strings stay valid.
                        store.emplace_back();
                        value = &store.back();
                        *value += QStringView(s).mid(start, quote - start);
                    } else {
                        *value += QStringView(s).mid(i, quote - i);
                    }
                    *value += QLatin1Char('\'');
                    i = quote + 2;
                    continue;
                }
                if (value)
                    *value += QStringView(s).mid(i, quote - i);
                closed = true;
                const QStringView text = value ? QStringView(*value) : QStringView(s).mid(start, quote - start);
                i = quote + 1;
                tokens.append({Kind::String, text});
                break;
            }
            // An unclosed string reports what was read so far, with doubled quotes already folded.
            if (!closed)
                throw StatementError(QStringLiteral("Unclosed quotation mark after the character string '%1'.")
                                         .arg(value ? *value : s.mid(start)));
            continue;
        }
        // A number may start with a dot (.5) or end with one (1.). No sign is read here;
        // CallReader applies a leading sign itself.
        if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && s[i + 1].isDigit())) {
            const qsizetype start = i;
            while (i < n && s[i].isDigit())
                ++i;
            if (i < n && s[i] == QLatin1Char('.')) {
                ++i;
                while (i < n && s[i].isDigit())
                    ++i;
            }
            // A letter right after digits (12abc) is refused, showing the digits plus that one
            // letter, "12a".
            if (i < n && isIdentStart(s[i]))
                throw StatementError(near(QStringView(s).mid(start, i - start + 1)));
            tokens.append({Kind::Number, QStringView(s).mid(start, i - start)});
            continue;
        }
        // A parameter token keeps only its name; a lone '@' with no name after it is an error.
        if (c == QLatin1Char('@')) {
            const qsizetype start = ++i;
            while (i < n && isIdentPart(s[i]))
                ++i;
            if (i == start)
                throw StatementError(near(u"@"));
            tokens.append({Kind::Param, QStringView(s).mid(start, i - start)});
            continue;
        }
        if (isIdentStart(c)) {
            const qsizetype start = i;
            while (i < n && isIdentPart(s[i]))
                ++i;
            tokens.append({Kind::Ident, QStringView(s).mid(start, i - start)});
            continue;
        }
        // A bracketed name runs to the first ']'; the error shows at most ten characters from the
        // '['.
        if (c == QLatin1Char('[')) {
            const qsizetype close = s.indexOf(QLatin1Char(']'), i + 1);
            if (close < 0)
                throw StatementError(near(QStringView(s).mid(i, 10)));
            tokens.append({Kind::Bracketed, QStringView(s).mid(i + 1, close - i - 1)});
            i = close + 1;
            continue;
        }
        // QChar() stands for "no next character", so the two-character tests below fail at the end
        // of the text.
        const QChar next = i + 1 < n ? s[i + 1] : QChar();
        if (c == QLatin1Char('-') && next == QLatin1Char('-'))
            throw StatementError(near(u"--"));
        if (c == QLatin1Char('/') && next == QLatin1Char('*'))
            throw StatementError(near(u"/*"));
        // The two-character operators <=, <>, >= and != are kept as one token.
        if ((c == QLatin1Char('<') && (next == QLatin1Char('=') || next == QLatin1Char('>')))
            || ((c == QLatin1Char('>') || c == QLatin1Char('!')) && next == QLatin1Char('='))) {
            tokens.append({Kind::Punct, QStringView(s).mid(i, 2)});
            i += 2;
            continue;
        }
        // Any character not matched above or listed here ends the statement with an error near
        // that character.
        if (QStringView(u"(),.=*<>+-/%").contains(c)) {
            tokens.append({Kind::Punct, QStringView(s).mid(i, 1)});
            ++i;
            continue;
        }
        throw StatementError(near(QStringView(s).mid(i, 1)));
    }
    tokens.append({Kind::End, QStringView()});
    return tokens;
}

bool isWord(const Token& t, const char* word)
{
    return t.kind == Kind::Ident && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

bool isPunct(const Token& t, const char* p)
{
    return t.kind == Kind::Punct && t.text == QLatin1String(p);
}

// How a token appears in an error: End shows as an empty name, and a parameter gets back its '@'.
QString shown(const Token& t)
{
    switch (t.kind) {
    case Kind::End:
        return QString();
    case Kind::Param:
        return QLatin1Char('@') + t.text.toString();
    default:
        return t.text.toString();
    }
}

// The server holds a number of at most 38 digits; a decimal becomes a
// double, a whole number a 64-bit integer.
QVariant numberValue(QStringView text, bool negative)
{
    // Counts digits only; the dot of a decimal is not counted, so 38 digits plus a dot still pass.
    constexpr qsizetype Most_Digits = 38;
    const bool decimal = text.contains(QLatin1Char('.'));
    if (text.size() - (decimal ? 1 : 0) > Most_Digits)
        throw StatementError(QStringLiteral("The number '%1' is out of the range for numeric representation "
                                            "(maximum precision 38).")
                                 .arg(text));
    // Any decimal becomes a double even when it fits an integer: 2.0 is the double 2.
    if (decimal) {
        bool ok = false;
        const double v = text.toDouble(&ok);
        if (!ok)
            throw StatementError(near(text));
        return negative ? -v : v;
    }
    // An integer of 20 to 38 digits passes the precision check but fails toLongLong and gets the
    // overflow message. The sign is applied after parsing.
    bool ok = false;
    const qlonglong v = text.toLongLong(&ok);
    if (!ok)
        throw StatementError(QStringLiteral("Arithmetic overflow error converting expression to data type int."));
    if (negative)
        return -v;
    return v;
}

// Reads "db.dbo.name" and its arguments into a Call; the token list must end with End.
class CallReader {
public:
    explicit CallReader(const QList<Token>& t) : t_(t) {}

    // start is 1 after exec or execute and 0 for a bare call. Arguments are either all named (@p =
    // value, ...) or all positional; the first argument decides which.
    Call read(qsizetype start)
    {
        i_ = start;
        Call call;
        const Token& db = t_[i_];
        if (db.kind != Kind::Ident)
            throw StatementError(near(shown(db)));
        // Short-circuit order matters: each index is read only after the token before it proved
        // not to be End.
        if (!isPunct(t_[i_ + 1], ".") || t_[i_ + 2].kind != Kind::Ident || !isPunct(t_[i_ + 3], ".")
            || t_[i_ + 4].kind != Kind::Ident)
            throw StatementError(QStringLiteral("Could not find stored procedure '%1'.").arg(db.text));
        // The database part is taken as written; only the schema is checked here.
        if (t_[i_ + 2].text.compare(QLatin1String("dbo"), Qt::CaseInsensitive) != 0)
            throw StatementError(QStringLiteral("Could not find stored procedure '%1.%2.%3'.")
                                     .arg(db.text, t_[i_ + 2].text, t_[i_ + 4].text));
        call.database = db.text.toString();
        call.name = t_[i_ + 4].text.toString();
        i_ += 5;
        if (t_[i_].kind == Kind::End)
            return call;
        // Named form: every argument must be @name = value, and a comma must follow each value
        // except the last.
        if (t_[i_].kind == Kind::Param) {
            while (true) {
                if (t_[i_].kind != Kind::Param)
                    throw StatementError(near(shown(t_[i_])));
                const QString name = t_[i_].text.toString();
                ++i_;
                if (!isPunct(t_[i_], "="))
                    throw StatementError(near(shown(t_[i_])));
                ++i_;
                call.named.append({name, value()});
                if (t_[i_].kind == Kind::End)
                    break;
                if (!isPunct(t_[i_], ","))
                    throw StatementError(near(shown(t_[i_])));
                ++i_;
            }
        } else {
            // Positional form, e.g. "exec lab.dbo.p 1, 'a'", gives values [1, "a"]; an @name after
            // a positional value throws the server's message with that argument's number.
            call.positional = true;
            while (true) {
                if (t_[i_].kind == Kind::Param)
                    throw StatementError(QStringLiteral("Must pass parameter number %1 and subsequent parameters as '@name = value'. After the form '@name = value' has been used, all subsequent parameters must be passed in the form '@name = value'.")
                                             .arg(call.values.size() + 1));
                call.values << value();
                if (t_[i_].kind == Kind::End)
                    break;
                if (!isPunct(t_[i_], ","))
                    throw StatementError(near(shown(t_[i_])));
                ++i_;
            }
        }
        return call;
    }

private:
    // A value is a string, NULL, or a number with an optional + or - sign; a sign before anything
    // else is an error.
    QVariant value()
    {
        const Token& t = t_[i_];
        if (t.kind == Kind::String) {
            ++i_;
            return t.text.toString();
        }
        if (isWord(t, "null")) {
            ++i_;
            return QVariant();
        }
        // t still refers to the sign token; after it the number is read at the advanced index.
        bool negative = false;
        if (isPunct(t, "-") || isPunct(t, "+")) {
            negative = t.text == QLatin1String("-");
            ++i_;
        }
        if (t_[i_].kind == Kind::Number)
            return numberValue(t_[i_++].text, negative);
        throw StatementError(near(shown(t_[i_])));
    }

    const QList<Token>& t_;
    qsizetype i_ = 0;
};

// Which database each object addressed by a plain statement lies in.
struct ObjectInfo {
    const char* database;
    const char* name;
    // Table may only be read. UpdatableTable may also be the target of UPDATE. Function is a
    // scalar call. TableFunction is rewritten into a sub-query.
    enum { Table, UpdatableTable, Function, TableFunction } kind;
};

// Looks up by object name alone, ignoring case; the caller then checks that the database part
// matches the entry's.
const ObjectInfo* findObject(QStringView name)
{
    static const ObjectInfo objects[] = {
        {"sop", "documents", ObjectInfo::Table},
        {"mordt", "view_employees", ObjectInfo::Table},
        {"labrack", "Lab_Software", ObjectInfo::Table},
        {"labrack", "Lab_Software_Settings", ObjectInfo::Table},
        {"labrack", "instrument_batch_log", ObjectInfo::Table},
        {"labrack", "get_batchfile_directory", ObjectInfo::Function},
        {"labrack", "TBL_TestGroup_Count", ObjectInfo::TableFunction},
        {"lab", "lab_tracking", ObjectInfo::UpdatableTable},
        {"lab", "testgroup_kf", ObjectInfo::UpdatableTable},
        {"lab", "testgroup_tanman", ObjectInfo::UpdatableTable},
        {"lab", "testgroup_tanauto", ObjectInfo::UpdatableTable},
        {"lab", "testgroup_tbn", ObjectInfo::UpdatableTable},
        {"lab", "testgroup_SpecGravity", ObjectInfo::UpdatableTable},
    };
    for (const auto& o : objects)
        if (name.compare(QLatin1String(o.name), Qt::CaseInsensitive) == 0)
            return &o;
    return nullptr;
}

// Copies a select or update statement token by token into SQLite text, joined by single spaces.
class SqlRewriter {
public:
    explicit SqlRewriter(QList<Token> t) : t_(std::move(t)) {}

    // Each string and number literal becomes a numbered placeholder and its value is added to
    // out.values, so "where a = 'x' and b = 5" becomes "where a = ?1 and b = ?2" with values ["x",
    // 5].
    SqlText rewrite()
    {
        SqlText out;
        // Only a select returns rows; an update reports changed rows.
        const bool isSelect = isWord(t_[0], "select");
        out.returnsRows = isSelect;
        if (isSelect)
            moveAliasAssignment();
        QString sql;
        // Set by a FROM, a JOIN, or an UPDATE that opens the statement. A '(' after one of them is
        // a sub-query and goes through unchanged.
        bool expectObject = false;   // after FROM, JOIN, UPDATE
        for (i_ = 0; t_[i_].kind != Kind::End;) {
            const Token& t = t_[i_];
            // A (nolock) hint is dropped wherever it stands, since SQLite has no such hint.
            if (isPunct(t, "(") && isWord(t_[i_ + 1], "nolock") && isPunct(t_[i_ + 2], ")")) {
                i_ += 3;
                continue;
            }
            // The object after FROM, JOIN or UPDATE must be a three-part name; only its bare name
            // is written out.
            if (expectObject && !isPunct(t, "(")) {
                sql += objectReference(out, /*inFrom=*/true) + QLatin1Char(' ');
                expectObject = false;
                continue;
            }
            expectObject = false;
            switch (t.kind) {
            case Kind::String:
                sql += place(out, t.text.toString());
                ++i_;
                break;
            case Kind::Number:
                sql += place(out, numberValue(t.text, false));
                ++i_;
                break;
            case Kind::Param:
                throw StatementError(QStringLiteral("Must declare the scalar variable \"@%1\".").arg(t.text));
            case Kind::Bracketed:
                // [name] becomes a double-quoted identifier; any double quote inside is doubled.
                sql += QLatin1Char('"') + t.text.toString().replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
                ++i_;
                break;
            case Kind::Punct:
                sql += t.text;
                ++i_;
                break;
            case Kind::Ident:
                // A three-part name outside FROM, JOIN or UPDATE can only be a scalar function
                // such as labrack.dbo.get_batchfile_directory(...).
                if (isPunct(t_[i_ + 1], ".") && t_[i_ + 2].kind == Kind::Ident && isPunct(t_[i_ + 3], ".")) {
                    sql += objectReference(out, false);
                    break;
                }
                if (isWord(t, "from") || isWord(t, "join") || (i_ == 0 && isWord(t, "update")))
                    expectObject = true;
                // NULL is written in one spelling. Refused words throw. An identifier before '('
                // must be a keyword (in, exists ...) or a program function. An identifier before
                // (nolock), such as a table alias, is not taken for a call.
                if (isWord(t, "null"))
                    sql += QStringLiteral("NULL");
                else if (!isAllowedWord(t.text))
                    throw StatementError(near(t.text));
                else if (isPunct(t_[i_ + 1], "(") && !isWord(t_[i_ + 2], "nolock") && !isKeyword(t.text)
                         && !isProgramFunction(t.text))
                    throw StatementError(QStringLiteral("'%1' is not a recognized built-in function name.").arg(t.text));
                else
                    sql += t.text;
                ++i_;
                break;
            case Kind::End:
                break;
            }
            // Every token, placeholder or object name gets a trailing space, so the text never
            // relies on the original spacing.
            sql += QLatin1Char(' ');
        }
        // Trims the space left after the last token.
        out.sql = sql.trimmed();
        return out;
    }

private:
    // T-SQL's "select name = expression" becomes "select expression AS name".
    void moveAliasAssignment()
    {
        // Only the first select column is checked for the name = expression form.
        if (t_[1].kind != Kind::Ident || !isPunct(t_[2], "="))
            return;
        qsizetype end = 3;
        int depth = 0;
        // The expression ends at the first comma or FROM outside parentheses, so commas inside
        // count(a, b) stay in it. Example: "select n = count(*) from x" becomes "select count(*)
        // AS n from x".
        while (t_[end].kind != Kind::End) {
            if (isPunct(t_[end], "("))
                ++depth;
            else if (isPunct(t_[end], ")"))
                --depth;
            else if (depth == 0 && (isPunct(t_[end], ",") || isWord(t_[end], "from")))
                break;
            ++end;
        }
        QList<Token> moved;
        moved << t_[0];
        moved << t_.mid(3, end - 3);
        // The inserted AS views a string literal, which lives for the whole program, so the token
        // never dangles.
        moved << Token{Kind::Ident, QStringView(u"AS")} << t_[1];
        moved << t_.mid(end);
        t_ = moved;
    }

    // Words that are always allowed and may stand before '(' without being a function name.
    static const QStringList& keywords()
    {
        static const QStringList words = {
            QStringLiteral("select"), QStringLiteral("from"), QStringLiteral("where"), QStringLiteral("and"),
            QStringLiteral("or"), QStringLiteral("not"), QStringLiteral("is"), QStringLiteral("null"),
            QStringLiteral("in"), QStringLiteral("distinct"), QStringLiteral("union"), QStringLiteral("all"),
            QStringLiteral("order"), QStringLiteral("by"), QStringLiteral("asc"), QStringLiteral("desc"),
            QStringLiteral("update"), QStringLiteral("set"), QStringLiteral("as"), QStringLiteral("like"),
            QStringLiteral("between"), QStringLiteral("join"), QStringLiteral("inner"), QStringLiteral("left"),
            QStringLiteral("on"), QStringLiteral("group"), QStringLiteral("having"), QStringLiteral("exists"),
            QStringLiteral("case"), QStringLiteral("when"), QStringLiteral("then"), QStringLiteral("else"),
            QStringLiteral("end")};
        return words;
    }

    static bool isKeyword(QStringView word) { return keywords().contains(word, Qt::CaseInsensitive); }

    // Words of the statements that may pass to SQLite; anything else (pragma,
    // attach, insert ...) is refused.
    static bool isAllowedWord(QStringView word)
    {
        // Words that would write, change the schema, attach files or reach SQLite's own tables;
        // keywords are checked first, so a keyword never falls through to this list.
        static const QStringList refused = {
            QStringLiteral("pragma"), QStringLiteral("attach"), QStringLiteral("detach"), QStringLiteral("insert"),
            QStringLiteral("delete"), QStringLiteral("drop"), QStringLiteral("create"), QStringLiteral("alter"),
            QStringLiteral("replace"), QStringLiteral("vacuum"), QStringLiteral("returning"), QStringLiteral("with"),
            QStringLiteral("values"), QStringLiteral("into"), QStringLiteral("sqlite_master"),
            QStringLiteral("sqlite_schema"), QStringLiteral("load_extension")};
        if (isKeyword(word))
            return true;
        return !refused.contains(word, Qt::CaseInsensitive);
    }

    // Placeholder numbers start at 1 and follow the order of out.values, matching the ?1, ?2
    // binding of the database layer.
    QString place(SqlText& out, const QVariant& value)
    {
        out.values << value;
        return QStringLiteral("?%1").arg(out.values.size());
    }

    // db.dbo.name, checked against the objects the program addresses; a bare
    // name where a table is expected is refused.
    QString objectReference(SqlText& out, bool inFrom)
    {
        const Token& first = t_[i_];
        if (first.kind != Kind::Ident || !isPunct(t_[i_ + 1], ".") || t_[i_ + 2].kind != Kind::Ident
            || !isPunct(t_[i_ + 3], ".") || t_[i_ + 4].kind != Kind::Ident)
            throw StatementError(QStringLiteral("Invalid object name '%1'.").arg(shown(first)));
        const QString full = QStringLiteral("%1.%2.%3").arg(first.text, t_[i_ + 2].text, t_[i_ + 4].text);
        const ObjectInfo* object = findObject(t_[i_ + 4].text);
        if (!object || t_[i_ + 2].text.compare(QLatin1String("dbo"), Qt::CaseInsensitive) != 0
            || first.text.compare(QLatin1String(object->database), Qt::CaseInsensitive) != 0)
            throw StatementError(QStringLiteral("Invalid object name '%1'.").arg(full));
        i_ += 5;
        // Any read-only table in an UPDATE statement is refused, even one that is only joined.
        const bool isUpdate = isWord(t_[0], "update");
        // The switch returns for every kind; the empty string after it is only reached with a kind
        // outside the enum.
        switch (object->kind) {
        case ObjectInfo::Table:
            if (isUpdate)
                throw StatementError(QStringLiteral("The UPDATE permission was denied on the object '%1'.").arg(full));
            [[fallthrough]];
        case ObjectInfo::UpdatableTable:
            // A table named with three parts outside FROM, JOIN or UPDATE, e.g. as a column
            // qualifier, is refused as unbound.
            if (!inFrom)
                throw StatementError(QStringLiteral("The multi-part identifier \"%1\" could not be bound.").arg(full));
            return QLatin1String(object->name);
        case ObjectInfo::Function:
            // A scalar function must be called; its name is returned and the '(' is left for the
            // main loop to copy.
            if (!isPunct(t_[i_], "("))
                throw StatementError(near(full));
            return QLatin1String(object->name);
        case ObjectInfo::TableFunction:
            return tableFunction(out, full);
        }
        return QString();
    }

    // TBL_TestGroup_Count(lab code, test group or null): the outstanding tests
    // per group and weighed mark, as a sub-query over the tests.
    QString tableFunction(SqlText& out, const QString& full)
    {
        // Arguments may only be literals: strings, NULL or unsigned numbers.
        QVariantList args;
        if (!isPunct(t_[i_], "("))
            throw StatementError(near(full));
        ++i_;
        while (!isPunct(t_[i_], ")")) {
            const Token& t = t_[i_];
            if (t.kind == Kind::String)
                args << t.text.toString();
            else if (isWord(t, "null"))
                args << QVariant();
            else if (t.kind == Kind::Number)
                args << numberValue(t.text, false);
            else
                throw StatementError(near(shown(t)));
            ++i_;
            if (isPunct(t_[i_], ","))
                ++i_;
            else if (!isPunct(t_[i_], ")"))
                throw StatementError(near(shown(t_[i_])));
        }
        ++i_;
        // Exactly two arguments: the lab code and the test group or NULL.
        if (args.size() != 2)
            throw StatementError(QStringLiteral("An insufficient number of arguments were supplied for the procedure or function %1.").arg(full));
        // The test group is placed once but used twice in the sub-query; a numbered placeholder
        // binds the same value at each use. Example: ('ABC', null) adds "ABC" and Null as ?k and
        // ?k+1.
        const QString a = place(out, args[0]);
        const QString b = place(out, args[1]);
        return QStringLiteral("(SELECT t.test_group AS TEST_GROUP, isNumeric(t.weight) AS ISWEIGHED, "
                              "count(*) AS SAMPLE_COUNT FROM lab_tracking t JOIN sample s ON s.lab_id = t.lab_id "
                              "WHERE t.status = 'READY' AND s.lab_code = %1 AND (%2 IS NULL OR t.test_group = %2) "
                              "GROUP BY t.test_group, isNumeric(t.weight))")
            .arg(a, b);
    }

    QList<Token> t_;
    qsizetype i_ = 0;
};

}  // namespace

// Decides the statement's kind by its first token; the tokens and their store live only during
// this call, and the Statement keeps only copied QStrings.
Statement readStatement(const QString& text)
{
    std::deque<QString> store;
    const QList<Token> tokens = lex(text, store);
    Statement statement;
    const Token& first = tokens[0];
    // Empty or all-space text gives only the End token.
    if (first.kind == Kind::End)
        throw StatementError(QStringLiteral("Command text was not set for the command object."));
    if (isWord(first, "exec") || isWord(first, "execute")) {
        statement.isCall = true;
        statement.call = CallReader(tokens).read(1);
        return statement;
    }
    if (isWord(first, "select") || isWord(first, "update")) {
        statement.sql = SqlRewriter(tokens).rewrite();
        return statement;
    }
    // A statement starting with a name followed by '.' is a call without exec; CallReader then
    // reads from the first token.
    if (first.kind == Kind::Ident && isPunct(tokens[1], ".")) {
        statement.isCall = true;
        statement.call = CallReader(tokens).read(0);
        return statement;
    }
    throw StatementError(near(shown(first)));
}

}  // namespace labdb::detail
