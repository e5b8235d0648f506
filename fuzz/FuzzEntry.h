#pragma once

#include <cstddef>
#include <cstdint>

// The entry libFuzzer calls with each input, and ReplayMain.cpp with each committed one.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);
