#pragma once

namespace snap::cli {

// Reads the command line with the tool's parser and runs the verb it names; returns the exit
// status. Help, the version, the manual page's full help and the bash completion script are
// printed on stdout; a wrong command line is reported on stderr with status 2.
int RunTool(int argc, char** argv);

}  // namespace snap::cli
