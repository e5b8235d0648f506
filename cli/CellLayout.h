#pragma once

#include "cli/OutputFormat.h"

#include <string>
#include <string_view>

namespace pelmora {

// Cells of a table row as CSV (comma-separated, quoted where needed) or as aligned text
// (right-aligned to a width, two blanks apart). Numbers are the window's texts; only the
// text layout may use a decimal separator other than ".".
class CellLayout
{
public:
    CellLayout(OutputFormat format, std::string decimalSeparator);

    void Text(std::string &out, std::string_view text, std::size_t width) const;
    void Number(std::string &out, double value, std::size_t width) const;
    void Integer(std::string &out, long value, std::size_t width) const;
    // Ends the row begun by the cells before it.
    void EndRow(std::string &out) const;

    bool IsCsv() const { return m_Csv; }

private:
    bool m_Csv;
    std::string m_DecimalSeparator;
};

} // namespace pelmora
