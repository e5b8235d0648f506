#pragma once

namespace pelmora {

// How results are written: aligned text for people, or CSV and JSON for programs.
enum class OutputFormat { Text, Csv, Json };

} // namespace pelmora
