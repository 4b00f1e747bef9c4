// Makes a project for the start-up measurement: FILE.SGP with 20 tasks and a picture database
// of N rows (default 200,000), as a long harvest leaves it.
//   make_startup_project FILE.SGP [N]

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/fixedtext.h"
#include "records/newrecords.h"
#include "records/picturerecord.h"
#include "store/projectfile.h"

// Returns 2 on missing arguments and 1 if creating, adding a picture or saving fails.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_startup_project FILE.SGP [N]\n");
        return 2;
    }
    // atoi gives 0 for text that is not a number, and then no pictures are added.
    const int rows = argc > 2 ? std::atoi(argv[2]) : 200000;
    snap::CProjectFile project;
    if (!project.Create(argv[1])) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    project.AddTask(snap::NewRootRecord());
    for (int task = 0; task < 20; ++task) {
        // After the root, each of the 20 tasks is made from the record FindTask(0) returns and the
        // project's idCounter.
        project.AddTask(snap::NewTaskRecord(*project.FindTask(0), project.idCounter));
    }
    for (int i = 0; i < rows; ++i) {
        snap::PictureFileRecord record = snap::EmptyPictureFileRecord();
        // Rows go round the tasks in turn: row 0 to 1, row 19 to 20, row 20 to 1 again.
        record.taskId = 1 + i % 20;
        const std::string name = "P\\" + std::to_string(i) + ".jpg";
        snap::SetText(record.savedName, name);
        snap::SetText(record.fileName, std::to_string(i) + ".jpg");
        // Forty rows share each page URL: rows 0 to 39 get page0, rows 40 to 79 get page1.
        snap::SetText(record.url,
                      "http://gallery.example.test/page" + std::to_string(i / 40) + ".html");
        // Only as many bytes of the name as nameKey holds are copied.
        std::memcpy(record.nameKey, name.data(), std::min(name.size(), sizeof record.nameKey));
        record.width = 640;
        record.height = 480;
        record.size = 50000 + i % 1000;
        record.type = 5;
        // On failure the program returns without calling Save.
        if (!project.pictures.AddPicture(record, nullptr)) {
            std::fprintf(stderr, "cannot add picture %d\n", i);
            return 1;
        }
    }
    if (!project.Save()) return 1;
    project.Close();
    return 0;
}
