#pragma once

// Every option of an experiment as data: its long name, the value it takes,
// its help, what an experiment file holds of it, whether it shows one ocean,
// what the commands that go on with a stopped batch do with it, and the
// keyword Python's sweep() knows it by. --help, the runner's reading of its
// command line, the continue commands, the experiment file and Python's
// reading of that file all read these rows, so an option is one row.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace pelik::experiment {

// The runner's name for standard output where a path is expected.
inline constexpr std::string_view StandardOutputName = "-";

// What an option's value is, on the command line and in an experiment file.
enum class ValueKind {
    None,    // takes no value (--resume, --help, --version)
    Number,  // an integer
    Word,    // a word from a list ("fish-extinct")
    Values,  // a parameter's integer, list or range
    Path,    // a file; in an experiment file relative to the file's folder
};

// What a command that goes on with a stopped batch does with an option.
enum class Continued {
    Kept,      // given again as it was
    Replaced,  // the command sets it itself (--seed, --first-run)
    Renamed,   // written beside the first part's file (x.from-42.csv), to be joined on
    Dropped,   // left out: it would describe part of a batch, or is written out in full
};

struct OptionRow {
    std::string_view name;   // without "--"
    std::string_view value;  // the value's name in --help ("N", "PATH"); "" with ValueKind::None
    ValueKind kind;
    bool inFile;               // an experiment file may hold it
    bool oneOcean;             // shows one ocean, so a batch refuses it
    Continued onContinue;      // rows on a stream: the command from the next run, --first-run N
    Continued onResume;        // rows in files: the same command with --resume
    std::string_view keyword;  // sweep()'s keyword, or "" when Python takes it otherwise or not at all
    std::string_view help;     // lines after the option, without indent
    std::string (*moreHelp)() = nullptr;  // what --help computes: defaults, limits, columns

    std::string Flag() const { return "--" + std::string(name); }
    bool TakesValue() const { return kind != ValueKind::None; }
};

// In the order of --help, which is also the order of an experiment file.
std::span<const OptionRow> OptionTable();

// The row of "--name" (or "name"), or nullptr.
const OptionRow* FindOption(std::string_view name);

}  // namespace pelik::experiment
