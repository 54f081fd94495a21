// The work instruction: the document query, the address and how the browser
// is started.
#include "support/settingsFile.h"
#include "db/dbModule.h"
#include "station/isoModule.h"
#include "station/installSettings.h"
#include "station/userInterface.h"
#include "support/scriptedConnection.h"
#include "support/testSeams.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One program start, as recorded by the starter that SetUp installs in place of launching a
// process.
struct Started {
    QString program;
    QStringList arguments;
};

class IsoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings("http://docs.lab.local");
        // Every start is recorded and reported as successful, so tests see the exact program and
        // argument list without running a browser.
        seams.programStarter([this](const QString& program, const QStringList& arguments) {
            started.push_back({program, arguments});
            return true;
        });
    }
    void settings(const QString& root)
    {
        // Writes a settings file holding the given document root and a fixed browser path.
        ASSERT_TRUE(testsupport::useSettings(dir, ("Document_Web_Root=" + root + "\nBrowser_Program=/opt/browser/bin/browser\n").toUtf8()));
    }
    void documents(QList<Recordset::Row> rows)
    {
        // Scripts the database answer: one successful step whose rows carry the columns DOC_ID,
        // DOC_TYPE and TEST_GROUP.
        script.steps.assign({{true, {}, Recordset({"DOC_ID", "DOC_TYPE", "TEST_GROUP"}, rows)}});
    }

    TestSeams seams;
    QTemporaryDir& dir = seams.dir;
    ConnectionScript& script = seams.scriptDatabase();
    RecordingUserInterface& screen = seams.recordScreen();
    std::vector<Started> started;
};

TEST_F(IsoTest, StatementTrimsTheGroupAndDoublesItsQuotes)
{
    documents({});
    // " SPAT " is trimmed, then ';' is appended, so charindex matches the group as one entry of
    // the semicolon-separated Test_Group list. "O'X" shows a single quote being doubled inside the
    // literal.
    isoModule::Open_ISO_Document(" SPAT ");
    isoModule::Open_ISO_Document("O'X");
    ASSERT_EQ(script.executed.size(), 2);
    EXPECT_EQ(script.executed[0], "select * from sop.dbo.documents (nolock) where charindex('SPAT;', Test_Group) > 0");
    EXPECT_EQ(script.executed[1], "select * from sop.dbo.documents (nolock) where charindex('O''X;', Test_Group) > 0");
    // With no rows, neither call starts a program.
    EXPECT_TRUE(started.empty());
}

TEST_F(IsoTest, FirstDocumentOpensInTheBrowserWithTheAddressAsItsOnlyArgument)
{
    // An address that a shell would split or run things from stays one argument.
    documents({{" WI-12 ", " pdf ", "SPAT;"}, {"WI-13", "doc", "SPAT;"}});
    // Only the first row is used. Its id and type are trimmed, so " WI-12 " and " pdf " give
    // WI-12.pdf under the fixed ISO9001-2000/LWI path.
    isoModule::Open_ISO_Document("SPAT");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].program, "/opt/browser/bin/browser");
    EXPECT_EQ(started[0].arguments, QStringList{"http://docs.lab.local/ISO9001-2000/LWI/WI-12.pdf"});

    started.clear();
    // Quotes, ampersands and semicolons in the id pass through unchanged, because the address is
    // handed over as an argument list and not as a command line.
    documents({{"a b\" & calc;", "pdf", "SPAT;"}});
    isoModule::Open_ISO_Document("SPAT");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].arguments, QStringList{"http://docs.lab.local/ISO9001-2000/LWI/a b\" & calc;.pdf"});
}

TEST_F(IsoTest, AddressHasExactlyOneSeparatorBeforeTheDocumentTree)
{
    // Roots with and without a trailing slash must give the same address, with no doubled slash.
    for (const QString& root : {QString("http://docs.lab.local"), QString("http://docs.lab.local/")}) {
        const QString address = isoModule::Document_Address(root, "WI-1", "pdf");
        EXPECT_EQ(address, "http://docs.lab.local/ISO9001-2000/LWI/WI-1.pdf") << root.toStdString();
        EXPECT_EQ(address.count("//ISO9001"), 0);
    }
}

TEST_F(IsoTest, NoDocumentOrOneWithoutTypeShowsNothing)
{
    documents({});
    isoModule::Open_ISO_Document("SPAT");
    // A row whose DOC_TYPE is null opens nothing and raises no alert, just like an empty result.
    documents({{"WI-12", QVariant(), "SPAT;"}});
    isoModule::Open_ISO_Document("SPAT");
    EXPECT_TRUE(started.empty());
    EXPECT_TRUE(screen.alerts.isEmpty());
}

TEST_F(IsoTest, FailedQueryIsAnErrorForTheCaller)
{
    // A failing step with native error 208 makes Open_ISO_Document throw a RecordsetError to its
    // caller, before any program is started.
    script.steps.assign({{false, {{208, "42S02", "Invalid object name"}}, {}}});
    EXPECT_THROW(isoModule::Open_ISO_Document("SPAT"), RecordsetError);
    EXPECT_TRUE(started.empty());
}

TEST_F(IsoTest, BrowserThatCannotBeStartedIsToldOnceNamingIt)
{
    // The real starter, with a browser that is not installed.
    seams.programStarter({});
    documents({{"WI-12", "pdf", "SPAT;"}});
    isoModule::Open_ISO_Document("SPAT");
    // Exactly one alert is shown, and it quotes the configured browser path.
    EXPECT_EQ(screen.alerts, QStringList{"The work instruction could not be opened: the web browser "
                                         "\"/opt/browser/bin/browser\" could not be started."});
}

}  // namespace
