#include "station/isoModule.h"
#include "station/commonModule.h"
#include "db/dbModule.h"
#include "station/installSettings.h"
#include <QProcess>

namespace isoModule {
namespace {
ProgramStarter& starter()
{
    static ProgramStarter installed;
    return installed;
}
}  // namespace

void setProgramStarter(ProgramStarter s) { starter() = std::move(s); }

QString Document_Statement(const QString& testGroup)
{
    const QString group = commonModule::Double_Quotes(testGroup.trimmed());
    return QStringLiteral("select * from sop.dbo.documents (nolock) where charindex('") + group +
           QStringLiteral(";', Test_Group) > 0");
}

QString Document_Address(const QString& webRoot, const QString& docId, const QString& docType)
{
    // One separator between the root and the document tree, whether or not
    // the installation wrote the root with a trailing "/".
    QString root = webRoot;
    while (root.endsWith(QLatin1Char('/')))
        root.chop(1);
    return root + QStringLiteral("/ISO9001-2000/LWI/") + docId.trimmed() + QLatin1Char('.') + docType.trimmed();
}

void Open_ISO_Document(const QString& testGroup)
{
    Recordset rs = dbModule::Get_Recordset(Document_Statement(testGroup), true);
    if (!rs.eof()) {
        const QVariant type = rs.field(QStringLiteral("DOC_TYPE"));
        if (!type.isNull()) {
            const QString address = Document_Address(
                installSettings::value(installSettings::Document_Web_Root),
                rs.field(QStringLiteral("DOC_ID")).toString(), type.toString());
            const QString browser = installSettings::value(installSettings::Browser_Program);
            // The browser gets the address as one argument: no shell, no
            // command line to split, so nothing in the address can change
            // what is started.
            const bool started = starter() ? starter()(browser, {address})
                                           : QProcess::startDetached(browser, {address});
            // A browser that is missing or cannot run would otherwise leave
            // the technician clicking an icon that does nothing.
            if (!started)
                commonModule::Show_Alert(
                    QStringLiteral("The work instruction could not be opened: the web browser \"%1\" could not be started.")
                        .arg(browser));
        }
    }
    rs.close();
}

}  // namespace isoModule
