/*
 * Turns Return or Enter in the text, list, check, radio and spin controls under a widget into a
 * Tab key press, so the focus moves on. One filter object, owned by the root, is installed on each
 * such control found at the time of the call. Its eventFilter swallows the key and sends a made-up
 * Tab press to the same control.
 */
#include "ui/dialogs/entermovesfocus.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>

namespace snap {
namespace {

class CEnterAsTab : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
        // Any modifier other than the keypad flag, such as Shift or Ctrl, leaves the key alone. So
        // keypad Enter is turned into Tab but Shift+Enter is not.
        if (key->modifiers() & ~Qt::KeypadModifier) return false;
        if (auto* combo = qobject_cast<QComboBox*>(watched);
            combo && combo->view() && combo->view()->isVisible()) {
            return false;  // Enter picks the entry of an open list
        }
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(watched, &tab);
        return true;
    }
};

}  // namespace

void MakeEnterMoveFocus(QWidget* root) {
    auto* filter = new CEnterAsTab(root);
    const auto install = [filter](const auto& widgets) {
        for (QWidget* widget : widgets) widget->installEventFilter(filter);
    };
    install(root->findChildren<QLineEdit*>());
    install(root->findChildren<QComboBox*>());
    install(root->findChildren<QCheckBox*>());
    install(root->findChildren<QRadioButton*>());
    install(root->findChildren<QAbstractSpinBox*>());
}

}  // namespace snap
