#include "ui/uiresources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE names a function at global scope.
static void InitSnapgarnerResources() {
    Q_INIT_RESOURCE(snapgarner);
}

namespace snap {

void RegisterUiResources() {
    static const bool registered = (InitSnapgarnerResources(), true);
    (void)registered;
}

}  // namespace snap
