// The tool's command line as a user meets it: help and version, the reports of wrong command
// lines, and the completion script and manual page made from the same parser.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/closestname.h"
#include "clirunner.h"

namespace snap {
namespace {

using test::CliResult;
using test::Quote;

// The text is split at newlines, and a final newline adds no empty line, so "a\nb\n" gives two
// lines. This lets Lines(r.err) equal a list of expected lines exactly.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The names listed under "Verbs:" in a help text (a name starts its line after two spaces;
// wrapped descriptions are indented further).
std::vector<std::string> ListedVerbs(const std::string& help) {
    // Collection starts after the "Verbs:" line and ends at the first empty line after it.
    std::vector<std::string> verbs;
    bool inVerbs = false;
    for (const std::string& line : Lines(help)) {
        if (line == "Verbs:") {
            inVerbs = true;
        } else if (inVerbs && line.empty()) {
            break;
        } else if (inVerbs && line.size() > 2 && line[2] != ' ') {
            verbs.push_back(line.substr(2, line.find(' ', 2) - 2));
        }
    }
    return verbs;
}

// Runs a bash script from a file; its stdout and exit status.
CliResult RunBash(const test::TempDir& dir, const std::string& script,
                  const std::string& option = "") {
    const std::string path = dir.File("script.sh");
    std::ofstream(path) << script;
    // 2>&1 puts bash's own errors into out, which the tests print on failure. option can be a flag
    // such as -n.
    return test::RunShell("bash " + option + " " + Quote(path) + " 2>&1");
}

class ParserCliTest : public test::CliTestBase {
protected:
    // Every verb and sub-verb, as the help lists them ("task add").
    std::vector<std::string> AllVerbs() {
        std::vector<std::string> all;
        // Only two levels are collected: the tool's help lists the verbs, and each verb's help
        // lists its sub-verbs. A verb with no "Verbs:" section adds nothing.
        for (const std::string& verb : ListedVerbs(Run({"--help"}).out)) {
            all.push_back(verb);
            for (const std::string& sub : ListedVerbs(Run({verb, "--help"}).out)) {
                all.push_back(verb + " " + sub);
            }
        }
        return all;
    }

