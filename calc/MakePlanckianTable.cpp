// Writes the Planckian table of "calc/PlanckianLocus.h" as C++ initialisers, one entry a line
// ({u, v, du, dv}, each double in the shortest digits that read back as the same double), to
// the file named by its one argument. Run when the program is built.
#include "calc/PlanckianLocus.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <string>

namespace {

constexpr pelmora::ColourMatchingRow kCie1931TwoDegree[] = {
#include "calc/data/Cie1931TwoDegree.inc"
};

void Append(std::string &out, double value)
{
    std::array<char, 32> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    out.append(buffer.data(), end);
}

} // namespace

int main(int argc, char **argv)
{
    using namespace pelmora::planckian;
    if (argc != 2) {
        std::fputs("usage: make_planckian_table OUTPUT\n", stderr);
        return 2;
    }
    std::string out =
        "// Written by make_planckian_table (calc/MakePlanckianTable.cpp); do not edit.\n";
    const double first = FirstLnT();
    for (std::size_t k = 0; k < kEntries; ++k) {
        const LocusPoint p =
            PlanckianPoint(kCie1931TwoDegree, std::exp(first + static_cast<double>(k) * kStep));
        out += '{';
        for (const double value : {p.U, p.V, p.DU, p.DV}) {
            Append(out, value);
            out += ", ";
        }
        out.resize(out.size() - 2);
        out += "},\n";
    }
    std::FILE *file = std::fopen(argv[1], "wb");
    if (!file) {
        std::perror(argv[1]);
        return 1;
    }
    const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    if (std::fclose(file) != 0 || !written) {
        std::perror(argv[1]);
        std::remove(argv[1]);
        return 1;
    }
    return 0;
}
