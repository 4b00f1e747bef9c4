#include "ui/project/profileview.h"

namespace snap {

CProfileView::CProfileView(CAppSession& session, QWidget* parent)
    : QWidget(parent), session_(session) {}

void CProfileView::StoreForm() {}

}  // namespace snap