    // Splits a name such as "task add" back into the words for Run.
    static std::vector<std::string> Words(const std::string& verb) {
        std::vector<std::string> words;
        std::istringstream in(verb);
        for (std::string word; in >> word;) words.push_back(word);
        return words;
    }
};

TEST_F(ParserCliTest, WrongCommandLinesSayWhatIsWrongAndWhatWasMeant) {
    const std::string project = work.File("Cats.SGP");
    // The cases include "-threads=5", which is reported as '-threads' with its value cut off, and
    // "--home", a tool option placed after the verb. They also include "help crwal", which is
    // reported at the tool's level.
    const struct {
        std::vector<std::string> words;
        std::vector<std::string> stderrLines;  // every line but the hint to the help
        std::string help;                      // the verb whose help the hint names
    } kCases[] = {
        {{}, {"snapgarner-cli: a verb is needed"}, "snapgarner-cli"},
        {{"crwal", project},
         {"snapgarner-cli: unknown verb 'crwal'", "Did you mean 'crawl'?"},
         "snapgarner-cli"},
        {{"frobnicate"}, {"snapgarner-cli: unknown verb 'frobnicate'"}, "snapgarner-cli"},
        {{"task"},
         {"snapgarner-cli task: a verb is needed: list, add, set, rename, remove, enable, "
          "disable"},
         "snapgarner-cli task"},
        {{"task", "lsit", project},
         {"snapgarner-cli task: unknown verb 'lsit'", "Did you mean 'list'?"},
         "snapgarner-cli task"},
        {{"crawl", project, "--thread", "5"},
         {"snapgarner-cli crawl: unknown option '--thread'", "Did you mean '--threads'?"},
         "snapgarner-cli crawl"},
        {{"crawl", project, "-threads=5"},
         {"snapgarner-cli crawl: unknown option '-threads'", "Did you mean '--threads'?"},
         "snapgarner-cli crawl"},
        {{"--bogus", "crawl", project},
         {"snapgarner-cli: unknown option '--bogus'"},
         "snapgarner-cli"},
        {{"crawl", project, "--home", work.path().string()},
         {"snapgarner-cli crawl: unknown option '--home'", "'--home' goes before 'crawl'."},
         "snapgarner-cli crawl"},
        {{"crawl", project, "--threads", "51"},
         {"snapgarner-cli crawl: --threads: '51' is not a whole number from 1 to 50"},
         "snapgarner-cli crawl"},
        {{"crawl", project, "--end-wait", "3s"},
         {"snapgarner-cli crawl: --end-wait: '3s' is not a whole number from 0 to 10000"},
         "snapgarner-cli crawl"},
        {{"task", "add", project, "--url", "http://x/", "--levels", "-2"},
         {"snapgarner-cli task add: --levels: '-2' is not a whole number from -1 to 999"},
         "snapgarner-cli task add"},
        {{"crawl", project, "--resume", "--restart"},
         {"snapgarner-cli crawl: --resume excludes --restart"},
         "snapgarner-cli crawl"},
        {{"settings", "get", "DOWNLOAD"},
         {"snapgarner-cli settings get: unknown setting DOWNLOAD"},
         "snapgarner-cli settings get"},
        {{"crawl"}, {"snapgarner-cli crawl: FILE.SGP is required"}, "snapgarner-cli crawl"},
        {{"new", project, "extra"},
         {"snapgarner-cli new: unexpected argument 'extra'"},
         "snapgarner-cli new"},
        {{"maintain", project, "compact"},
         {"snapgarner-cli maintain: COMMAND: 'compact' is not one of optimize-data, "
          "optimize-thumbnails, rebuild-thumbnails"},
         "snapgarner-cli maintain"},
        {{"delete", project, "--task", "1"},
         {"snapgarner-cli delete: --task requires --checked"},
         "snapgarner-cli delete"},
        // A check of the verb's own, after the parser: the same report.
        {{"delete", project},
         {"snapgarner-cli delete: give the pictures' ids, or --checked"},
         "snapgarner-cli delete"},
        {{"help", "crwal"},
         {"snapgarner-cli: unknown verb 'crwal'", "Did you mean 'crawl'?"},
         "snapgarner-cli"},
    };
    // Every wrong command line must exit with 2, print nothing to stdout and end stderr with the
    // hint to the help of the verb reached. For {"task", "lsit"}, the hint names "snapgarner-cli
    // task --help".
    for (const auto& c : kCases) {
        std::string joined;
        for (const std::string& w : c.words) joined += w + " ";
        const CliResult r = Run(c.words);
        EXPECT_EQ(r.status, 2) << joined;
        EXPECT_EQ(r.out, "") << joined;
        std::vector<std::string> expected = c.stderrLines;
        expected.push_back("Run '" + c.help + " --help' for help.");
        EXPECT_EQ(Lines(r.err), expected) << joined;
    }
}

TEST_F(ParserCliTest, ControlCharactersOfAWrongWordAreShownNotSent) {
    const CliResult r = Run({"cr\x1b]0;pwned\x07wl"});
    EXPECT_EQ(r.status, 2);
    // The raw escape byte must not reach stderr. The control bytes are written as \x escapes in
    // uppercase hex.
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("unknown verb 'cr\\x1B]0;pwned\\x07wl'"), std::string::npos) << r.err;
}

TEST_F(ParserCliTest, HelpAndVersionComeFromTheParser) {
    const CliResult help = Run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_NE(help.out.find("Usage: snapgarner-cli [OPTIONS] VERB"), std::string::npos);
    EXPECT_NE(help.out.find("--home DIR"), std::string::npos);
    // -h and the help verb must print exactly the same text as --help.
    EXPECT_EQ(Run({"-h"}).out, help.out);
    EXPECT_EQ(Run({"help"}).out, help.out);
    const std::vector<std::string> verbs = ListedVerbs(help.out);
    for (const char* verb : {"new", "task", "crawl", "pictures", "search", "links", "help"}) {
        EXPECT_NE(std::find(verbs.begin(), verbs.end(), verb), verbs.end()) << verb;
    }
    // Hidden helpers for the build are not offered.
    EXPECT_EQ(help.out.find("__complete-bash"), std::string::npos);
    EXPECT_EQ(help.out.find("--help-all"), std::string::npos);

    const CliResult version = Run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("snapgarner-cli ") + SNAPGARNER_VERSION + "\n");

