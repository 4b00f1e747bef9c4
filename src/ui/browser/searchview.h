#pragma once

#include "ui/browser/thumbview.h"

namespace snap {

// The "Search" tab: the picture browser over the search's result set, with its own settings
// keys and context menu ("Show in &browser" shows the picture in the "Pictures" tab).
//
// Threads: the user-interface thread.
class CSearchView : public CThumbView {
    Q_OBJECT
public:
    explicit CSearchView(CAppSession& session, QWidget* parent = nullptr);

protected:
    [[nodiscard]] std::vector<MenuEntry> ContextMenuEntries() const override;
};

}  // namespace snap
