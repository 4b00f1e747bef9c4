// snapgarner-cli: the headless front end. Global options come before the verb.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <QCoreApplication>

#include "cli/commands.h"
#include "common/largeblocks.h"

namespace snap::cli {
namespace {

const Command kCommands[] = {
    {"new", "new FILE.SGP [--name NAME]", RunNew},
    {"info", "info FILE.SGP [--password PW] [--json]", RunInfo},
    {"task",
     "task list FILE.SGP [--json]\n"
     "task add FILE.SGP --url URL [TASK OPTIONS]\n"
     "task set FILE.SGP ID [--url URL] [TASK OPTIONS]\n"
     "task remove|enable|disable FILE.SGP ID\n"
     "task rename FILE.SGP ID NAME\n"
     "  TASK OPTIONS: --name N --levels N --page-scope 0-3 --picture-scope 0-3\n"
     "    --page-include T --page-exclude T --picture-include T --picture-exclude T\n"
     "    --profile ID --scripts 0|1 --sequence 0|1 --modern 0|1 --site-user U\n"
     "    --site-password P  (--modern: read today's pages: srcset, data attributes, picture\n"
     "    addresses in scripts and JSON, galleries that scripts build)\n"
     "  (every task verb also takes --password PW for a protected project)",
     RunTask},
    {"profile",
     "profile list [--json]\n"
     "profile add [--name N] [LIMITS AND FLAGS]\n"
     "profile set ID [LIMITS AND FLAGS]\n"
     "profile rename ID NAME\n"
     "profile remove ID [--project FILE.SGP] [--password PW]\n"
     "  LIMITS AND FLAGS: --min-file-size BYTES --max-file-size BYTES --min-color-depth N\n"
     "    --max-color-depth N --min-width N --max-width N --min-height N --max-height N\n"
     "    --min-dpi N --max-dpi N --get-jpg 0|1 --get-gif 0|1 --animated-gif-only 0|1\n"
     "    --get-bmp 0|1 --get-tif 0|1 --get-pcx 0|1 --get-png 0|1 --get-mpg 0|1\n"
     "    --get-rm 0|1 --get-avi 0|1 --get-wmf 0|1 --get-asf 0|1",
     RunProfile},
    {"settings",
     "settings list [--json]\n"
     "settings get SECTION/KEY\n"
     "settings set SECTION/KEY VALUE\n"
     "  (SECTION KEY as two words is taken too; settings list names every key)",
     RunSettings},
    {"set-password", "set-password FILE.SGP [--password OLD] --new-password NEW", RunSetPassword},
    {"inspect",
     "inspect PICTURE [--name LINKNAME] [--size DECLARED] [--bytes N] [--profile ID] [--json]\n"
     "  inspects the first N (default 8192) bytes as a download would be, reading on to a\n"
     "  JPEG's frame header when it lies further",
     RunInspect},
    {"crawl",
     "crawl FILE.SGP [--threads N] [--delay S] [--min-pause MS] [--end-wait MS] [--retries N]\n"
     "  [--timeout S] [--max-pictures N] [--free-space MB] [--resume|--restart] [--password PW]\n"
     "  [--quiet|-v] [--json]\n"
     "  crawls every enabled task; Ctrl-C pauses, a second Ctrl-C aborts; -v (--verbose) names\n"
     "  every stored picture and every failure; --max-pictures N pauses once N pictures are\n"
     "  stored\n"
     "  exit 0 completed, 5 completed but every start address failed, 3 paused, 4 aborted,\n"
     "  1 could not start",
     RunCrawl},
    {"grab",
     "grab URL... [--into DIR] [--levels N] [--scope dir|site|domain|anywhere]\n"
     "    [--min-size WxH] [--types jpg,png,gif,...] [--threads N] [--delay S]\n"
     "    [--max-pictures N] [-i FILE] [--password PW] [--quiet|-v] [--json]\n"
     "  harvests the addresses (and those of FILE, one a line, - for stdin) into the project\n"
     "  of DIR (default: a folder named after the first address's host), made on the first\n"
     "  run and crawled again after, resuming it when paused; exit statuses as crawl's",
     RunGrab},
    {"thumbnail",
     "thumbnail PICTURE [--box WxH] [--out OUT.jpg|OUT.png|OUT.bmp] [--json]\n"
     "  makes a thumbnail as the picture views do (box: the settings' tile less 10 pixels)",
     RunThumbnail},
    {"url",
     "url parse URL [--json]\n"
     "url resolve PAGEURL LINK",
     RunUrl},
    {"links",
     "links PAGE.html --url PAGEURL [--level N] [--task ID] [--description TEXT] [--scripts 0|1]\n"
     "    [--modern 0|1] [--json]  (lists the links a crawl would queue from the page, as handed\n"
     "    to the queue: those of the HTML pass, then, with --scripts 1, those of the page's\n"
     "    scripts, then, with --modern 1 (the default), the new ones of today's pages; nothing\n"
     "    is fetched, so external scripts and the requests of the page's scripts go unanswered)",
     RunLinks},
    {"pictures",
     "pictures FILE.SGP [--task ID] [--sort KEY] [--desc] [--page N] [--per-page N] [--json]\n"
     "  KEY: name size type created downloaded notes referrer width height area definition,\n"
     "    or 1-11 (default: the picture view's last sort); --task 0 is every task",
     RunPictures},
    {"picture", "picture FILE.SGP ID [--json]", RunPicture},
    {"check", "check FILE.SGP ID...", RunCheck},
    {"uncheck", "uncheck FILE.SGP ID...", RunUncheck},
    {"delete",
     "delete FILE.SGP ID...  (removes the picture files)\n"
     "delete FILE.SGP --checked [--task ID] [--json]",
     RunDelete},
    {"copy",
     "copy FILE.SGP ID TARGET [--replace]\n"
     "copy FILE.SGP --checked [--task ID] FOLDER [--json]",
     RunCopy},
    {"move",
     "move FILE.SGP ID TARGET [--replace]\n"
     "move FILE.SGP --checked [--task ID] FOLDER [--json]\n"
     "  TARGET: a file, or a folder for the picture's file name; a file already there is kept\n"
     "    unless --replace is given. --checked works on the checked pictures of the task (of\n"
     "    every task without --task) and names them NAME_SAVEDNAME in FOLDER: copy replaces\n"
     "    a file of that name, move keeps it and leaves that picture in the project. Ctrl-C\n"
     "    cancels between pictures (exit 3)",
     RunMove},
    {"notes", "notes FILE.SGP ID TEXT  (the first 63 bytes are kept)", RunNotes},
    {"thumbnail-of",
     "thumbnail-of FILE.SGP ID --out PATH  (the stored JPEG thumbnail)\n"
     "  (every picture verb also takes --password PW for a protected project)",
     RunThumbnailOf},
    {"maintain",
     "maintain FILE.SGP rebuild-thumbnails|optimize-thumbnails|optimize-data [--password PW]\n"
     "  rewrites the picture and thumbnail databases; Ctrl-C cancels (exit 3)",
     RunMaintain},
    {"report",
     "report FILE.SGP [--open] [--password PW]  (writes Report.htm and prints its path)\n"
     "report FILE.SGP --summary [--json] [--password PW]",
     RunReport},
    {"search",
     "search FILE.SGP [--url TERMS] [--notes TERMS] [--profile ID] [--created-after DATE]\n"
     "    [--created-before DATE] [--downloaded-after DATE] [--downloaded-before DATE]\n"
     "    [--only-checked] [--json] [--password PW]\n"
     "  TERMS: words separated by \";\", any one of which must occur; DATE: YYYY-MM-DD",
     RunSearch},
};

void PrintUsage(FILE* to) {
    std::fprintf(to,
                 "usage: snapgarner-cli [--home DIR] VERB ...\n"
                 "  --home DIR  folder of the settings and profile files (also SNAPGARNER_HOME)\n"
                 "verbs:\n");
    for (const Command& command : kCommands) {
        std::string usage = command.usage;
        for (size_t start = 0; start < usage.size();) {
            const size_t end = usage.find('\n', start);
            std::fprintf(to, "  %s\n", usage.substr(start, end - start).c_str());
            if (end == std::string::npos) break;
            start = end + 1;
        }
    }
}

int Main(int argc, char** argv) {
    std::vector<std::string> words(argv + 1, argv + argc);
    size_t at = 0;
    while (at < words.size() && words[at].rfind("--", 0) == 0) {
        if (words[at] == "--help" || words[at] == "-h") {
            PrintUsage(stdout);
            return 0;
        }
        if (words[at] == "--home" && at + 1 < words.size()) {
            ::setenv("SNAPGARNER_HOME", words[at + 1].c_str(), 1);
            at += 2;
        } else if (words[at].rfind("--home=", 0) == 0) {
            ::setenv("SNAPGARNER_HOME", words[at].c_str() + 7, 1);
            at += 1;
        } else {
            std::fprintf(stderr, "snapgarner-cli: unknown option %s\n", words[at].c_str());
            PrintUsage(stderr);
            return 2;
        }
    }
    if (at >= words.size()) {
        PrintUsage(stderr);
        return 2;
    }
    const std::string verb = words[at];
    if (verb == "help") {
        PrintUsage(stdout);
        return 0;
    }
    for (const Command& command : kCommands) {
        if (verb != command.verb) continue;
        CArgs args(
            std::vector<std::string>(words.begin() + static_cast<long>(at) + 1, words.end()));
        try {
            return command.run(args);
        } catch (const UsageError& error) {
            std::fprintf(stderr, "snapgarner-cli %s: %s\nusage:\n", verb.c_str(), error.what());
            std::string usage = command.usage;
            std::fprintf(stderr, "  %s\n", usage.c_str());
            return 2;
        } catch (const Failure& error) {
            std::fprintf(stderr, "%s\n", error.what());
            return 1;
        }
    }
    std::fprintf(stderr, "snapgarner-cli: unknown verb %s\n", verb.c_str());
    PrintUsage(stderr);
    return 2;
}

}  // namespace
}  // namespace snap::cli

int main(int argc, char** argv) {
    // A file that reaches the process's size limit fails its write (EFBIG) like any other
    // write failure, rather than killing the process with the picture in hand unrecorded.
    std::signal(SIGXFSZ, SIG_IGN);
    snap::ReturnLargeBlocksToSystem();
    // The script engine of the links verb needs an application object; no event loop runs.
    QCoreApplication application(argc, argv);
    return snap::cli::Main(argc, argv);
}