    // A verb's help lists its options with their ranges and keeps the notes on their values.
    const CliResult crawl = Run({"crawl", "--help"});
    EXPECT_EQ(crawl.status, 0);
    EXPECT_NE(crawl.out.find("Usage: snapgarner-cli crawl [OPTIONS] FILE.SGP"), std::string::npos);
    // Options are shown with their value name and, for numbers, the range in brackets. The verb's
    // own notes, such as the one on Ctrl-C, are kept as well.
    for (const char* shown : {"--threads N [1..50]", "--max-pictures N [0..999999]", "--resume",
                              "--password PW", "--json", "Ctrl-C pauses"}) {
        EXPECT_NE(crawl.out.find(shown), std::string::npos) << shown;
    }
    const std::string search = Run({"search", "-h"}).out;
    // The note's name stands on its own line, with the text of the note below it.
    EXPECT_NE(search.find("DATE:\nYYYY-MM-DD"), std::string::npos) << search;
    EXPECT_NE(search.find("TERMS: words separated by \";\""), std::string::npos) << search;
    EXPECT_NE(Run({"task", "set", "-h"}).out.find("--page-scope N [0..3]"), std::string::npos);
    // The tool's notes stay under the tool's help.
    EXPECT_EQ(Run({"task", "rename", "-h"}).out.find("Exit status"), std::string::npos);
    // No line of these help texts may be wider than 80 characters.
    for (const std::string& line : Lines(help.out + crawl.out + search)) {
        EXPECT_LE(line.size(), 80u) << line;
    }
}

TEST_F(ParserCliTest, EveryVerbHasTheSameHelpBothWays) {
    const std::vector<std::string> verbs = AllVerbs();
    // Requiring more than 30 verbs keeps the loop from passing vacuously if ListedVerbs stops
    // finding the list.
    EXPECT_GT(verbs.size(), 30u);
    for (const std::string& verb : verbs) {
        std::vector<std::string> asOption = Words(verb);
        asOption.push_back("--help");
        std::vector<std::string> asVerb = Words(verb);
        asVerb.insert(asVerb.begin(), "help");
        const CliResult viaOption = Run(asOption);
        EXPECT_EQ(viaOption.status, 0) << verb << ": " << viaOption.err;
        // The trailing space keeps "picture" from matching the usage line of "pictures".
        EXPECT_NE(viaOption.out.find("Usage: snapgarner-cli " + verb + " "), std::string::npos)
            << viaOption.out;
        // For example, "help task add" must print the same as "task add --help".
        EXPECT_EQ(Run(asVerb).out, viaOption.out) << verb;
    }
}

