#pragma once

#include <QFrame>

#include "store/picturepager.h"

class QLineEdit;
class QToolButton;

namespace snap {

// The bar along the bottom of a picture view: first, previous, next and last page, the page
// number box (digits only, at most 7), "/", the page count, "Picture" and the picture count.
//
// Threads: the user-interface thread.
class CPageBar : public QFrame {
    Q_OBJECT
public:
    static constexpr int kHeight = 24;

    explicit CPageBar(QWidget* parent = nullptr);

    void Show(const PageBarState& state);

    [[nodiscard]] QToolButton* button(int command) const;  // 1076, 1068, 1069, 1070
    [[nodiscard]] QLineEdit* pageBox() const { return pageBox_; }
    [[nodiscard]] QLineEdit* pageCountBox() const { return pageCount_; }
    [[nodiscard]] QLineEdit* totalBox() const { return total_; }

signals:
    void PageRequested(int command);
    // Enter in the page number box: the typed number (0 when empty).
    void TypedPage(qint64 page);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* first_;
    QToolButton* previous_;
    QToolButton* next_;
    QToolButton* last_;
    QLineEdit* pageBox_;
    QLineEdit* pageCount_;
    QLineEdit* total_;
};

}  // namespace snap
