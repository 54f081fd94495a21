// The laboratory database answering in shapes it should not: Null and
// missing columns, texts where numbers belong, positions off the rack or
// twice on it, an empty rack, a rack name of 100,000 characters.  The real
// answer of one statement is bent on its way back; the technician then takes
// the whole road over the rack: every cell opened, a save, the exit.  Each
// case ends in the result written beside it, with no crash.
#include "roadFixture.h"
#include <functional>

using namespace road;
using commonModule::Curr_Pos;

namespace {

// An answer as columns and rows, to bend.
struct Answer {
    QStringList columns;
    QList<Recordset::Row> rows;

    int column(const QString& name) const
    {
        for (int i = 0; i < columns.size(); ++i)
            if (columns[i].compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    void set(int row, const QString& name, const QVariant& value)
    {
        const int c = column(name);
        if (row < rows.size() && c >= 0)
            rows[row][c] = value;
    }
    void drop(const QString& name)
    {
        const int c = column(name);
        if (c < 0)
            return;
        columns.removeAt(c);
        for (auto& row : rows)
            row.removeAt(c);
    }
};

Answer read(Recordset rs)
{
    Answer a;
    a.columns = rs.fieldNames();
    if (rs.rowCount() == 0)
        return a;
    rs.moveFirst();
    while (!rs.eof()) {
        Recordset::Row row;
        for (const QString& c : a.columns)
            row << rs.field(c);
        a.rows << row;
        rs.moveNext();
    }
    return a;
}

// Which statement's answer is bent (its first answer only), and how.
struct Bend {
    static inline QString statement;
    static inline std::function<void(Answer&)> how;
};

constexpr const char* BentDriver = "Bent Lab Database";

class BentConnection : public db::Connection {
public:
    explicit BentConnection(QString embedded)
        : embedded_(std::move(embedded)), inner_(db::createConnection(embedded_)) {}
    void setConnectionTimeout(int seconds) override { inner_->setConnectionTimeout(seconds); }
    void setCommandTimeout(int seconds) override { inner_->setCommandTimeout(seconds); }
    void open(const QString&) override { inner_->open(embedded_); }
    db::ExecuteResult execute(const QString& statement) override
    {
        db::ExecuteResult result = inner_->execute(statement);
        if (result.ok && result.rows.isOpen() && Bend::how && statement.contains(Bend::statement, Qt::CaseInsensitive)) {
            Answer a = read(result.rows);
            // Once: the next answer of the same statement comes back as sent.
            const auto how = std::move(Bend::how);
            Bend::how = nullptr;
            how(a);
            result.rows = Recordset(a.columns, a.rows);
        }
        return result;
    }
    QList<db::ListedError> errors() const override { return inner_->errors(); }
    void close() override { inner_->close(); }

private:
    QString embedded_;
    std::unique_ptr<db::Connection> inner_;
};

struct Shown {
    QStringList alerts;       // while the first rack came up
    QString rackName;         // on the rack screen (its whole name)
    QStringList cells;        // lab number of each shown cell, "" for an empty one
    int positions = 0;        // positions of the rack in memory
    int inDatabase = 0;       // samples of that rack with a visual test
    int held = 0;             // racks the technician holds
    bool rushButton = false;  // the rush priority button shows
};

struct Case {
    const char* name;
    const char* statement;
    std::function<void(Answer&)> bend;
    std::function<void(const Shown&)> expect;
    int racksLeftHeld = 0;   // by the technician, after leaving
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const QString RackContents = "outstanding_rackTests";

QStringList filled(const Shown& s)
{
    QStringList out;
    for (const QString& c : s.cells)
        if (!c.isEmpty())
            out << c;
    return out;
}

const Case Cases[] = {
    {"NullInEveryColumnOfALaterRow", "outstanding_rackTests",
     [](Answer& a) {
         for (QVariant& v : a.rows[1])
             v = QVariant();
     },
     [](const Shown& s) {
         // That row has no place and no sample: it is left out and named in
         // one alert at the load; the rest stands on its places.
         EXPECT_EQ(s.alerts.size(), 1);
         EXPECT_EQ(filled(s).size(), s.inDatabase - 1);
         EXPECT_EQ(s.held, 1);
     }},
    {"NullInEveryColumnOfTheFirstRow", "outstanding_rackTests",
     [](Answer& a) {
         for (QVariant& v : a.rows[0])
             v = QVariant();
     },
     [](const Shown& s) {
         // The rack's header is unreadable: told once, no rack loaded or held.
         EXPECT_EQ(s.alerts.size(), 1);
         EXPECT_TRUE(filled(s).isEmpty());
         EXPECT_EQ(s.held, 0);
     }},
    {"NoStatusOrPriorityColumn", "outstanding_rackTests",
     [](Answer& a) {
         a.drop("STATUS");
         a.drop("PRIORITY");
     },
     [](const Shown& s) {
         EXPECT_EQ(s.alerts.size(), 1);
         EXPECT_TRUE(filled(s).isEmpty());
         EXPECT_EQ(s.held, 0);
     }},
    {"NoPositionColumn", "outstanding_rackTests", [](Answer& a) { a.drop("POSITION"); },
     [](const Shown& s) {
         EXPECT_EQ(s.alerts.size(), 1);
         EXPECT_TRUE(filled(s).isEmpty());
         EXPECT_EQ(s.held, 0);
     }},
    {"TextsWhereNumbersBelong", "outstanding_rackTests",
     [](Answer& a) {
         a.set(1, "POSITION", "second");
         a.set(1, "RUN_NO", "two");
         a.set(2, "LAB_ID", "12a");
         a.set(2, "DOPICTURE", "yes");
     },
     [](const Shown& s) {
         // The two rows that do not read are left out, named in one alert.
         EXPECT_EQ(s.alerts.size(), 1);
         EXPECT_EQ(filled(s).size(), s.inDatabase - 2);
         EXPECT_EQ(s.held, 1);
     }},
    {"PositionsOffTheRack", "outstanding_rackTests",
     [](Answer& a) {
         const int last = a.rows.size() - 1;
         a.set(0, "POSITION", 0);
         a.set(1, "POSITION", -3);
         a.set(last - 1, "POSITION", 25);
         a.set(last, "POSITION", 32000);
     },
     [](const Shown& s) {
         // Below the rack: the next free place, named with their positions;
         // beyond position 20: named and not shown.  One alert, each once.
         ASSERT_EQ(s.alerts.size(), 1);
         const QStringList parts = s.alerts[0].split("\r\n\r\n");
         ASSERT_EQ(parts.size(), 2) << s.alerts[0].toStdString();
         EXPECT_EQ(parts[0], "These samples of rack " + s.rackName +
                                 " are not shown at their own position but at the next free place: " +
                                 s.cells[0] + " (position 0, shown at 1), " + s.cells[1] +
                                 " (position -3, shown at 2)");
         EXPECT_TRUE(parts[1].contains("beyond position 20")) << parts[1].toStdString();
         EXPECT_EQ(parts[1].count(", ") + 1, 2);
         EXPECT_EQ(filled(s).size(), s.inDatabase - 2);
         EXPECT_EQ(s.held, 1);
     }},
    {"TwoSamplesOnOnePosition", "outstanding_rackTests",
     [](Answer& a) { a.set(1, "POSITION", a.rows[0][a.column("POSITION")]); },
     [](const Shown& s) {
         // The second takes the next free place: both show, and the second
         // is named with its own position and the one it is shown at.
         EXPECT_EQ(s.alerts, QStringList({"These samples of rack " + s.rackName +
                                          " are not shown at their own position but at the next free "
                                          "place: " + s.cells[1] + " (position 1, shown at 2)"}));
         EXPECT_EQ(filled(s).size(), s.inDatabase);
         EXPECT_EQ(s.positions, 20);
     }},
    {"EmptyRack", "outstanding_rackTests", [](Answer& a) { a.rows.clear(); },
     [](const Shown& s) {
         // No rack: twenty empty places, nothing to hold.
         EXPECT_TRUE(s.alerts.isEmpty());
         EXPECT_TRUE(filled(s).isEmpty());
         EXPECT_EQ(s.positions, 20);
         EXPECT_EQ(s.held, 0);
     }},
    {"RackNameOfAHundredThousandCharacters", "outstanding_racks",
     [](Answer& a) { a.set(0, "RACK_DESC", QString(100000, 'R')); },
     [](const Shown& s) {
         // Taken by that name, which holds no samples: an empty rack, whole
         // in the name's tool tip.
         EXPECT_EQ(s.rackName.size(), 100000);
         EXPECT_TRUE(filled(s).isEmpty());
         EXPECT_TRUE(s.alerts.isEmpty());
         EXPECT_EQ(s.held, 0);
     }},
    {"RackListWithNullNamesAndTextIds", "outstanding_racks",
     [](Answer& a) {
         a.set(0, "RACK_DESC", QVariant());
         a.set(1, "RACK_ID", "first");
     },
     [](const Shown& s) {
         EXPECT_TRUE(s.alerts.isEmpty());
         EXPECT_EQ(filled(s).size(), s.inDatabase);
         EXPECT_EQ(s.held, 1);
     }},
    {"AcquisitionAnswerWithNullsAndTexts", "@action = 'GET'",
     [](Answer& a) {
         a.set(0, "ERROR", QVariant());
         a.set(0, "CURR_USER", "Maria");
         a.set(0, "MESSAGE", QVariant());
     },
     [](const Shown& s) {
         // Not known to be held: told once; the bench neither saves nor
         // gives back a rack it does not know it holds, so the hold the
         // database did record stays until someone releases it.
         EXPECT_EQ(s.alerts.size(), 1);
         EXPECT_EQ(filled(s).size(), s.inDatabase);
     },
     1},
    {"PrioritiesNullUnknownAndRepeated", "get_rack_priority",
     [](Answer& a) {
         a.rows << Recordset::Row{QVariant()} << Recordset::Row{"SUPER"} << Recordset::Row{"RUSH"} << Recordset::Row{"RUSH"};
     },
     [](const Shown& s) {
         EXPECT_TRUE(s.alerts.isEmpty());
         EXPECT_TRUE(s.rushButton);
     }},
};

}  // namespace

class BadAnswers : public RoadTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RoadTest::SetUp());
        const QString embedded = connection;
        seams.driver(BentDriver, [embedded] { return std::make_unique<BentConnection>(embedded); });
        seams.onEnd([] {
            Bend::statement.clear();
            Bend::how = nullptr;
        });
        connection = QStringLiteral("Driver={%1};Database=%2").arg(BentDriver, file);
        ASSERT_NO_FATAL_FAILURE(writeSettings());
    }
};

