// render_designer_icon SVG SIZE PNG: the icon drawn from its SVG source into a square PNG of
// SIZE pixels, when the program is built (the PNG sizes of the desktop's icon theme).
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::fputs("usage: render_designer_icon SVG SIZE PNG\n", stderr);
        return 2;
    }
    // Drawing an SVG into an image needs no window system, and no application object.
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    bool number = false;
    const int size = QString::fromLocal8Bit(argv[2]).toInt(&number);
    if (!svg.isValid() || !number || size <= 0) {
        std::fprintf(stderr, "render_designer_icon: cannot read %s at size %s\n", argv[1], argv[2]);
        return 1;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter, QRectF(0, 0, size, size));
    painter.end();
    if (!image.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
        std::fprintf(stderr, "render_designer_icon: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
