/*
 * Builds the browser tests' project and pictures. The constructor points SNAPGARNER_HOME at the
 * temporary folder, opens a session over the in-memory store and scripted dialogs, creates
 * Cats.SGP with a root task and a task made from it, and adds the requested pictures. AddPicture
 * numbers each picture by the added counter, so names, sizes and thumbnail bytes differ per
 * picture.
 */
#include "browserfixture.h"

#include <QByteArray>

#include "common/fixedtext.h"
#include "records/newrecords.h"

namespace snap::test {

CBrowserFixture::CBrowserFixture(int pictures, int perPage) {
    qputenv("SNAPGARNER_HOME", QByteArray::fromStdString(home.path().string()));
    session = std::make_unique<CAppSession>(store, dialogs, home.File("Snapgarner.prf"),
                                            home.path().string());
    session->settings().picturesPerPage = perPage;
    CProjectFile& project = session->project();
    if (!project.Create(home.File("Cats.SGP"))) qFatal("cannot create the project");
    project.AddTask(NewRootRecord());
    project.AddTask(NewTaskRecord(*project.FindTask(0), project.idCounter));
    for (int i = 0; i < pictures; ++i)
        AddPicture(1, "http://example.org/gallery/" + std::to_string(i));
}

void CBrowserFixture::AddPicture(int taskId, const std::string& url) {
    PictureFileRecord record = EmptyPictureFileRecord();
    record.taskId = taskId;
    char name[16];
    // With added at 3 the name is p003.jpg, the size 1003 and the fill byte 21.
    std::snprintf(name, sizeof name, "p%03d.jpg", added);
    SetText(record.savedName, name);
    SetText(record.fileName, name);
    SetText(record.url, url);
    record.size = 1000 + added;
    record.type = 5;
    CBitmap32 thumbnail;
    if (!thumbnail.Allocate(40, 30)) qFatal("cannot allocate");
    // The buffer is 40 × 30 pixels at four bytes each. The fill byte is added × 7 cast to eight
    // bits, so it wraps once added reaches 37.
    std::fill(thumbnail.data(), thumbnail.data() + 40 * 30 * 4, static_cast<uint8_t>(added * 7));
    if (!session->project().pictures.AddPicture(record, &thumbnail)) qFatal("cannot add");
    ++added;
}

}  // namespace snap::test
