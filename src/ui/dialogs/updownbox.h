#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace snap {

// A digits-only number box with up and down arrows beside it. Typing is bounded only by the
// number of digits; the arrows (and the Up and Down keys in the box) step by one and never
// leave their own range, so a value outside it can be typed but not reached by stepping. The
// page that owns the box checks the typed value when it takes it.
//
// Threads: the user-interface thread.
class CUpDownBox : public QWidget {
    Q_OBJECT
public:
    CUpDownBox(int maxDigits, int arrowLow, int arrowHigh, QWidget* parent = nullptr);

    // Steps the value by steps, kept within the arrow range. A box that holds no number steps
    // from the low end.
    void StepBy(int steps);

    QLineEdit* edit;
    QToolButton* up;
    QToolButton* down;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int arrowLow_;
    int arrowHigh_;
};

}  // namespace snap
