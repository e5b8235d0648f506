#pragma once

#include <QString>

#include <cstdio>
#include <cstdlib>

// A broken property is a crash, so libFuzzer keeps the input that shows it.
#define FUZZ_CHECK(condition, text)                                                                \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "property failed: %s\n  text: %s\n", #condition,                  \
                         qPrintable(text));                                                        \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)
