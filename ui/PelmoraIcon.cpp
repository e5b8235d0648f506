#include "PelmoraIcon.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QResource>
#include <QString>

#include <array>
#include <cstring>

using namespace Qt::StringLiterals;

// The images live in this static library: register them before the first use. (The macro
// declares a function, so it cannot stand inside a namespace.)
static void InitIconResources()
{
    Q_INIT_RESOURCE(icons);
}

QIcon PelmoraIcon()
{
    InitIconResources();
    // Raw 32-bit pixels rendered from ui/icons/pelmora.svg: no image decoder, and so no
    // image-format plugin, is loaded at start.
    constexpr std::array sizes = {16, 24, 32, 48, 64, 72, 96, 128};
    QIcon icon;
    for (const int size : sizes) {
        const QResource resource(u":/icons/pelmora-%1.bgra"_s.arg(size));
        const QByteArray pixels = resource.uncompressedData();
        QImage image(size, size, QImage::Format_ARGB32);
        if (pixels.size() != image.sizeInBytes())
            continue;
        std::memcpy(image.bits(), pixels.constData(), static_cast<std::size_t>(pixels.size()));
        icon.addPixmap(QPixmap::fromImage(std::move(image)));
    }
    return icon;
}
