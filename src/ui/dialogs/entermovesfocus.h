#pragma once

class QWidget;

namespace snap {

// Makes Enter in the edit boxes, drop-down lists, check boxes and radio buttons under root act
// as Tab: the focus moves to the next control. Buttons keep Enter for pressing them. Controls
// added to root later are not covered.
void MakeEnterMoveFocus(QWidget* root);

}  // namespace snap
