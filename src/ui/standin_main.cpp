// Stand-in of the GIF player until its implementation is merged: holds nothing, so the
// preview shows every picture as a still one. Deleted by the branch that implements it.
#include "ui/preview/pictureex.h"

#include <QPainter>

namespace snap {

struct CPictureEx::State {
    QWidget* target = nullptr;
};

CPictureEx::CPictureEx(QObject* parent) : QObject(parent), state_(new State) {}
CPictureEx::~CPictureEx() { delete state_; }
void CPictureEx::SetTarget(QWidget* target) { state_->target = target; }
QWidget* CPictureEx::target() const { return state_->target; }
bool CPictureEx::Load(const QString&) { return false; }
bool CPictureEx::LoadData(std::span<const uint8_t>) { return false; }
void CPictureEx::Draw() {}
void CPictureEx::Stop() {}
void CPictureEx::Unload() {}
QSize CPictureEx::GetSize() const { return {}; }
bool CPictureEx::loaded() const { return false; }
bool CPictureEx::animated() const { return false; }
void CPictureEx::PaintCanvas(QPainter&, const QRect&) const {}
QImage CPictureEx::CanvasCopy() const { return {}; }

}  // namespace snap
