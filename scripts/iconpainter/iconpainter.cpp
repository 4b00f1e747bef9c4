// Draws the program's icons into the folder given as the only argument: tool bar pictures
// (24 x 24, and 48 x 48 as NAME@2x.png), tab pictures (16 x 16 and 32 x 32), the program's
// icon and the About box's name banner. Every picture is drawn here from shapes, so the art
// is our own; run scripts/make-icons after changing a drawing and commit the PNG files.

#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

using Drawing = std::function<void(QPainter&)>;

// Shared palette: ink for outlines, paper for sheets, and the fills reused across several
// pictures.
const QColor kInk(40, 48, 60);
const QColor kPaper(252, 252, 248);
const QColor kGreen(46, 160, 67);
const QColor kRed(210, 48, 48);
const QColor kBlue(40, 110, 200);
const QColor kYellow(240, 190, 50);
const QColor kSky(120, 180, 230);

// Round caps and joins keep line ends soft at 16 and 24 pixels; the default width of 1.4 is in
// grid units, so it doubles in the @2x pictures.
QPen Pen(const QColor& colour, double width = 1.4) {
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A sheet of paper with a folded corner inside the rectangle.
void Page(QPainter& p, const QRectF& r) {
    QPainterPath path;
    // The folded corner is 30% of the width; for the 14-unit page of "newproject" that is 4.2
    // units cut off the top right.
    const double fold = r.width() * 0.3;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(Pen(kInk, 1.2));
    p.setBrush(kPaper);
    p.drawPath(path);
    // These two lines draw the fold's inner edges, meeting at (right - fold, top + fold).
    p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
    p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
}

void Globe(QPainter& p, const QPointF& c, double radius) {
    // The gradient's centre sits a third of the radius up and left of the middle and reaches 1.4
    // radii, so the light spot is on the upper left and the rim is nearly the full blue.
    QRadialGradient fill(c - QPointF(radius / 3, radius / 3), radius * 1.4);
    fill.setColorAt(0, QColor(170, 215, 250));
    fill.setColorAt(1, kBlue);
    p.setPen(Pen(kInk.darker(110), 1.2));
    p.setBrush(fill);
    p.drawEllipse(c, radius, radius);
    p.setPen(Pen(QColor(255, 255, 255, 190), 1.0));
    p.setBrush(Qt::NoBrush);
    // A narrow ellipse (45% as wide as tall) is the meridian; the two lines that follow are the
    // equator and the axis.
    p.drawEllipse(c, radius * 0.45, radius);
    p.drawLine(QPointF(c.x() - radius, c.y()), QPointF(c.x() + radius, c.y()));
    p.drawLine(QPointF(c.x(), c.y() - radius), QPointF(c.x(), c.y() + radius));
}

// A round badge with a plus or a minus in the lower right corner.
void Badge(QPainter& p, const QColor& colour, bool plus) {
    // The badge is fixed at (18, 18) on the 24 grid with radius 5.5, so it reaches 23.5 and stays
    // inside the picture; the white outline separates it from whatever it covers.
    const QPointF c(18, 18);
    p.setPen(Pen(Qt::white, 1.4));
    p.setBrush(colour);
    p.drawEllipse(c, 5.5, 5.5);
    p.setPen(Pen(Qt::white, 2.0));
    // The bar runs 2.8 units either side of the centre; the vertical bar added for a plus has the
    // same length.
    p.drawLine(QPointF(15.2, 18), QPointF(20.8, 18));
    if (plus) p.drawLine(QPointF(18, 15.2), QPointF(18, 20.8));
}

void Magnifier(QPainter& p, const QPointF& c, double radius) {
    p.setPen(Pen(kInk, 3.0));
    // The handle starts 0.75 radius down and right on each axis, about 1.06 radii along the
    // diagonal, just outside the lens; it is drawn first so the lens covers its inner end.
    const QPointF handle = c + QPointF(radius * 0.75, radius * 0.75);
    p.drawLine(handle, handle + QPointF(radius * 0.9, radius * 0.9));
    p.setPen(Pen(kInk, 1.8));
    p.setBrush(QColor(200, 230, 250));
    p.drawEllipse(c, radius, radius);
    p.setPen(Pen(Qt::white, 1.2));
    // Qt arc angles are in sixteenths of a degree: the highlight starts at 100 degrees and sweeps
    // 70 degrees counter-clockwise, across the lens's upper left.
    p.drawArc(QRectF(c.x() - radius * 0.6, c.y() - radius * 0.6, radius * 1.2, radius * 1.2),
              100 * 16, 70 * 16);
}

void Arrow(QPainter& p, const QPointF& from, const QPointF& to, const QColor& colour) {
    p.setPen(Pen(colour, 2.2));
    p.drawLine(from, to);
    // Each barb points back along the shaft (angle + pi), turned 0.6 radians to either side and
    // 4.5 units long; for the shaft from (10, 17) to (21, 17) the angle is 0 and the barbs go
    // up-left and down-left from the tip.
    const double angle = std::atan2(to.y() - from.y(), to.x() - from.x());
    for (const double side : {-1.0, 1.0}) {
        const double a = angle + M_PI + side * 0.6;
        p.drawLine(to, to + QPointF(std::cos(a) * 4.5, std::sin(a) * 4.5));
    }
}

void Gear(QPainter& p, const QPointF& c, double radius, const QColor& colour) {
    QPainterPath teeth;
    for (int i = 0; i < 8; ++i) {
        p.save();
        p.translate(c);
        // Eight teeth, one every 45 degrees, each drawn about the gear's centre after translating
        // and rotating the painter.
        p.rotate(i * 45.0);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        // Each tooth spans from 1.05 to 0.55 radii out, so its inner part is hidden by the body of
        // 0.78 radii drawn next; for radius 9 the teeth reach 9.45 units and the body 7.02.
        p.drawRoundedRect(QRectF(-radius * 0.22, -radius * 1.05, radius * 0.44, radius * 0.5), 1,
                          1);
        p.restore();
    }
    p.setPen(Pen(colour.darker(130), 1.0));
    p.setBrush(colour);
    // The white hub of 0.3 radii is drawn last, over the body.
    p.drawEllipse(c, radius * 0.78, radius * 0.78);
    p.setBrush(Qt::white);
    p.drawEllipse(c, radius * 0.3, radius * 0.3);
}

// A framed landscape: sky, a hill and a sun.
void Landscape(QPainter& p, const QRectF& r) {
    p.setPen(Pen(kInk, 1.2));
    QLinearGradient sky(r.topLeft(), r.bottomLeft());
    sky.setColorAt(0, QColor(150, 200, 245));
    sky.setColorAt(1, QColor(220, 240, 255));
    p.setBrush(sky);
    p.drawRect(r);
    p.setPen(Qt::NoPen);
    p.setBrush(kYellow);
    // The sun sits 72% across and 30% down, with a radius of 11% of the width, above the hill's
    // highest point at 42% down.
    p.drawEllipse(QPointF(r.right() - r.width() * 0.28, r.top() + r.height() * 0.3),
                  r.width() * 0.11, r.width() * 0.11);
    QPainterPath hill;
    // The hill's ends are 0.6 units inside the bottom corners so its fill stays inside the frame's
    // outline.
    hill.moveTo(r.left() + 0.6, r.bottom() - 0.6);
    hill.lineTo(r.left() + r.width() * 0.38, r.top() + r.height() * 0.42);
    hill.lineTo(r.left() + r.width() * 0.62, r.top() + r.height() * 0.7);
    hill.lineTo(r.left() + r.width() * 0.78, r.top() + r.height() * 0.55);
    hill.lineTo(r.right() - 0.6, r.bottom() - 0.6);
    hill.closeSubpath();
    p.setBrush(kGreen);
    p.drawPath(hill);
}

// The tool bar's pictures, on a 24 x 24 grid.
const std::pair<const char*, Drawing> kToolIcons[] = {
    {"newtask",
     [](QPainter& p) {
         Globe(p, {10, 10}, 8);
         Badge(p, kGreen, true);
     }},
    {"removetask",
     [](QPainter& p) {
         Globe(p, {10, 10}, 8);
         Badge(p, kRed, false);
     }},
    {"start",
     [](QPainter& p) {
         QPainterPath play;
         play.moveTo(6, 3.5);
         play.lineTo(20.5, 12);
         play.lineTo(6, 20.5);
         play.closeSubpath();
         p.setPen(Pen(kGreen.darker(140), 1.4));
         p.setBrush(kGreen);
         p.drawPath(play);
     }},
    {"pause",
     [](QPainter& p) {
         p.setPen(Pen(kBlue.darker(140), 1.2));
         p.setBrush(kBlue);
         p.drawRoundedRect(QRectF(5, 4, 5, 16), 1.2, 1.2);
         p.drawRoundedRect(QRectF(14, 4, 5, 16), 1.2, 1.2);
     }},
    {"abort",
     [](QPainter& p) {
         p.setPen(Pen(kRed.darker(140), 1.4));
         p.setBrush(kRed);
         p.drawRoundedRect(QRectF(4.5, 4.5, 15, 15), 2, 2);
     }},
    {"newproject",
     [](QPainter& p) {
         Page(p, QRectF(4, 2.5, 14, 19));
         Badge(p, kGreen, true);
     }},
    {"openproject",
     [](QPainter& p) {
         p.setPen(Pen(QColor(150, 110, 20), 1.2));
         p.setBrush(QColor(225, 170, 40));
         // The folder's back is drawn first; the slanted yellow front drawn over it gives the
         // opened look.
         p.drawRoundedRect(QRectF(2.5, 5, 17, 14), 1.5, 1.5);
         QPainterPath flap;
         flap.moveTo(5.5, 10);
         flap.lineTo(22, 10);
         flap.lineTo(19, 19);
         flap.lineTo(2.5, 19);
         flap.closeSubpath();
         p.setBrush(kYellow);
         p.drawPath(flap);
     }},
    {"saveproject",
     [](QPainter& p) {
         p.setPen(Pen(kBlue.darker(150), 1.2));
         p.setBrush(kBlue);
         // A blue square with a paper-coloured band at the top and a pale panel at the bottom.
         p.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 2, 2);
         p.setBrush(kPaper);
         p.drawRect(QRectF(7, 3.5, 10, 6.5));
         p.setBrush(QColor(210, 220, 235));
         p.drawRect(QRectF(6.5, 13, 11, 7.5));
     }},
    {"search",
     [](QPainter& p) {
         Magnifier(p, {9.5, 9.5}, 6);
     }},
    {"options",
     [](QPainter& p) {
         Gear(p, {12, 12}, 9, QColor(110, 120, 135));
     }},
    {"delete",
     [](QPainter& p) {
         p.setPen(Pen(kInk, 1.2));
         p.setBrush(QColor(190, 196, 205));
         QPainterPath can;
         // The can narrows from 12 units at the top to 9.6 at the bottom; the lid, its handle
         // (three lines) and three grooves follow.
         can.moveTo(6, 7);
         can.lineTo(18, 7);
         can.lineTo(16.8, 21);
         can.lineTo(7.2, 21);
         can.closeSubpath();
         p.drawPath(can);
         p.drawRoundedRect(QRectF(4, 4.5, 16, 2.5), 1, 1);
         p.drawLine(QPointF(10, 4.5), QPointF(10.5, 3));
         p.drawLine(QPointF(14, 4.5), QPointF(13.5, 3));
         p.drawLine(QPointF(10.5, 3), QPointF(13.5, 3));
         for (const double x : {9.5, 12.0, 14.5}) p.drawLine(QPointF(x, 10), QPointF(x, 18.5));
     }},
    {"copyto",
     [](QPainter& p) {
         Page(p, QRectF(2.5, 2.5, 11, 14));
         Page(p, QRectF(9.5, 7.5, 11, 14));
     }},
    {"moveto",
     [](QPainter& p) {
         Page(p, QRectF(2.5, 2.5, 11, 14));
         Arrow(p, {10, 17}, {21, 17}, kGreen.darker(120));
     }},
    {"properties",
     [](QPainter& p) {
         Page(p, QRectF(4, 2.5, 16, 19));
         p.setPen(Pen(kBlue, 1.4));
         for (const double y : {9.0, 12.5, 16.0}) p.drawLine(QPointF(7, y), QPointF(17, y));
     }},
    {"thumbnails",
     [](QPainter& p) {
         // Two by two small landscapes of 7.5 units at 3.5 and 13.0, leaving a 2-unit gap between
         // them.
         for (const double x : {3.5, 13.0}) {
             for (const double y : {3.5, 13.0}) Landscape(p, QRectF(x, y, 7.5, 7.5));
         }
     }},
    {"detail",
     [](QPainter& p) {
         for (const double y : {4.5, 10.5, 16.5}) {
             Landscape(p, QRectF(3, y, 4.5, 4));
             p.setPen(Pen(kInk, 1.4));
             p.drawLine(QPointF(10, y + 2), QPointF(21, y + 2));
         }
     }},
    {"about",
     [](QPainter& p) {
         p.setPen(Pen(kBlue.darker(140), 1.2));
         p.setBrush(kBlue);
         p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
         p.setPen(Qt::NoPen);
         p.setBrush(Qt::white);
         p.drawEllipse(QPointF(12, 7.3), 1.6, 1.6);
         p.drawRoundedRect(QRectF(10.6, 10, 2.8, 8.5), 1, 1);
     }},
    {"whatsthis",
     [](QPainter& p) {
         // A pointer outline, then a question mark made from two cubic curves and a dot.
         QPainterPath arrow;
         arrow.moveTo(3, 2);
         arrow.lineTo(3, 17);
         arrow.lineTo(6.8, 13.5);
         arrow.lineTo(9.5, 19.5);
         arrow.lineTo(12, 18.3);
         arrow.lineTo(9.3, 12.5);
         arrow.lineTo(14, 12.5);
         arrow.closeSubpath();
         p.setPen(Pen(kInk, 1.1));
         p.setBrush(Qt::white);
         p.drawPath(arrow);
         QPainterPath mark;
         mark.moveTo(14.5, 6);
         mark.cubicTo(14.5, 2.5, 21.5, 2.5, 21.5, 6);
         mark.cubicTo(21.5, 8.5, 18, 8.5, 18, 11.5);
         p.setPen(Pen(kBlue, 2.0));
         p.setBrush(Qt::NoBrush);
         p.drawPath(mark);
         p.setPen(Qt::NoPen);
         p.setBrush(kBlue);
         p.drawEllipse(QPointF(18, 14.5), 1.3, 1.3);
     }},
};

