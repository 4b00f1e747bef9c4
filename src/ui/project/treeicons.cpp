/*
 * Draws the project window's tree icons in code instead of loading image files. Each image is
 * painted on a transparent 16 x 16 pixmap by a lambda handed to Drawn. The task strip functions
 * build the five task icons in TaskIcon order, for a light or a dark tree, and the profile
 * functions give the two profile tree icons. Outlines take their colour from the background
 * choice, while the fill colours stay the same in both strips.
 */
#include "ui/project/treeicons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

#include "ui/project/editrules.h"

namespace snap {
namespace {

constexpr int kSize = 16;

QIcon Drawn(const std::function<void(QPainter&)>& draw) {
    // Filled with transparent first, so only what the lambda paints shows over the tree's own
    // background.
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    // The painter is ended before the pixmap is turned into an icon, so every stroke is in the
    // pixmap by then.
    painter.end();
    return QIcon(pixmap);
}

// Outlines are dark on a light tree and light on a dark one.
QColor Outline(bool dark) {
    return dark ? QColor(235, 235, 235) : QColor(40, 40, 40);
}

QIcon CheckMark(bool dark) {
    return Drawn([dark](QPainter& p) {
        QPainterPath tick;
        // Coordinates ending in .5 sit on pixel centres, so strokes one pixel wide stay sharp with
        // antialiasing on.
        tick.moveTo(2.5, 8.5);
        tick.lineTo(6.5, 12.5);
        tick.lineTo(13.5, 3.5);
        // The same path is stroked twice: first with a 4.2 pen in the outline colour, then with a
        // 2.4 green pen on top. This leaves a 0.9 rim of outline on each side of the tick.
        p.setPen(QPen(Outline(dark), 4.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(tick);
        p.setPen(QPen(QColor(20, 170, 40), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(tick);
    });
}

QIcon Cross(bool dark) {
    return Drawn([dark](QPainter& p) {
        QPainterPath cross;
        cross.moveTo(3.5, 3.5);
        cross.lineTo(12.5, 12.5);
        cross.moveTo(12.5, 3.5);
        cross.lineTo(3.5, 12.5);
        // Uses the same two-pass stroke as the check mark. There is no join style here because the
        // two strokes are separate subpaths that only cross.
        p.setPen(QPen(Outline(dark), 4.2, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(cross);
        p.setPen(QPen(QColor(215, 30, 30), 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(cross);
    });
}

QIcon TrafficLight(bool dark) {
    return Drawn([dark](QPainter& p) {
        p.setPen(QPen(Outline(dark), 1));
        p.setBrush(QColor(60, 60, 60));
        p.drawRoundedRect(QRectF(4.5, 0.5, 7, 15), 2, 2);
        const QColor lamps[] = {QColor(230, 40, 40), QColor(245, 200, 30), QColor(40, 200, 60)};
        // The three lamps are spaced 4.5 apart: red at y 3.5, yellow at 8 and green at 12.5, each
        // with radius 1.9, all inside the 15-high body.
        for (int i = 0; i < 3; ++i) {
            p.setPen(Qt::NoPen);
            p.setBrush(lamps[i]);
            p.drawEllipse(QPointF(8, 3.5 + i * 4.5), 1.9, 1.9);
        }
    });
}

QIcon Disc(bool dark) {
    return Drawn([dark](QPainter& p) {
        p.setPen(QPen(Outline(dark), 1));
        p.setBrush(QColor(30, 180, 60));
        p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    });
}

QIcon Folder(bool dark) {
    return Drawn([dark](QPainter& p) {
        // The folder sets its own outline colour instead of calling Outline. It is light on a dark
        // tree and brown on a light one.
        p.setPen(QPen(dark ? QColor(235, 235, 235) : QColor(120, 90, 20), 1));
        p.setBrush(QColor(240, 200, 80));
        QPainterPath tab;
        tab.moveTo(1.5, 4.5);
        tab.lineTo(1.5, 2.5);
        tab.lineTo(6.5, 2.5);
        tab.lineTo(7.5, 4.5);
        p.drawPath(tab);
        // The body is drawn after the tab so its top edge covers the tab's open bottom. The
        // lighter band drawn next, without a pen, is the highlight.
        p.drawRect(QRectF(1.5, 4.5, 13, 9));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(250, 225, 130));
        p.drawRect(QRectF(2.5, 6.5, 11, 2));
    });
}

}  // namespace

QVector<QIcon> TaskIconStrip(bool darkBackground) {
    // The order must match TaskIcon, because the enum values are used as indexes into this vector
    // (kIconEnabled 0 through kIconFolder 4).
    return {CheckMark(darkBackground), Cross(darkBackground), TrafficLight(darkBackground),
            Disc(darkBackground), Folder(darkBackground)};
}

QVector<QIcon> TaskIconStripFor(const QColor& background) {
    // The background's red, green and blue channels go to PrefersDarkStrip, whose answer picks the
    // strip.
    return TaskIconStrip(PrefersDarkStrip(background.red(), background.green(), background.blue()));
}

QIcon ProfileFolderIcon() {
    // Always the light-background folder, whatever the profile tree's colours.
    return Folder(false);
}

QIcon ProfilePictureIcon() {
    return Drawn([](QPainter& p) {
        p.setPen(QPen(QColor(60, 60, 60), 1));
        p.setBrush(QColor(170, 215, 250));
        p.drawRect(QRectF(1.5, 2.5, 13, 11));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(250, 210, 40));
        p.drawEllipse(QPointF(11, 5.5), 1.6, 1.6);
        p.setBrush(QColor(50, 150, 60));
        QPainterPath hill;
        hill.moveTo(2, 13);
        hill.lineTo(6, 7);
        hill.lineTo(9, 11);
        hill.lineTo(11, 9);
        hill.lineTo(14, 13);
        hill.closeSubpath();
        p.drawPath(hill);
    });
}

}  // namespace snap
