#pragma once

#include <exception>
#include <string>

namespace kv {

class ParseDB;

// Logs an uncaught error to the cloud error log with the game's `version`. An error of our own
// (kv::Error) is logged with its stack trace, but not again while the same stack trace repeats
// (`lastLoggedStacktrace` remembers the last one logged); an error event every time; anything
// else by its text.
void logUncaughtError(ParseDB& db, int version, std::exception_ptr error, std::string& lastLoggedStacktrace);

} // namespace kv
