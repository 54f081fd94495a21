// A small ODBC driver for the tests of the ODBC connection: the driver
// manager loads it through a connection string "DRIVER=<this library>;".
// Every statement answers with the results its text describes, so that a
// statement can produce several results, each with its own diagnostics,
// which no driver of the test machine does.
//
// A statement's text is its results, separated by "|"; each result is one or
// more items separated by "&":
//   rows=N     a result set of one integer column VALUE with rows 1..N
//   row=A:x,B:y  a result set of one row of text columns A and B
//   count      a result without columns (rows changed)
//   nodata     a result without columns that changed no rows (SQL_NO_DATA
//              as the answer of the execution, when it is the first)
//   info=TEXT  an informational record (state 01000, native 0); the result
//              answers SQL_SUCCESS_WITH_INFO
//   warn=TEXT  a warning with a number (state 01000, native 50001)
//   error=TEXT an error record (state 42000, native 50000); the result
//              answers SQL_ERROR
//   stuck=TEXT an error record, and the driver cannot step past it: every
//              later SQLMoreResults answers the same error again
//   timeouts   a result set of one row: LOGIN and CONNECTION, the time-outs
//              (seconds) the connection was given, or -1 where none was
// A result of items without "rows" or "nodata" is a "count".
// ANSWER=<text> in the connection string answers every statement with that
// text instead.
#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One diagnostic record as SQLGetDiagRecW and SQLGetDiagFieldW hand it out: a five-character
// SQLSTATE, the native number and the message text.
struct Diagnostic {
    std::string state;
    SQLINTEGER native;
    std::string text;
};

// One "|" part of a statement's text, as built by parse. With textRow empty, rows is the number of
// integer rows 1..rows; with textRow filled, rows is 1 and the columns come from textRow.
struct Result {
    int rows = -1;   // -1: no columns
    std::vector<std::pair<std::string, std::string>> textRow;   // row=: columns and values
    bool noData = false;
    bool stuck = false;
    std::vector<Diagnostic> diagnostics;
    // Diagnostics decide first. Any state other than 01000 gives SQL_ERROR, so {01000, 42000}
    // answers SQL_ERROR and the HY000 of a stuck item also counts as an error. Only 01000 records
    // give SQL_SUCCESS_WITH_INFO, so "nodata&info=x" answers with info and not SQL_NO_DATA.
    SQLRETURN answer() const
    {
        for (const auto& d : diagnostics)
            if (d.state != "01000")
                return SQL_ERROR;
        if (!diagnostics.empty())
            return SQL_SUCCESS_WITH_INFO;
        return noData ? SQL_NO_DATA : SQL_SUCCESS;
    }
};

enum class Kind { Env, Dbc, Stmt };

// The common base lets SQLGetDiagRecW and SQLGetDiagFieldW read the diagnostics of any handle.
// Statement calls replace or clear them, and SQLDriverConnectW clears those of the connection.
struct Handle {
    Kind kind;
    std::vector<Diagnostic> diagnostics;   // of the last call on this handle
};

struct Env : Handle {
    Env() : Handle{Kind::Env, {}} {}
};

struct Dbc : Handle {
    Dbc() : Handle{Kind::Dbc, {}} {}
    bool connected = false;
    std::string answer;   // ANSWER= of the connection string
    // These are -1 until SQLSetConnectAttrW sets them. SQLDisconnect does not reset them, so a
    // handle that is connected again keeps what an earlier connection was given.
    long loginTimeout = -1;
    long connectionTimeout = -1;
};

struct Stmt : Handle {
    // dbc is the input handle of SQLAllocHandle. Its ANSWER and time-outs are read again at each
    // execution, not copied when the statement is allocated.
    explicit Stmt(Dbc* dbc) : Handle{Kind::Stmt, {}}, dbc(dbc) {}
    Dbc* dbc;
    // SQLExecDirectW replaces results. current == results.size() means the caller has stepped past
    // the last result.
    std::vector<Result> results;
    size_t current = 0;
    // answerOf resets fetched to 0 and SQLFetch raises it. SQLGetData returns it as the integer
    // VALUE, so the k-th fetched row reads k.
    int fetched = 0;   // rows fetched of the current result
};