// The tabs' pictures, on a 16 x 16 grid.
const std::pair<const char*, Drawing> kTabIcons[] = {
    {"tabpictures", [](QPainter& p) { Landscape(p, QRectF(1.5, 2.5, 13, 11)); }},
    {"tabsearch",
     [](QPainter& p) {
         // The same helpers as the tool bar, with sizes chosen for the 16 grid.
         Magnifier(p, {6.5, 6.5}, 4.5);
     }},
    {"tabreport",
     [](QPainter& p) {
         Page(p, QRectF(2.5, 1.5, 11, 13));
         p.setPen(Qt::NoPen);
         p.setBrush(kBlue);
         p.drawRect(QRectF(4.5, 9, 2, 3.5));
         p.setBrush(kGreen);
         p.drawRect(QRectF(7.2, 6.5, 2, 6));
         p.setBrush(kRed);
         p.drawRect(QRectF(9.9, 8, 2, 4.5));
     }},
    {"taboption",
     [](QPainter& p) {
         Gear(p, {8, 8}, 6.3, QColor(110, 120, 135));
     }},
    {"tabmonitor",
     [](QPainter& p) {
         p.setPen(Pen(kInk, 1.1));
         p.setBrush(QColor(30, 40, 50));
         p.drawRoundedRect(QRectF(1.5, 2, 13, 10), 1.2, 1.2);
         p.setPen(Pen(QColor(90, 230, 110), 1.2));
         QPainterPath pulse;
         // A flat trace with one spike up and one down, in green on the dark screen.
         pulse.moveTo(3, 7.5);
         pulse.lineTo(6, 7.5);
         pulse.lineTo(7.5, 4);
         pulse.lineTo(9, 10);
         pulse.lineTo(10.5, 7.5);
         pulse.lineTo(13, 7.5);
         p.setBrush(Qt::NoBrush);
         p.drawPath(pulse);
         p.setPen(Pen(kInk, 1.4));
         p.drawLine(QPointF(5, 14), QPointF(11, 14));
     }},
};

