#pragma once
// Making embedded laboratory databases: an empty one with every table, the
// demo database of the start script, and small insert helpers for test
// fixtures.  Every helper opens the file, writes and closes it again, so the
// program's own connections see the rows at once.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <stdexcept>

namespace labdb {

inline constexpr const char* DefaultLabCode = "LAB1";

// A helper could not write the database (the message names what failed).
class FixtureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "Driver={Embedded Lab Database};Database=<file>".
QString connectionString(const QString& file);

// Creates the file (replacing any file there) with every table and no rows;
// returns its connection string.
QString createEmptyDatabase(const QString& file);

// Creates the file with the demo data (see demoPasswords()); returns its
// connection string.
QString createDemoDatabase(const QString& file, const QString& labCode = DefaultLabCode);

// Copies the database in `from` (with what its open handles wrote) to
// `to`, replacing any file there; returns the copy's connection string.  For
// fixtures that make one laboratory and give each test its own copy.
QString copyDatabase(const QString& from, const QString& to);

// The demo technicians: number, name and the password each logs in with.
struct DemoLogin {
    int empNum;
    QString name;
    QString password;
};
QList<DemoLogin> demoPasswords();

struct RackRow {
    qint64 rackId = 0;                 // 0: the next free id
    QString rackDesc;                  // the rack's name, unique
    QString labCode = DefaultLabCode;
    bool isTest = false;               // listed only when the caller asks for test racks
};

struct TestRow {
    QString testGroup = QStringLiteral("VISUAL");   // VISUAL, SPAT, PrtCount, KF ...
    int runNo = 1;
    QString status = QStringLiteral("READY");       // READY, PENDING or DONE
    bool doPicture = false;                         // the sample needs its two pictures
};

struct SampleRow {
    qint64 labId = 0;                  // 0: the next free id
    QString labNumber;                 // 8 digits with leading zeros
    QString labCode = DefaultLabCode;
    qint64 rackId = 0;                 // 0: on no rack
    int position = 0;                  // 1 to 20
    QString priority = QStringLiteral("NORMAL");
    QString componentCode;
    QString componentCategory;
    QVariant desiredWeight;            // null or text
    QDateTime received;                // null: unknown
    QList<TestRow> tests;              // the sample's tests, e.g. one VISUAL run
};

struct EmployeeRow {
    int empNum = 0;                    // 1 to 32767
    QString labCode = DefaultLabCode;
    QString password;                  // stored only as a salted hash; empty: cannot log in
    QString firstName;
    QString lastName;
    bool isAdmin = false;
    QString funcGroup;                 // answered as Zub_Func
    QString jobDesc;
    QVariant supervisorId;
    bool dismissed = false;
};

struct DocumentRow {
    QString docId;
    QVariant docType;                  // e.g. "pdf"; null: the document is not shown
    QString title;
    QString testGroup;                 // e.g. "VISUAL;SPAT;"
};

// Each returns the id it stored.  Throws FixtureError when the row cannot be
// written (duplicate name or id, a password another technician of the same
// laboratory already has ...).
qint64 addRack(const QString& file, const RackRow& rack);
qint64 addSample(const QString& file, const SampleRow& sample);
void addTest(const QString& file, qint64 labId, const TestRow& test);
int addEmployee(const QString& file, const EmployeeRow& employee);
void addDocument(const QString& file, const DocumentRow& document);

// Marks a rack as held by (empNum, station), as an acquisition would.
void setRackHolder(const QString& file, qint64 rackId, int empNum, const QString& station);

// Stores ratings or group statuses of a sample as a save would: keys are the
// column names appearance, odor, white_metal, babbitt, precipitate, silt,
// debris, dirt, h2o_free, h2o_emul, status_visual, status_spat, status_image.
void setScreenResult(const QString& file, qint64 labId, const QVariantMap& values);

// Runs one SQLite statement with bound values on the file and returns its rows,
// each a map from column name (as the table spells it) to value, for tests
// that look at what a procedure stored.
QList<QVariantMap> query(const QString& file, const QString& sql,
                         const QVariantList& values = {});

}  // namespace labdb