// The cast holds because every handle this driver allocates derives from Handle.
Handle* handle(SQLHANDLE h) { return static_cast<Handle*>(h); }

std::string narrow(const SQLWCHAR* text, SQLINTEGER length)
{
    std::string out;
    if (!text)
        return out;
    if (length == SQL_NTS) {
        length = 0;
        while (text[length])
            ++length;
    }
    for (SQLINTEGER i = 0; i < length; ++i)
        out += char(text[i] < 128 ? text[i] : '?');
    return out;
}

// Writes `text` as UTF-16 into a buffer of `bytes` bytes; the length in
// characters (or bytes, for the byte-counted calls) goes to `length`.
void putWide(const std::string& text, SQLWCHAR* buffer, SQLINTEGER bufferChars, SQLINTEGER* length)
{
    // The full length is reported even when the buffer is too small, so a caller can see that the
    // text was cut.
    if (length)
        *length = SQLINTEGER(text.size());
    if (!buffer || bufferChars <= 0)
        return;
    // At most bufferChars - 1 characters are copied so the terminator always fits. With "Stub" and
    // a 3-character buffer the result is "St" plus the terminator, and *length is 4.
    const size_t n = std::min<size_t>(text.size(), size_t(bufferChars - 1));
    for (size_t i = 0; i < n; ++i)
        buffer[i] = SQLWCHAR(static_cast<unsigned char>(text[i]));
    buffer[n] = 0;
}

// Empty parts are kept: "a||b" split on '|' gives {"a", "", "b"}, and "" gives {""}, so an empty
// statement text still makes one result.
std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t from = 0;
    for (;;) {
        const size_t at = text.find(separator, from);
        parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos)
            return parts;
        from = at + 1;
    }
}

// Each "|" part becomes one Result and each "&" item adds to it. An item without "=" gets an empty
// value, and unknown keys such as "count" add nothing, which leaves a result without columns.
std::vector<Result> parse(const std::string& text, const Dbc& dbc)
{
    std::vector<Result> results;
    for (const std::string& part : split(text, '|')) {
        Result result;
        for (const std::string& item : split(part, '&')) {
            const size_t eq = item.find('=');
            const std::string key = item.substr(0, eq);
            const std::string value = eq == std::string::npos ? std::string() : item.substr(eq + 1);
            if (key == "rows")
                result.rows = std::stoi(value);
            else if (key == "row") {
                // A column without ':' gets its whole text as both name and value, because npos +
                // 1 wraps to 0.
                result.rows = 1;
                for (const std::string& column : split(value, ',')) {
                    const size_t colon = column.find(':');
                    result.textRow.push_back({column.substr(0, colon), column.substr(colon + 1)});
                }
            }
            else if (key == "timeouts") {
                // The values are those of the connection at the moment of execution, written as
                // text; -1 stands where no time-out was set.
                result.rows = 1;
                result.textRow = {{"LOGIN", std::to_string(dbc.loginTimeout)},
                                  {"CONNECTION", std::to_string(dbc.connectionTimeout)}};
            }
            else if (key == "nodata")
                result.noData = true;
            else if (key == "info")
                result.diagnostics.push_back({"01000", 0, "[Stub]" + value});
            else if (key == "warn")
                result.diagnostics.push_back({"01000", 50001, "[Stub]" + value});
            else if (key == "error")
                result.diagnostics.push_back({"42000", 50000, "[Stub]" + value});
            else if (key == "stuck") {
                // HY000 is not 01000, so answer() gives SQL_ERROR; the stuck flag makes
                // SQLMoreResults serve this result again instead of advancing.
                result.diagnostics.push_back({"HY000", 50002, "[Stub]" + value});
                result.stuck = true;
            }
        }
        results.push_back(result);
    }
    return results;
}

// Names are compared in upper case, so key must be given in upper case. The value keeps its
// spelling and may contain '=', since only the first '=' splits. It cannot contain ';', because
// pairs are split on ';' first. The first matching pair wins, and "" is returned when none
// matches.
std::string connectionValue(const std::string& text, const std::string& key)
{
    for (const std::string& pair : split(text, ';')) {
        const size_t eq = pair.find('=');
        if (eq == std::string::npos)
            continue;
        std::string name = pair.substr(0, eq);
        for (char& c : name)
            c = char(toupper(static_cast<unsigned char>(c)));
        if (name == key)
            return pair.substr(eq + 1);
    }
    return {};
}

