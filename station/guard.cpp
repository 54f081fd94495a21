#include "station/guard.h"
#include "station/commonModule.h"
#include "db/dbConnection.h"
#include "station/installSettings.h"
#include "db/recordset.h"

namespace guard {

QString describe(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const db::ConnectionError& e) {
        return QStringLiteral("The laboratory database cannot be reached.\r\n\r\n") + e.message;
    } catch (const installSettings::SettingsError& e) {
        return e.text;
    } catch (const RecordsetError& e) {
        return QStringLiteral("The laboratory database did not answer as expected.\r\n\r\n") +
               QString::fromStdString(e.what());
    } catch (const std::exception& e) {
        return QStringLiteral("The operation could not be completed.\r\n\r\n") +
               QString::fromStdString(e.what());
    } catch (...) {
        return QStringLiteral("The operation could not be completed.");
    }
}

void report(std::exception_ptr failure)
{
    commonModule::Show_Alert(describe(failure));
}

bool run(const std::function<void()>& handler)
{
    try {
        handler();
        return true;
    } catch (...) {
        report(std::current_exception());
        return false;
    }
}

}  // namespace guard