TEST_F(ParserCliTest, NumbersAreDecimalAndARepeatedOptionKeepsItsLastValue) {
    const std::string project = work.File("Cats.SGP");
    ASSERT_EQ(Run({"new", project}).status, 0);
    // "010" must be read as decimal 10, not octal 8. Of the two --page-scope values, the last one
    // (2) is kept, and "-1" after --profile is taken as its value although it starts with a dash.
    ASSERT_EQ(Run({"task", "add", project, "--url", "http://example.test/", "--levels", "010",
                   "--page-scope", "1", "--page-scope", "2", "--profile", "-1"})
                  .status,
              0);
    const QJsonObject options =
        Run({"task", "list", project, "--json"}).json().array()[1].toObject()["options"].toObject();
    EXPECT_EQ(options["levels"].toInt(), 10);
    EXPECT_EQ(options["pageScope"].toObject()["code"].toInt(), 2);
    EXPECT_EQ(options["profile"].toInt(), -1);
    // A hex prefix is rejected as a wrong command line, with status 2.
    EXPECT_EQ(Run({"task", "set", project, "1", "--levels", "0x10"}).status, 2);
    // After "--" a word that looks like an option is a positional.
    ASSERT_EQ(Run({"task", "rename", project, "1", "--", "--Tabby--"}).status, 0);
    const QJsonArray tasks = Run({"task", "list", project, "--json"}).json().array();
    EXPECT_EQ(tasks[1].toObject()["name"].toString(), "--Tabby--");
}

// Verbs whose result used to be one plain line print a JSON object with --json; without it the
// line stays as it was.
TEST_F(ParserCliTest, VerbsThatPrintAResultAcceptJson) {
    const std::string project = work.File("Cats.SGP");
    ASSERT_EQ(Run({"new", project}).status, 0);
    // Without --json, the new task's id is the only line printed.
    EXPECT_EQ(Run({"task", "add", project, "--url", "http://example.test/"}).out, "1\n");
    EXPECT_EQ(
        Json({"task", "add", project, "--url", "http://example.test/b/", "--json"})["id"].toInt(),
        2);
    EXPECT_EQ(Json({"profile", "add", "--json"})["id"].toInt(), 1);
    // Group and key are given here as two words, where other tests write "DOWNLOAD/THREAD".
    ASSERT_EQ(Run({"settings", "set", "DOWNLOAD", "THREAD", "7"}).status, 0);
    EXPECT_EQ(Json({"settings", "get", "DOWNLOAD", "THREAD", "--json"})["value"].toInt(), 7);
    const std::vector<std::string> resolve = {"url", "resolve", "http://example.test/a/b.html",
                                              "../c.jpg"};
    std::vector<std::string> resolveJson = resolve;
    resolveJson.push_back("--json");
    // The "url" field of the JSON must equal the plain output without its newline.
    EXPECT_EQ(Json(resolveJson)["url"].toString().toStdString() + "\n", Run(resolve).out);
    const QJsonObject report = Json({"report", project, "--json"});
    EXPECT_TRUE(std::filesystem::exists(report["path"].toString().toStdString()));
    EXPECT_FALSE(
        Json({"maintain", project, "optimize-data", "--json"})["summary"].toString().isEmpty());
}

