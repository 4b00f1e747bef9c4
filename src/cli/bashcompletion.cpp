/*
 * Builds a bash completion script from the CLI11 parser. Collect walks the verb tree depth-first
 * and records, for each verb path, its sub-verb names, its option names and the options that take
 * a value. CaseFunction turns each of the three lists into a shell function that maps a path to
 * its words. kCompleter is the fixed completion function that calls those three to follow the
 * typed verbs and choose what to offer.
 */
#include "cli/bashcompletion.h"

#include <vector>

namespace snap::cli {
namespace {

// What the script knows of one verb: its place ("task add"; empty for the tool itself), the
// words that may follow it, and its options.
struct VerbWords {
    std::string path;
    std::string verbs;
    std::string options;
    std::string valued;  // options that take a value
};

void Append(std::string& list, const std::string& word) {
    list += (list.empty() ? "" : " ") + word;
}

void Collect(const CLI::App& verb, const std::string& path, std::vector<VerbWords>& into) {
    VerbWords words{path, {}, {}, {}};
    for (const CLI::Option* option : verb.get_options()) {
        // Positional arguments are not typed as names, and an option with an empty group is hidden
        // in CLI11's help, so both are left out.
        if (option->get_positional() || option->get_group().empty()) continue;
        std::vector<std::string> names;
        for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
        for (const std::string& name : option->get_snames()) names.push_back("-" + name);
        for (const std::string& name : names) {
            Append(words.options, name);
            // A type size of zero marks a flag. Any other option consumes the next word, after
            // which the script completes a file name.
            if (option->get_type_size() != 0) Append(words.valued, name);
        }
    }
    std::vector<const CLI::App*> subs;
    // An empty filter asks CLI11 for every subcommand; those without a group are hidden and
    // skipped like hidden options.
    for (const CLI::App* sub : verb.get_subcommands({})) {
        if (sub->get_group().empty()) continue;
        Append(words.verbs, sub->get_name());
        subs.push_back(sub);
    }
    // The parent is stored before its children, so the list runs "" (the tool), then for example
    // "task", then "task add".
    into.push_back(words);
    for (const CLI::App* sub : subs) {
        // Paths are joined with a space. From the root, "task" stays "task", and its sub-verb
        // becomes "task add", matching the path the shell loop builds.
        Collect(*sub, path.empty() ? sub->get_name() : path + " " + sub->get_name(), into);
    }
}

// A shell function that echoes one list of words for a verb's place.
std::string CaseFunction(const std::string& name, const std::vector<VerbWords>& verbs,
                         std::string VerbWords::*list) {
    std::string text = name + "() {\n    case \"$1\" in\n";
    for (const VerbWords& verb : verbs) {
        // A verb with an empty list gets no case arm, so the function prints nothing for it. The
        // completer reads that as no sub-verbs and falls back to file names.
        if ((verb.*list).empty()) continue;
        text += "        '" + verb.path + "') echo '" + verb.*list + "' ;;\n";
    }
    return text + "    esac\n}\n\n";
}

// The loop skips the word after any valued option so that a value is not mistaken for a verb, and
// it extends path only with known sub-verbs. Completion then offers file names after a valued
// option, options for a word starting with '-', sub-verbs when the path has any, and otherwise
// file names.
constexpr const char* kCompleter = R"bash(_snapgarner_cli() {
    local cur=${COMP_WORDS[COMP_CWORD]} path='' word i
    COMPREPLY=()
    # Follow the verbs typed so far, stepping over the values of options.
    for ((i = 1; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        [[ -n $word ]] || continue
        if [[ " $(_snapgarner_cli_valued "$path") " == *" $word "* ]]; then
            i=$((i + 1))
        elif [[ " $(_snapgarner_cli_verbs "$path") " == *" $word "* ]]; then
            path=${path:+$path }$word
        fi
    done
    local prev=${COMP_WORDS[COMP_CWORD - 1]}
    if ((COMP_CWORD > 1)) && [[ " $(_snapgarner_cli_valued "$path") " == *" $prev "* ]]; then
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
    elif [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$(_snapgarner_cli_options "$path")" -- "$cur")
    elif [[ -n $(_snapgarner_cli_verbs "$path") ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$(_snapgarner_cli_verbs "$path")" -- "$cur")
    else
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
    fi
}

complete -o filenames -F _snapgarner_cli snapgarner-cli
)bash";

}  // namespace

// Collect starts at the tool itself with an empty path, which is the path the shell loop begins
// with.
std::string BashCompletionScript(const CLI::App& tool) {
    std::vector<VerbWords> verbs;
    Collect(tool, "", verbs);
    std::string script = "# bash completion for " + tool.get_name() + ", written by '" +
                         tool.get_name() + " __complete-bash'.\n\n";
    script += CaseFunction("_snapgarner_cli_verbs", verbs, &VerbWords::verbs);
    script += CaseFunction("_snapgarner_cli_options", verbs, &VerbWords::options);
    script += CaseFunction("_snapgarner_cli_valued", verbs, &VerbWords::valued);
    return script + kCompleter;
}

}  // namespace snap::cli
