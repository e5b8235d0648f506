#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>
#include <string_view>

namespace pelmora {

// Text laid out for a terminal, where East Asian wide characters (CJK ideographs, kana,
// hangul, full-width forms and punctuation) take two columns, combining marks none and every
// other character one.
namespace TerminalText {

// The columns of one character: two for a wide one, none for a combining mark or a format
// character, else one.
int CharacterColumns(char32_t c);
int DisplayWidth(const QString &text);
// The same of UTF-8 text; a byte that is no part of a whole character takes one column.
std::size_t DisplayWidth(std::string_view utf8);
// The longest start of text that takes at most columns columns.
QString CutToColumns(const QString &text, int columns);

// The text broken into lines of at most width columns. Lines break at blanks, and between
// two characters where one is wide, where Unicode's line breaking allows it (never before
// a closing mark such as "，" or "）"); a word wider than the line stands alone on its line.
QStringList Wrap(const QString &text, int width);

// label, then text wrapped into the columns from indent to width; a label wider than
// indent - 2 puts the text on the next line. Each line ends with '\n'.
QString Hanging(const QString &label, const QString &text, int indent, int width);

} // namespace TerminalText

} // namespace pelmora