TEST_F(ParserCliTest, CompletionScriptIsValidBashAndCompletesVerbsAndOptions) {
    const CliResult generated = Run({"__complete-bash"});
    ASSERT_EQ(generated.status, 0) << generated.err;
    // With -n, bash only parses the script and does not run it.
    const CliResult syntax = RunBash(work, generated.out, "-n");
    EXPECT_EQ(syntax.status, 0) << syntax.out;
    // Every verb follows its parent in the script's lists.
    std::string named = generated.out;
    for (const std::string& verb : AllVerbs()) {
        // "task add" gives parent "task" and last "add", while "crawl" gives parent "" and last
        // "crawl".
        const size_t space = verb.rfind(' ');
        const std::string parent = space == std::string::npos ? "" : verb.substr(0, space);
        const std::string last = verb.substr(space == std::string::npos ? 0 : space + 1);
        // Padding both sides with spaces makes the pattern match only whole words in the list. A
        // verb that is absent makes the script print "missing" with the verb's name.
        named += "[[ \" $(_snapgarner_cli_verbs '" + parent + "') \" == *' " + last +
                 " '* ]] || echo 'missing " + verb + "'\n";
    }
    // The generated functions run first, then the checks, so the output stays empty and the status
    // 0 when every verb is listed.
    const CliResult missing = RunBash(work, named);
    EXPECT_EQ(missing.status, 0);
    EXPECT_EQ(missing.out, "");
    // The file the build writes is the same script.
    std::ifstream built(SNAP_CLI_COMPLETION);
    std::stringstream builtText;
    builtText << built.rdbuf();
    EXPECT_EQ(builtText.str(), generated.out);

    // complete_line puts the words in COMP_WORDS, with COMP_CWORD as the index of the last,
    // partial word. It then calls the completion function and prints COMPREPLY on one line.
    const std::string script = generated.out + R"(
complete_line() {
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    _snapgarner_cli
    echo "${COMPREPLY[*]}"
}
complete_line snapgarner-cli cra
complete_line snapgarner-cli crawl --thr
complete_line snapgarner-cli --home /tmp ta
complete_line snapgarner-cli task a
complete_line snapgarner-cli task add x.SGP --levels 2 --page-
complete_line snapgarner-cli settings l
)";
    const CliResult completed = RunBash(work, script);
    EXPECT_EQ(completed.status, 0) << completed.out;
    // There is one line per call. "--home /tmp ta" shows that a tool option and its value are
    // skipped before completing the verb, and "--page-" offers three options in this order.
    EXPECT_EQ(Lines(completed.out),
              (std::vector<std::string>{"crawl", "--threads", "task", "add",
                                        "--page-scope --page-include --page-exclude", "list"}));
}

TEST_F(ParserCliTest, ManualPageHasASectionForEveryVerb) {
    std::ifstream page(SNAP_CLI_MAN);
    // The manual page is built only when help2man is available, so the test is skipped without it.
    if (!page) GTEST_SKIP() << "help2man is missing: no manual page was built";
    std::set<std::string> sections;
    for (std::string line; std::getline(page, line);) {
        if (line.rfind(".SH ", 0) != 0) continue;
        std::string title = line.substr(4);
        // Quotes around a section title are removed.
        if (title.size() > 1 && title.front() == '"') title = title.substr(1, title.size() - 2);
        sections.insert(title);
    }
    for (std::string verb : AllVerbs()) {
        // Manual sections are uppercase, so "task add" is looked for as "TASK ADD".
        for (char& c : verb) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_TRUE(sections.contains(verb)) << verb;
    }
    EXPECT_TRUE(sections.contains("OPTIONS"));
}

TEST(ClosestNameTest, FindsTheLikelyMeantName) {
    EXPECT_EQ(cli::EditDistance("crwal", "crawl"), 1u);  // a swap counts once
    EXPECT_EQ(cli::EditDistance("", "abc"), 3u);
    EXPECT_EQ(cli::EditDistance("kitten", "sitting"), 3u);
    const std::vector<std::string> verbs = {"pictures", "picture", "crawl", "copy", "check"};
    const struct {
        const char* word;
        std::optional<std::string> closest;
    } kCases[] = {
        {"pictrue", "picture"}, {"pictures", "pictures"}, {"crawll", "crawl"},
        {"cpy", "copy"},        {"chekc", "check"},       {"frobnicate", std::nullopt},
        {"x", std::nullopt},    {"", std::nullopt},
    };
    // "x" and the empty word get no suggestion, and "frobnicate" is too far from every name.
    for (const auto& c : kCases) EXPECT_EQ(cli::ClosestName(c.word, verbs), c.closest) << c.word;
    const std::vector<std::string> options = {"--help", "-h", "--threads", "--delay"};
    EXPECT_EQ(cli::ClosestName("--thread", options), "--threads");
    EXPECT_EQ(cli::ClosestName("-delay", options), "--delay");
    // "-x" is one edit from "-h", yet no name is suggested for it.
    EXPECT_EQ(cli::ClosestName("-x", options), std::nullopt);
}

}  // namespace
}  // namespace snap
