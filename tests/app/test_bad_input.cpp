// What a technician can type on a real keyboard, quotes, statement ends,
// other scripts, pages of text, reaches the laboratory database as one value
// in its place: the statement the database received, read back, holds that
// value and nothing else changed.
#include "labdb/statementReader.h"
#include "roadFixture.h"

using namespace road;

namespace {

struct Typed {
    const char* name;
    QString text;
};

void PrintTo(const Typed& t, std::ostream* os) { *os << t.name; }

const Typed Texts[] = {
    {"QuoteInside", "O'Hara"},
    {"QuoteThenAStatementOfItsOwn", "x'; exec labrack.dbo.rack_acquisition_upd @rack_id = 1 --"},
    {"DoubledQuotesAndBrackets", "''[a]%_\"\\"},
    {"OtherScripts", QString::fromUtf8("Ærøskøbing–密码–пароль")},
    {"TwoThousandCharacters", QString(2000, 'q') + "'z"},
};

// The statements the database received that call `procedure`.
QStringList callsOf(const QString& procedure)
{
    QStringList out;
    for (const QString& s : labdb::statementLog())
        if (s.contains(procedure, Qt::CaseInsensitive))
            out << s;
    return out;
}

// The named value of a received statement, read as the database reads it.
QVariant valueIn(const QString& statement, const QString& parameter)
{
    const labdb::detail::Statement read = labdb::detail::readStatement(statement);
    for (const auto& [name, value] : read.call.named)
        if (name.compare(parameter, Qt::CaseInsensitive) == 0)
            return value;
    return QVariant();
}

// The names of the parameters of a received statement, in order.
QStringList parametersIn(const QString& statement)
{
    QStringList names;
    for (const auto& [name, value] : labdb::detail::readStatement(statement).call.named)
        names << name.toLower();
    return names;
}

}  // namespace

class BadInput : public RoadTest, public ::testing::WithParamInterface<Typed> {
protected:
    // "Login", the text typed on a real keyboard into the keypad, Enter.
    void logInTyping(const QString& text)
    {
        modal::whenShown([text](QWidget* dialog) {
            auto* keypad = qobject_cast<Form_KeyInput*>(dialog);
            ASSERT_NE(keypad, nullptr);
            typeOnKeyboard(keypad->txt_Input, text);
            modal::click(dialog, "lbl_Key_52");
        });
        click(login().cmd_Login);
    }
};

TEST_P(BadInput, PasswordReachesTheDatabaseAsOneValue)
{
    const QString text = GetParam().text;
    ASSERT_NO_FATAL_FAILURE(chooseStation(0));
    labdb::clearStatementLog();
    ASSERT_NO_FATAL_FAILURE(logInTyping(text));

    const QStringList checks = callsOf("validate_password");
    ASSERT_EQ(checks.size(), 1);
    EXPECT_EQ(valueIn(checks[0], "UserPassword").toString(), text);
    EXPECT_EQ(parametersIn(checks[0]), QStringList({"source", "userpassword", "labcode"}));
    EXPECT_EQ(labdb::statementLog().size(), 1);
    EXPECT_EQ(screen.alerts, QStringList{"Invalid login provided, please try again."});
    EXPECT_TRUE(login().isVisible());
}

TEST_P(BadInput, TechnicianWhosePasswordItIsLogsIn)
{
    const QString text = GetParam().text;
    labdb::addEmployee(file, {1005, "LAB1", text, "Ola", "Nordmann", false, "Screening", "Technician", {}, false});
    ASSERT_NO_FATAL_FAILURE(chooseStation(1));
    ASSERT_NO_FATAL_FAILURE(logInTyping(text));
    EXPECT_TRUE(screen.alerts.isEmpty()) << screen.alerts.join(" | ").toStdString();
    EXPECT_EQ(Curr_Employee().Emp_Num, 1005);
    EXPECT_FALSE(login().isVisible());
    EXPECT_EQ(stored("SELECT count(*) FROM rack WHERE curr_user = 1005").toInt(), 1);
}

TEST_P(BadInput, LabNumberTypedIntoTheSearchBoxReachesTheDatabaseAsOneValue)
{
    const QString text = GetParam().text;
    ASSERT_NO_FATAL_FAILURE(chooseStation(0));
    ASSERT_NO_FATAL_FAILURE(logIn("2468"));
    const QString rackBefore = Curr_Rack().Rack_Desc;
    Form_Rack& rack = rackScreen();
    ASSERT_FALSE(rack.bttn_Nav[2]->isHidden());
    QString sentBox;
    pending << whenModal<Form_Search>([](Form_Search* f) { return f->isShowingFace(); },
                                      [text, &sentBox](Form_Search* face) {
                                          auto* box = face->findChild<QLineEdit*>("txt_wo");
                                          typeOnKeyboard(box, text);
                                          modal::click(face, "lbl_Go");
                                          sentBox = box->text();
                                          modal::click(face, "lbl_exit");
                                      });
    labdb::clearStatementLog();
    click(rack.bttn_Nav[2]);
    dropPendingAnswers();

    // The box pads to eight characters from the right, as it does digits;
    // what it then holds is what the database was asked for.
    const QStringList searches = callsOf("Get_RackSample");
    ASSERT_EQ(searches.size(), 1);
    EXPECT_EQ(valueIn(searches[0], "lab_number").toString(), sentBox);
    EXPECT_EQ(sentBox, ("00000000" + text).right(8));
    EXPECT_EQ(parametersIn(searches[0]), QStringList({"lab_number", "lab_code", "lab_id", "test_group",
                                                      "weight_required", "showweighed", "status", "test"}));
    // Nothing holds such a number: the bench stays on its rack.
    EXPECT_TRUE(screen.alerts.isEmpty()) << screen.alerts.join(" | ").toStdString();
    EXPECT_EQ(Curr_Rack().Rack_Desc, rackBefore);
    EXPECT_EQ(holderOf(file, rackBefore), "VISUAL/1001");
}

INSTANTIATE_TEST_SUITE_P(Texts, BadInput, ::testing::ValuesIn(Texts),
                         [](const ::testing::TestParamInfo<Typed>& info) { return std::string(info.param.name); });
