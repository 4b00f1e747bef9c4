#pragma once

#include <QColor>
#include <QIcon>
#include <QVector>

namespace snap {

// The 16 x 16 icons of the project window's trees, drawn in code. The task strip holds the
// three task states (enabled: a green check mark, disabled: a red cross, running: a traffic
// light), a green disc no state uses, and the project's folder; the dark-background strip has
// the same images with outlines that stand out on a dark tree.
enum TaskIcon {
    kIconEnabled = 0,
    kIconDisabled = 1,
    kIconRunning = 2,
    kIconDisc = 3,
    kIconFolder = 4
};

[[nodiscard]] QVector<QIcon> TaskIconStrip(bool darkBackground);
// The strip that suits a tree drawn on this background.
[[nodiscard]] QVector<QIcon> TaskIconStripFor(const QColor& background);

// The profile tree's icons: the root's folder and a profile's picture.
[[nodiscard]] QIcon ProfileFolderIcon();
[[nodiscard]] QIcon ProfilePictureIcon();

}  // namespace snap
