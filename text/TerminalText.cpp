#include "text/TerminalText.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace pelmora::TerminalText {

namespace {

// The wide and full-width forms (Chinese among them), whatever the C library's locale.
bool IsWide(char32_t c)
{
    struct Range
    {
        char32_t First, Last;
    };
    static constexpr Range kWide[] = {
        {0x1100, 0x115f},   {0x2e80, 0x303e},   {0x3041, 0x33ff}, {0x3400, 0x4dbf},
        {0x4e00, 0x9fff},   {0xa000, 0xa4cf},   {0xac00, 0xd7a3}, {0xf900, 0xfaff},
        {0xfe30, 0xfe4f},   {0xff00, 0xff60},   {0xffe0, 0xffe6}, {0x1f300, 0x1f64f},
        {0x1f900, 0x1f9ff}, {0x20000, 0x3fffd},
    };
    for (const Range &range : kWide) {
        if (c >= range.First && c <= range.Last)
            return true;
    }
    return false;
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
    for (qsizetype at = finder.toNextBoundary(); at > 0 && at < text.size();
         at = finder.toNextBoundary()) {
        if (text[at - 1] == u' ' || IsWideAt(text, at - 1) || IsWideAt(text, at))
            positions << at;
    }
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

int CharacterColumns(char32_t c)
{
    // Below U+00A0 there is neither a wide character nor a mark.
    if (c < 0xa0)
        return 1;
    if (IsWide(c))
        return 2;
    const QChar::Category category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing ||
                   category == QChar::Other_Format
               ? 0
               : 1;
}

int DisplayWidth(const QString &text)
{
    // Without a list of code points: this runs on every cell of a report.
    int width = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < size &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            width += CharacterColumns(QChar::surrogateToUcs4(c, text[i + 1].unicode()));
            ++i;
        } else {
            width += CharacterColumns(QChar::isSurrogate(c) ? char32_t{0xfffd} : c);
        }
    }
    return width;
}

std::size_t DisplayWidth(std::string_view utf8)
{
    std::size_t width = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // A plain ASCII character, or a byte that begins no sequence: one column.
        if (lead < 0x80 || (lead & 0xC0) == 0x80 || lead >= 0xF8) {
            ++width;
            ++i;
            continue;
        }
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        char32_t c = lead & (0x7F >> length);
        std::size_t k = 1;
        for (; k < length && i + k < utf8.size(); ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80)
                break;
            c = (c << 6) | (next & 0x3F);
        }
        // A cut sequence shows as one replacement character.
        width += k == length ? static_cast<std::size_t>(CharacterColumns(c)) : 1;
        i += k;
    }
    return width;
}

QString CutToColumns(const QString &text, int columns)
{
    QString cut;
    int used = 0;
    for (const char32_t c : text.toUcs4()) {
        used += CharacterColumns(c);
        if (used > columns)
            break;
        cut += QString::fromUcs4(&c, 1);
    }
    return cut;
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
        if (!line.isEmpty() && joinedWidth > width) {
            lines << TrimmedRight(line);
            qsizetype blanks = 0;
            while (blanks < piece.size() && piece[blanks] == u' ')
                ++blanks;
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
    if (labelWidth > indent - 2) {
        out += u'\n';
        first = false;
    }
    for (const QString &line : Wrap(text, std::max(width - indent, 1))) {
        out += first ? QString(indent - labelWidth, u' ') : margin;
        out += line + u'\n';
        first = false;
    }
    if (first)
        out += u'\n';
    return out;
}

} // namespace pelmora::TerminalText
