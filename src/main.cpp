/*
 * Parses the arguments after the program name and runs the game; an ArgsError gives exit status 2.
 */
#include "driver/Args.h"
#include "driver/Driver.h"

#include <cstdio>

int main(int argc, char** argv) {
    try {
        kv::Args args = kv::parseArgs(std::vector<std::string>(argv + 1, argv + argc));
        return kv::runGame(args);
    } catch (const kv::ArgsError& error) {
        std::fprintf(stderr, "kelvora: %s\n", error.what());
        return 2;
    }
}