// Makes results[current] the statement's current result: its diagnostics become the statement's,
// so SQLGetDiagRecW sees them, and fetching restarts. current must be below results.size().
SQLRETURN answerOf(Stmt* stmt)
{
    const Result& result = stmt->results[stmt->current];
    stmt->diagnostics = result.diagnostics;
    stmt->fetched = 0;
    return result.answer();
}

}  // namespace

extern "C" {

// input is ignored for environments and connections; a statement keeps it as its connection.
SQLRETURN SQL_API SQLAllocHandle(SQLSMALLINT type, SQLHANDLE input, SQLHANDLE* output)
{
    switch (type) {
    case SQL_HANDLE_ENV: *output = new Env; return SQL_SUCCESS;
    case SQL_HANDLE_DBC: *output = new Dbc; return SQL_SUCCESS;
    case SQL_HANDLE_STMT: *output = new Stmt(static_cast<Dbc*>(input)); return SQL_SUCCESS;
    default: return SQL_ERROR;
    }
}

// Deletion goes through the type given, so it must match the type the handle was allocated with. A
// statement does not own its connection.
SQLRETURN SQL_API SQLFreeHandle(SQLSMALLINT type, SQLHANDLE h)
{
    switch (type) {
    case SQL_HANDLE_ENV: delete static_cast<Env*>(h); break;
    case SQL_HANDLE_DBC: delete static_cast<Dbc*>(h); break;
    case SQL_HANDLE_STMT: delete static_cast<Stmt*>(h); break;
    default: return SQL_ERROR;
    }
    return SQL_SUCCESS;
}

// Only SQL_DROP frees. Other options leave the results in place until the next SQLExecDirectW
// replaces them.
SQLRETURN SQL_API SQLFreeStmt(SQLHSTMT h, SQLUSMALLINT option)
{
    if (option == SQL_DROP)
        return SQLFreeHandle(SQL_HANDLE_STMT, h);
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLCloseCursor(SQLHSTMT) { return SQL_SUCCESS; }

SQLRETURN SQL_API SQLSetEnvAttr(SQLHENV, SQLINTEGER, SQLPOINTER, SQLINTEGER) { return SQL_SUCCESS; }

// The ODBC version reads as 3 and every other attribute as 0.
SQLRETURN SQL_API SQLGetEnvAttr(SQLHENV, SQLINTEGER attribute, SQLPOINTER value, SQLINTEGER, SQLINTEGER*)
{
    if (value)
        *static_cast<SQLINTEGER*>(value) = attribute == SQL_ATTR_ODBC_VERSION ? SQL_OV_ODBC3 : 0;
    return SQL_SUCCESS;
}

// ODBC passes integer attributes in the pointer value itself, hence the reinterpret_cast.
// Attributes other than the two time-outs are accepted and dropped.
SQLRETURN SQL_API SQLSetConnectAttrW(SQLHDBC h, SQLINTEGER attribute, SQLPOINTER value, SQLINTEGER)
{
    auto* dbc = static_cast<Dbc*>(h);
    if (attribute == SQL_ATTR_LOGIN_TIMEOUT)
        dbc->loginTimeout = long(reinterpret_cast<SQLULEN>(value));
    else if (attribute == SQL_ATTR_CONNECTION_TIMEOUT)
        dbc->connectionTimeout = long(reinterpret_cast<SQLULEN>(value));
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLSetConnectAttr(SQLHDBC h, SQLINTEGER attribute, SQLPOINTER value, SQLINTEGER length)
{
    return SQLSetConnectAttrW(h, attribute, value, length);
}

// The connection always reads as alive, and every other attribute reads as 0.
SQLRETURN SQL_API SQLGetConnectAttrW(SQLHDBC, SQLINTEGER attribute, SQLPOINTER value, SQLINTEGER, SQLINTEGER*)
{
    if (value)
        *static_cast<SQLUINTEGER*>(value) = attribute == SQL_ATTR_CONNECTION_DEAD ? SQL_CD_FALSE : 0;
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLGetConnectAttr(SQLHDBC dbc, SQLINTEGER attribute, SQLPOINTER value, SQLINTEGER length,
                                    SQLINTEGER* out)
{
    return SQLGetConnectAttrW(dbc, attribute, value, length, out);
}

SQLRETURN SQL_API SQLSetStmtAttrW(SQLHSTMT, SQLINTEGER, SQLPOINTER, SQLINTEGER) { return SQL_SUCCESS; }
SQLRETURN SQL_API SQLSetStmtAttr(SQLHSTMT, SQLINTEGER, SQLPOINTER, SQLINTEGER) { return SQL_SUCCESS; }

// Every statement attribute reads as 0.
SQLRETURN SQL_API SQLGetStmtAttrW(SQLHSTMT, SQLINTEGER, SQLPOINTER value, SQLINTEGER, SQLINTEGER*)
{
    if (value)
        *static_cast<SQLULEN*>(value) = 0;
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLGetStmtAttr(SQLHSTMT stmt, SQLINTEGER attribute, SQLPOINTER value, SQLINTEGER length,
                                 SQLINTEGER* out)
{
    return SQLGetStmtAttrW(stmt, attribute, value, length, out);
}

// The buffer size comes in bytes and is turned into characters for putWide, and the length goes
// back in bytes: "Stub" is 4 characters, so *length is 8. In the default branch, numeric
// information reads as 0 and is written only when the buffer holds a SQLUINTEGER.
SQLRETURN SQL_API SQLGetInfoW(SQLHDBC, SQLUSMALLINT type, SQLPOINTER value, SQLSMALLINT bytes,
                              SQLSMALLINT* length)
{
    auto text = [&](const char* s) {
        SQLINTEGER chars = 0;
        putWide(s, static_cast<SQLWCHAR*>(value), bytes / SQLSMALLINT(sizeof(SQLWCHAR)), &chars);
        if (length)
            *length = SQLSMALLINT(chars * SQLINTEGER(sizeof(SQLWCHAR)));
        return SQL_SUCCESS;
    };
    switch (type) {
    case SQL_DRIVER_ODBC_VER: return text("03.80");
    case SQL_DRIVER_NAME: return text("stubodbc.so");
    case SQL_DRIVER_VER: return text("01.00.0000");
    case SQL_DBMS_NAME: return text("Stub");
    default:
        if (value && bytes >= SQLSMALLINT(sizeof(SQLUINTEGER)))
            std::memset(value, 0, sizeof(SQLUINTEGER));
        if (length)
            *length = sizeof(SQLUINTEGER);
        return SQL_SUCCESS;
    }
}

// Connecting always succeeds, whatever the string names. It stores ANSWER and echoes the input as
// the completed connection string; the time-outs set before stay as they are.
SQLRETURN SQL_API SQLDriverConnectW(SQLHDBC h, SQLHWND, SQLWCHAR* in, SQLSMALLINT inLength, SQLWCHAR* out,
                                    SQLSMALLINT outChars, SQLSMALLINT* outLength, SQLUSMALLINT)
{
    auto* dbc = static_cast<Dbc*>(h);
    const std::string text = narrow(in, inLength);
    dbc->answer = connectionValue(text, "ANSWER");
    dbc->connected = true;
    dbc->diagnostics.clear();
    SQLINTEGER length = 0;
    putWide(text, out, outChars, &length);
    if (outLength)
        *outLength = SQLSMALLINT(length);
    return SQL_SUCCESS;
}

// Only the flag changes; ANSWER and the time-outs stay on the handle.
SQLRETURN SQL_API SQLDisconnect(SQLHDBC h)
{
    static_cast<Dbc*>(h)->connected = false;
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLEndTran(SQLSMALLINT, SQLHANDLE, SQLSMALLINT) { return SQL_SUCCESS; }

// A stored ANSWER replaces the statement text. The first result's answer is the execution's
// answer, so "error=x|rows=1" fails at once, and a leading "nodata" returns SQL_NO_DATA.
SQLRETURN SQL_API SQLExecDirectW(SQLHSTMT h, SQLWCHAR* text, SQLINTEGER length)
{
    auto* stmt = static_cast<Stmt*>(h);
    stmt->results = parse(stmt->dbc->answer.empty() ? narrow(text, length) : stmt->dbc->answer, *stmt->dbc);
    stmt->current = 0;
    return answerOf(stmt);
}

// Trace of "rows=2|error=x": the execution leaves current at 0 with SQL_SUCCESS; the first call
// moves to 1 and answers SQL_ERROR with the 42000 record; the next moves past the end and answers
// SQL_NO_DATA.
SQLRETURN SQL_API SQLMoreResults(SQLHSTMT h)
{
    auto* stmt = static_cast<Stmt*>(h);
    // Cleared first, so a call that reaches the end leaves no diagnostics behind.
    stmt->diagnostics.clear();
    // A stuck result is served again without advancing, so a caller that keeps calling gets the
    // same error each time.
    if (stmt->current < stmt->results.size() && stmt->results[stmt->current].stuck)
        return answerOf(stmt);
    if (stmt->current + 1 >= stmt->results.size()) {
        // Parking current at size() makes later SQLFetch and SQLNumResultCols see no result.
        stmt->current = stmt->results.size();
        return SQL_NO_DATA;
    }
    ++stmt->current;
    const SQLRETURN rc = answerOf(stmt);
    return rc == SQL_NO_DATA ? SQL_SUCCESS : rc;   // a later result that changed no rows is still a result
}

// The count is 0 past the end or for a result without columns, 1 for the integer VALUE column
// (rows=0 included), and the number of text columns otherwise.
SQLRETURN SQL_API SQLNumResultCols(SQLHSTMT h, SQLSMALLINT* columns)
{
    auto* stmt = static_cast<Stmt*>(h);
    stmt->diagnostics.clear();
    const bool rows = stmt->current < stmt->results.size() && stmt->results[stmt->current].rows >= 0;
    *columns = !rows ? 0 : stmt->results[stmt->current].textRow.empty()
                               ? 1
                               : SQLSMALLINT(stmt->results[stmt->current].textRow.size());
    return SQL_SUCCESS;
}

// Every result reports one changed row.
SQLRETURN SQL_API SQLRowCount(SQLHSTMT, SQLLEN* count)
{
    *count = 1;
    return SQL_SUCCESS;
}

// column is 1-based and indexes textRow directly; a result must be current. Integer results have
// one SQL_INTEGER column named VALUE, text columns are SQL_WVARCHAR, and every column reports size
// 10.
SQLRETURN SQL_API SQLDescribeColW(SQLHSTMT h, SQLUSMALLINT column, SQLWCHAR* name, SQLSMALLINT nameChars,
                                  SQLSMALLINT* nameLength, SQLSMALLINT* type, SQLULEN* size,
                                  SQLSMALLINT* digits, SQLSMALLINT* nullable)
{
    const auto& textRow = static_cast<Stmt*>(h)->results[static_cast<Stmt*>(h)->current].textRow;
    SQLINTEGER length = 0;
    putWide(textRow.empty() ? "VALUE" : textRow[column - 1].first, name, nameChars, &length);
    if (nameLength)
        *nameLength = SQLSMALLINT(length);
    if (type)
        *type = textRow.empty() ? SQL_INTEGER : SQL_WVARCHAR;
    if (size)
        *size = 10;
    if (digits)
        *digits = 0;
    if (nullable)
        *nullable = SQL_NO_NULLS;
    return SQL_SUCCESS;
}

// A result without columns has rows -1, so its first fetch already answers SQL_NO_DATA; rows=3
// gives three SQL_SUCCESS answers, then SQL_NO_DATA.
SQLRETURN SQL_API SQLFetch(SQLHSTMT h)
{
    auto* stmt = static_cast<Stmt*>(h);
    stmt->diagnostics.clear();
    if (stmt->current >= stmt->results.size() || stmt->fetched >= stmt->results[stmt->current].rows)
        return SQL_NO_DATA;
    ++stmt->fetched;
    return SQL_SUCCESS;
}

// The requested type is ignored. Text is written as UTF-16 with the indicator in bytes for the
// whole text, and it is still SQL_SUCCESS when the text is cut. An integer column writes fetched
// into a SQLBIGINT, so value must hold one.
SQLRETURN SQL_API SQLGetData(SQLHSTMT h, SQLUSMALLINT column, SQLSMALLINT, SQLPOINTER value, SQLLEN bytes,
                             SQLLEN* indicator)
{
    auto* stmt = static_cast<Stmt*>(h);
    const auto& textRow = stmt->results[stmt->current].textRow;
    if (!textRow.empty()) {
        const std::string& text = textRow[column - 1].second;
        SQLINTEGER chars = 0;
        putWide(text, static_cast<SQLWCHAR*>(value), SQLINTEGER(bytes / SQLLEN(sizeof(SQLWCHAR))), &chars);
        if (indicator)
            *indicator = SQLLEN(chars) * SQLLEN(sizeof(SQLWCHAR));
        return SQL_SUCCESS;
    }
    *static_cast<SQLBIGINT*>(value) = stmt->fetched;
    if (indicator)
        *indicator = sizeof(SQLBIGINT);
    return SQL_SUCCESS;
}

// Records are numbered from 1 and a number outside the list answers SQL_NO_DATA. The state buffer
// is taken to hold 6 characters: five plus the terminator.
SQLRETURN SQL_API SQLGetDiagRecW(SQLSMALLINT, SQLHANDLE h, SQLSMALLINT record, SQLWCHAR* state,
                                 SQLINTEGER* native, SQLWCHAR* text, SQLSMALLINT textChars,
                                 SQLSMALLINT* textLength)
{
    const auto& list = handle(h)->diagnostics;
    if (record < 1 || size_t(record) > list.size())
        return SQL_NO_DATA;
    const Diagnostic& d = list[size_t(record - 1)];
    putWide(d.state, state, 6, nullptr);
    if (native)
        *native = d.native;
    SQLINTEGER length = 0;
    putWide(d.text, text, textChars, &length);
    if (textLength)
        *textLength = SQLSMALLINT(length);
    return SQL_SUCCESS;
}

// Record 0 holds the header: the record count, a return code that always reads SQL_SUCCESS, and
// row counts of 0. Header fields not listed answer SQL_NO_DATA.
SQLRETURN SQL_API SQLGetDiagFieldW(SQLSMALLINT, SQLHANDLE h, SQLSMALLINT record, SQLSMALLINT field,
                                   SQLPOINTER value, SQLSMALLINT bytes, SQLSMALLINT* length)
{
    const auto& list = handle(h)->diagnostics;
    if (record == 0) {
        switch (field) {
        case SQL_DIAG_NUMBER: *static_cast<SQLINTEGER*>(value) = SQLINTEGER(list.size()); return SQL_SUCCESS;
        case SQL_DIAG_RETURNCODE: *static_cast<SQLRETURN*>(value) = SQL_SUCCESS; return SQL_SUCCESS;
        case SQL_DIAG_CURSOR_ROW_COUNT:
        case SQL_DIAG_ROW_COUNT: *static_cast<SQLLEN*>(value) = 0; return SQL_SUCCESS;
        default: return SQL_NO_DATA;
        }
    }
    if (record < 1 || size_t(record) > list.size())
        return SQL_NO_DATA;
    const Diagnostic& d = list[size_t(record - 1)];
    auto text = [&](const std::string& s) {
        SQLINTEGER chars = 0;
        putWide(s, static_cast<SQLWCHAR*>(value), bytes / SQLSMALLINT(sizeof(SQLWCHAR)), &chars);
        if (length)
            *length = SQLSMALLINT(chars * SQLINTEGER(sizeof(SQLWCHAR)));
        return SQL_SUCCESS;
    };
    switch (field) {
    case SQL_DIAG_SQLSTATE: return text(d.state);
    case SQL_DIAG_MESSAGE_TEXT: return text(d.text);
    case SQL_DIAG_CLASS_ORIGIN:
    case SQL_DIAG_SUBCLASS_ORIGIN: return text("ISO 9075");
    case SQL_DIAG_CONNECTION_NAME:
    case SQL_DIAG_SERVER_NAME: return text("");
    case SQL_DIAG_NATIVE: *static_cast<SQLINTEGER*>(value) = d.native; return SQL_SUCCESS;
    case SQL_DIAG_ROW_NUMBER: *static_cast<SQLLEN*>(value) = SQL_NO_ROW_NUMBER; return SQL_SUCCESS;
    case SQL_DIAG_COLUMN_NUMBER: *static_cast<SQLINTEGER*>(value) = SQL_NO_COLUMN_NUMBER; return SQL_SUCCESS;
    default: return SQL_NO_DATA;
    }
}

}  // extern "C"