TEST_P(BadAnswers, GiveTheirDefinedResultAndTheRoadGoesOn)
{
    const Case& c = GetParam();
    Bend::statement = c.statement;
    Bend::how = c.bend;
    ASSERT_NO_FATAL_FAILURE(chooseStation(0));
    leaveChooserIfShown();
    ASSERT_NO_FATAL_FAILURE(logIn("2468"));
    dropPendingAnswers();

    Form_Rack& rack = rackScreen();
    Shown shown;
    shown.alerts = screen.alerts;
    shown.rackName = rack.lbl_rackDesc->toolTip();
    for (int i = 0; i < 20; ++i)
        shown.cells << (rack.lbl_sample[i]->isHidden() ? QString() : rack.lbl_sample[i]->property("Caption").toString().mid(2));
    shown.positions = Curr_Rack().Pos.Count();
    shown.inDatabase = stored("SELECT count(DISTINCT s.lab_id) FROM sample s JOIN rack r ON r.rack_id = s.rack_id "
                              "JOIN lab_tracking t ON t.lab_id = s.lab_id AND t.test_group = 'VISUAL' "
                              "WHERE r.rack_desc = ?1", {shown.rackName}).toInt();
    shown.held = stored("SELECT count(*) FROM rack WHERE curr_user = 1001").toInt();
    shown.rushButton = !rack.img_rush->isHidden();
    c.expect(shown);

    // Every cell opened and rated where it can be, a save, the exit.
    for (qint16 i = 0; i < 20; ++i) {
        if (rack.lbl_sample[i]->isHidden())
            continue;
        openCell(i);
        if (Curr_Pos == i && Curr_Rack().Pos(i + 1).screen())
            Curr_Rack().Pos(i + 1).screen()->SetValues("VISUAL", true);
    }
    if (Curr_Pos != -1)
        click(rack.img_save);
    // Leaving: "Yes" to the save question; where the ratings cannot be
    // saved the bench keeps the technician, who then answers "No".
    answerQuestion("lbl_Yes");
    click(rack.lbl_exit);
    dropPendingAnswers();
    if (exits.isEmpty()) {
        answerQuestion("lbl_No");
        click(rack.lbl_exit);
        dropPendingAnswers();
    }
    EXPECT_EQ(exits, QList<int>{0});
    EXPECT_EQ(stored("SELECT count(*) FROM rack WHERE curr_user = 1001").toInt(), c.racksLeftHeld);
}

INSTANTIATE_TEST_SUITE_P(Answers, BadAnswers, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });
