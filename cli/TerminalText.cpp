/*
 * Measures text in terminal columns, counting code points in the listed wide ranges as two, and
 * wraps it to a width at chosen break points. Wrap builds each line from pieces between break
 * positions and drops trailing blanks, so they never cause a wrap. Hanging uses Wrap to set a
 * label before a paragraph indented beneath it.
 */
#include "cli/TerminalText.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace pelmora::TerminalText {

namespace {

bool IsWide(char32_t c)
{
    // Code points in these ranges take two columns; all others take one.
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

bool IsWideAt(const QString &text, qsizetype index)
{
    return index >= 0 && index < text.size() && IsWide(text[index].unicode());
}

// Where a line may end: Unicode's break opportunities, kept after a blank or beside a wide
// character, so that option names such as --white or RED1-RED2 stay whole.
QList<qsizetype> BreakPositions(const QString &text)
{
    QList<qsizetype> positions;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
    // Boundaries at 0 or at the end are skipped; the end is added after the loop. In "RED1-RED2",
    // Unicode's break after the hyphen follows no blank, so it is dropped.
    for (qsizetype at = finder.toNextBoundary(); at > 0 && at < text.size();
         at = finder.toNextBoundary()) {
        if (text[at - 1] == u' ' || IsWideAt(text, at - 1) || IsWideAt(text, at))
            positions << at;
    }
    // The end is always the last position; an empty text gives one empty piece.
    positions << text.size();
    return positions;
}

QString TrimmedRight(QString text)
{
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

} // namespace

int DisplayWidth(const QString &text)
{
    // Without a list of code points: this runs on every cell of a report.
    int width = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text[i].unicode();
        // Everything below U+1100 takes one column, control characters and combining marks
        // included.
        if (c < 0x1100) {
            ++width;
        } else if (QChar::isHighSurrogate(c) && i + 1 < size &&
                   QChar::isLowSurrogate(text[i + 1].unicode())) {
            width += IsWide(QChar::surrogateToUcs4(c, text[i + 1].unicode())) ? 2 : 1;
            ++i;
        } else {
            width += IsWide(c) ? 2 : 1;
        }
    }
    return width;
}

QStringList Wrap(const QString &text, int width)
{
    QStringList lines;
    QString line;
    // The line's columns, and those it takes without its trailing blanks.
    int lineWidth = 0;
    int lineTrimmedWidth = 0;
    qsizetype start = 0;
    for (const qsizetype end : BreakPositions(text)) {
        QString piece = text.mid(start, end - start);
        start = end;
        const int pieceWidth = DisplayWidth(piece);
        const int pieceTrimmedWidth = DisplayWidth(TrimmedRight(piece));
        // The columns of line + piece without its trailing blanks.
        const int joinedWidth =
            pieceTrimmedWidth > 0 ? lineWidth + pieceTrimmedWidth : lineTrimmedWidth;
        // Width 10, line "hello " (trimmed 5), piece "world " (trimmed 5): 11 > 10, so "hello" is
        // emitted and "world " starts the next line. A piece wider than the width on an empty line
        // is kept whole.
        if (!line.isEmpty() && joinedWidth > width) {
            lines << TrimmedRight(line);
            qsizetype blanks = 0;
            while (blanks < piece.size() && piece[blanks] == u' ')
                ++blanks;
            // The new line starts without the piece's leading blanks, and its widths are reduced
            // by their count.
            piece.remove(0, blanks);
            line = piece;
            lineWidth = pieceWidth - static_cast<int>(blanks);
            lineTrimmedWidth = line.isEmpty() ? 0 : pieceTrimmedWidth - static_cast<int>(blanks);
        } else {
            line += piece;
            lineTrimmedWidth = joinedWidth;
            lineWidth += pieceWidth;
        }
    }
    if (!line.isEmpty())
        lines << TrimmedRight(line);
    return lines;
}

QString Hanging(const QString &label, const QString &text, int indent, int width)
{
    QString out = label;
    const int labelWidth = DisplayWidth(label);
    const QString margin(indent, u' ');
    bool first = true;
    // A label wider than indent minus a two-column gap goes on a line of its own. With indent 10,
    // "--white" (7 columns) stays and is padded with 3 blanks.
    if (labelWidth > indent - 2) {
        out += u'\n';
        first = false;
    }
    // The wrap width is never below 1, even when indent reaches width.
    for (const QString &line : Wrap(text, std::max(width - indent, 1))) {
        out += first ? QString(indent - labelWidth, u' ') : margin;
        out += line + u'\n';
        first = false;
    }
    // Empty text still ends the label's line with a newline.
    if (first)
        out += u'\n';
    return out;
}

} // namespace pelmora::TerminalText
