/*
 * Runs the search command in three steps: the criteria form, opened in its own scope so it closes
 * before the run starts, then the search over the project's pictures with the progress dialog
 * showing, then hiding that dialog again.
 */
#include "ui/browser/picturesearchrun.h"

#include "store/picturesearch.h"
#include "ui/appsession.h"
#include "ui/browser/searchingdlg.h"
#include "ui/browser/searchoption.h"

namespace snap {

bool RunPictureSearch(CAppSession& session, QWidget* parent) {
    SearchCriteria criteria;
    {
        CSearchOption form(session, parent);
        if (form.exec() != QDialog::Accepted) return false;
        criteria = form.criteria();
    }
    // A profile that is no longer in the list drops the profile criterion.
    const ProfileRecord* profile =
        criteria.profileId ? session.profiles().FindProfile(*criteria.profileId) : nullptr;
    const CPictureSearch search(criteria, profile);
    CSearchingDlg progress(parent);
    progress.show();
    // The progress dialog is hidden on both outcomes, and the run's own result becomes the return
    // value.
    const bool done = search.Run(session.project().pictures, progress);
    progress.hide();
    return done;
}

}  // namespace snap
