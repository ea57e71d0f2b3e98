#include "finder_icon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <vector>

namespace ohmpair {

QImage FinderIconImage(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);

    // The tile.
    QLinearGradient tile(0, 0, 0, 64);
    tile.setColorAt(0, QColor(0x2e, 0x7d, 0x86));
    tile.setColorAt(1, QColor(0x1d, 0x55, 0x5c));
    p.setPen(Qt::NoPen);
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);

    // A resistor with its leads and three colour bands.
    p.setPen(QPen(QColor(0xf2, 0xf2, 0xf2), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(6, 26), QPointF(14, 26));
    p.drawLine(QPointF(40, 26), QPointF(48, 26));
    p.setBrush(QColor(0xe8, 0xd2, 0xa6));
    p.setPen(QPen(QColor(0xf2, 0xf2, 0xf2), 2));
    p.drawRoundedRect(QRectF(14, 19, 26, 14), 5, 5);
    p.setPen(Qt::NoPen);
    const QColor bands[] = {QColor(0xc6, 0x28, 0x28), QColor(0x6a, 0x1b, 0x9a), QColor(0xef, 0x8f, 0x00)};
    for (int i = 0; i < 3; ++i)
        p.fillRect(QRectF(19 + 6 * i, 20, 3, 12), bands[i]);

    // The magnifying glass over its right end.
    p.setBrush(QColor(255, 255, 255, 60));
    p.setPen(QPen(QColor(0xff, 0xff, 0xff), 4));
    p.drawEllipse(QPointF(38, 34), 12, 12);
    p.setPen(QPen(QColor(0xff, 0xff, 0xff), 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(47, 43), QPointF(56, 52));
    return image;
}

namespace {

// Draws the icon at whatever size is asked, when it is asked: nothing is drawn or kept at
// start-up that the window manager never requests. A size drawn once is kept, since a window
// hands its icon to the window manager more than once as it is created.
class DrawnIconEngine final : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
        const int size = std::min(rect.width(), rect.height());
        painter->drawImage(QRect(rect.topLeft(), QSize(size, size)), Image(size));
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        return QPixmap::fromImage(Image(std::max(1, std::min(size.width(), size.height()))));
    }
    QIconEngine* clone() const override { return new DrawnIconEngine(*this); }
    // The sizes a window's own icon is handed to the window manager in, every one drawn when
    // the window is created: title bars and task lists use these. Larger views (launchers,
    // software centres) take the installed icon named by the desktop entry, and any other size
    // is still drawn when asked for.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        return {{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}};
    }

private:
    const QImage& Image(int size) {
        for (const QImage& drawn : drawn_)
            if (drawn.width() == size)
                return drawn;
        // Only the few sizes of the window's own icon are ever asked for more than once.
        if (drawn_.size() >= 8)
            drawn_.clear();
        drawn_.push_back(FinderIconImage(size));
        return drawn_.back();
    }

    std::vector<QImage> drawn_;
};

} // namespace

QIcon FinderIcon() { return QIcon(new DrawnIconEngine); }

} // namespace ohmpair