// The program's icon on a 24 x 24 grid: a picture with a green arrow bringing it in.
void ProgramIcon(QPainter& p) {
    p.setPen(Pen(kInk, 1.0));
    p.setBrush(kPaper);
    p.drawRoundedRect(QRectF(1.5, 4.5, 19, 16), 1.5, 1.5);
    Landscape(p, QRectF(3.5, 6.5, 15, 12));
    // A white line wider than the arrow is drawn first along the same path, leaving a white border
    // that lifts the arrow off the frame.
    p.setPen(Pen(Qt::white, 4.2));
    p.drawLine(QPointF(19, 1.5), QPointF(19, 11));
    Arrow(p, {19, 1.5}, {19, 11.5}, kGreen.darker(110));
}

bool Write(const QString& folder, const QString& name, int grid, int size, const Drawing& draw) {
    // A premultiplied ARGB image filled with transparency, so anything the drawing leaves
    // untouched stays see-through in the PNG.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawings are written in grid units; the scale maps them to pixels, e.g. grid 24 at size 48
    // gives 2.0 and the 64-pixel program icon gives about 2.67.
    painter.scale(double(size) / grid, double(size) / grid);
    draw(painter);
    // The painter is ended before saving so the image is no longer being painted when it is
    // written.
    painter.end();
    return image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

bool WriteBanner(const QString& folder) {
    QImage image(400, 96, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The icon is drawn at three times its size from (8, 12), so its 24 grid covers 72 pixels,
    // from 8 to 80 across and 12 to 84 down; save and restore keep the scaling off the text.
    p.save();
    p.translate(8, 12);
    p.scale(3.0, 3.0);
    ProgramIcon(p);
    p.restore();
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPixelSize(44);
    font.setBold(true);
    font.setItalic(true);
    QPainterPath name;
    // The name starts at x 92, right of the icon, on a baseline at y 64; as a path it can take a
    // gradient fill and an outline.
    name.addText(92, 64, font, QStringLiteral("Snapgarner"));
    // The vertical gradient runs from y 20 to 70, roughly the height of the 44-pixel letters,
    // light at the top and dark at the bottom.
    QLinearGradient fill(0, 20, 0, 70);
    fill.setColorAt(0, QColor(60, 140, 220));
    fill.setColorAt(1, QColor(20, 70, 140));
    p.setPen(QPen(QColor(10, 40, 90), 1.2));
    p.setBrush(fill);
    p.drawPath(name);
    p.setPen(Pen(kGreen, 3.0));
    // An underline from 94 to 386 pixels, under the name.
    p.drawLine(QPointF(94, 78), QPointF(386, 78));
    p.end();
    return image.save(folder + QStringLiteral("/aboutbanner.png"));
}

}  // namespace

int main(int argc, char** argv) {
    // A QGuiApplication must exist before fonts are used in painting, as the banner's text needs.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: iconpainter FOLDER\n");
        // 2 for a wrong argument count, 1 when any picture fails to save, 0 otherwise.
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    bool ok = true;
    for (const auto& [name, draw] : kToolIcons) {
        // With &= a failed picture does not stop the loop, so every picture is still attempted.
        ok &= Write(folder, QLatin1String(name), 24, 24, draw);
        ok &= Write(folder, QLatin1String(name) + QStringLiteral("@2x"), 24, 48, draw);
    }
    for (const auto& [name, draw] : kTabIcons) {
        ok &= Write(folder, QLatin1String(name), 16, 16, draw);
        ok &= Write(folder, QLatin1String(name) + QStringLiteral("@2x"), 16, 32, draw);
    }
    // Only the program icon is drawn at a single size, 64 pixels from the 24 grid.
    ok &= Write(folder, QStringLiteral("snapgarner"), 24, 64, ProgramIcon);
    ok &= WriteBanner(folder);
    return ok ? 0 : 1;
}
