/*
 * Turns a failure let through by run into one alert in the technician's words, and counts the
 * unreachable-database failures among them.
 */
#include "station/guard.h"
#include "station/commonModule.h"
#include "db/dbConnection.h"
#include "station/installSettings.h"
#include "db/recordset.h"

namespace guard {

QString describe(std::exception_ptr failure)
{
    try {
        // The failure is rethrown so that the catch clauses pick its text by type, and the first
        // match wins. ExplainedFailure and SettingsError derive from std::runtime_error, so they
        // must stand before std::exception, which would otherwise take them.
        std::rethrow_exception(failure);
    } catch (const db::ConnectionError& e) {
        return QStringLiteral("The laboratory database cannot be reached.\r\n\r\n") + e.message;
    } catch (const installSettings::SettingsError& e) {
        return e.text;
    } catch (const ExplainedFailure& e) {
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

namespace {
int unreachableCount = 0;
}

void report(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const db::ConnectionError&) {
        // Only this type is counted; any other failure is ignored here and described below.
        ++unreachableCount;
    } catch (...) {
    }
    commonModule::Show_Alert(describe(failure));
}

int unreachableReports() { return unreachableCount; }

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
