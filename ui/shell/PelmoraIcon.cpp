#include "ui/shell/PelmoraIcon.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QResource>
#include <QString>

#include <array>
#include <cstdint>

using namespace Qt::StringLiterals;

// The images live in this static library: register them before the first use. (The macro
// declares a function, so it cannot stand inside a namespace.)
static void InitIconResources()
{
    Q_INIT_RESOURCE(icons);
}

namespace pelmora {

QIcon PelmoraIcon()
{
    InitIconResources();
    // Raw ARGB32 pixels rendered from ui/icons/pelmora.svg, stored uncompressed: each image uses
    // the resource data in place, with no decoder, copy or conversion.
    constexpr std::array sizes = {16, 24, 32, 48, 64, 72, 96, 128};
    QIcon icon;
    for (const int size : sizes) {
        const QResource resource(u":/icons/pelmora-%1.bgra"_s.arg(size));
        const uchar *pixels = resource.data();
        if (resource.compressionAlgorithm() != QResource::NoCompression || !pixels ||
            resource.size() != qint64{size} * size * 4 ||
            reinterpret_cast<std::uintptr_t>(pixels) % alignof(std::uint32_t) != 0)
            continue;
        const QImage image(pixels, size, size, QImage::Format_ARGB32);
        icon.addPixmap(QPixmap::fromImage(image, Qt::NoFormatConversion));
    }
    return icon;
}

} // namespace pelmora
