#pragma once

#include <cstdio>
#include <string>

// A double to six decimals, as the tables of expected values give it.
inline std::string Fixed6(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", value);
    return text;
}
