#include "ui/project/siteoption.h"

namespace snap {

CSiteOption::CSiteOption(CAppSession& session, QWidget* parent)
    : QWidget(parent), session_(session) {}

void CSiteOption::StoreForm() {}

}  // namespace snap
