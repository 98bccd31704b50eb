/*
 * Writes an uncaught exception to the log and sends at most one cloud record, with details that
 * depend on its type.
 */
#include "cloud/UncaughtErrors.h"

#include "cloud/ParseDB.h"
#include "platform/app/ErrorGuard.h"
#include "platform/core/Error.h"
#include "platform/core/Log.h"

namespace kv {

void logUncaughtError(ParseDB& db, int version, std::exception_ptr error, std::string& lastLoggedStacktrace) {
    log::line("uncaught error: " + describeException(error));
    try {
        // Rethrowing gives access to the exception by type.
        std::rethrow_exception(error);
    } catch (const Error& e) {
        // Just the latest trace is remembered: traces A, A, B, A send three records.
        if (e.stackTrace() == lastLoggedStacktrace) return;
        lastLoggedStacktrace = e.stackTrace();
        db.saveErrorData(version, e.what(), e.errorID(), e.name(), e.stackTrace());
    } catch (const ErrorEvent& e) {
        db.saveErrorData(version, e.what(), e.errorID(), e.type());
    } catch (...) {
        db.saveErrorData(version, describeException(error));
    }
}

} // namespace kv
