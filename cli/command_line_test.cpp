// SPDX-License-Identifier: MIT
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/labelled_case.h"

namespace pvq::cli {
namespace {

// Converts to std::string so gtest can compare with char literals and print readable values on
// failure.
std::string text(const QString& s) { return s.toStdString(); }

QStringList program(const QStringList& arguments) {
  // parseCommandLine expects the program's own name as the first argument, so each test prepends
  // one.
  return QStringList{QStringLiteral("pvq-rorir-cli")} + arguments;
}

// ---------------------------------------------------------------------------
// Calls that are wrong before anything is read: each says what is wrong.

struct UsageCase : pvq::test::Labelled {
  QStringList arguments;
  // The exact message expected; any rewording of a message in parseCommandLine must be matched
  // here.
  const char* error;
};

class WrongUsageTest : public testing::TestWithParam<UsageCase> {};

// Checks both the result and the full text of the message, so a case fails if some other check
// refuses the call first.
TEST_P(WrongUsageTest, SaysWhatIsWrong) {
  Invocation invocation;
  QString error;
  EXPECT_EQ(parseCommandLine(program(GetParam().arguments), &invocation, &error),
            Parsed::WrongUsage);
  EXPECT_EQ(text(error), GetParam().error);
}

// "UnknownOption" and "OptionWithoutItsValue" carry Qt's own wording, with its quotes changed to
// double quotes. The other messages come from parseCommandLine itself. "GenerateWithoutAPrefix"
// gives a colour but no prefix, so the error cannot be about ownership or argument count.
INSTANTIATE_TEST_SUITE_P(
    Cases, WrongUsageTest,
    testing::Values(
        UsageCase{"NoCommand", {}, "no command given: generate, check, history or restore"},
        UsageCase{"UnknownCommand",
                  {"gen", "car"},
                  "unknown command \"gen\": the commands are generate, check, history and "
                  "restore"},
        UsageCase{
            "UnknownOption", {"check", "car", "--frobnicate"}, "Unknown option \"frobnicate\"."},
        UsageCase{"OptionWithoutItsValue",
                  {"generate", "car", "--prefix"},
                  "Missing value after \"--prefix\"."},
        UsageCase{"GenerateWithoutAPrefix",
                  {"generate", "car", "--colour", "red"},
                  "generate needs --prefix PF (--prefix \"\" for an empty prefix)"},
        UsageCase{"GenerateWithoutACar",
                  {"generate", "--prefix", "PF"},
                  "generate takes CAR, not 0 arguments"},
        UsageCase{"GenerateWithTwoCars",
                  {"generate", "a", "b", "--prefix", "PF"},
                  "generate takes CAR, not 2 arguments"},
        UsageCase{"CheckWithoutAFile", {"check"}, "check takes CAR|FILE..., not 0 arguments"},
        UsageCase{"RestoreWithoutAVersion",
                  {"restore", "car"},
                  "restore takes CAR VERSION, not 1 argument"},
        UsageCase{"HistoryOfTwoCars", {"history", "a", "b"}, "history takes CAR, not 2 arguments"},
        UsageCase{"AnOptionOfAnotherCommand",
                  {"check", "car", "--prefix", "PF"},
                  "--prefix does not belong to the command \"check\""},
        UsageCase{"APrefixGivenTwice",
                  {"generate", "car", "--prefix", "PF", "--prefix", "XY"},
                  "--prefix is given more than once"},
        UsageCase{"DryRunWithOutput",
                  {"generate", "car", "--prefix", "PF", "--dry-run", "--output", "x.pvq"},
                  "--dry-run writes nothing, so it cannot go with --output"},
        UsageCase{"EmptyOutput",
                  {"generate", "car", "--prefix", "PF", "--output", ""},
                  "--output needs a file"},
        UsageCase{
            "EmptyDataFolder", {"history", "car", "--data-dir", ""}, "--data-dir needs a folder"},
        UsageCase{"NeighbourhoodCodePastTheColours",
                  {"generate", "car", "--prefix", "PF", "--colour", "red", "--colour", "blu",
                   "--neighbourhood", "3=XX"},
                  "--neighbourhood \"3=XX\": there is no code 3, since 2 colours are given"},
        UsageCase{
            "NeighbourhoodCodeWithOneColour",
            {"generate", "car", "--prefix", "PF", "--colour", "red", "--neighbourhood", "2=XX"},
            "--neighbourhood \"2=XX\": there is no code 2, since only 1 colour is given"},
        UsageCase{"NeighbourhoodCodeWithoutAPosition",
                  {"generate", "car", "--prefix", "PF", "--colour", "red", "--neighbourhood", "XX"},
                  "--neighbourhood \"XX\": expected K=CODE, with K the number of the code "
                  "counted from 1, as the list shows them"},
        UsageCase{"BadEscapeInTheRowSeparator",
                  {"generate", "car", "--prefix", "PF", "--row-separator", "a\\x"},
                  "--row-separator \"a\\x\": a backslash at character 2 must be followed by n, "
                  "r, t or another backslash"}),
    pvq::test::byLabel);

// ---------------------------------------------------------------------------

TEST(CommandLine, GenerateTakesEveryOptionInOrder) {
  Invocation invocation;
  QString error;
  // Mixes both spellings of colour and neighbourhood to show that aliases collect into one list in
  // the order typed. "\\r\\n" is the C++ way of writing the four typed characters backslash r
  // backslash n.
  ASSERT_EQ(parseCommandLine(program({"generate",        "ab12", "--prefix",        "PF",
                                      "--colour",        "red",  "--color",         "blu",
                                      "--colour",        "grn",  "--neighborhood",  "2=PFx",
                                      "--neighbourhood", "3=",   "--row-separator", "\\r\\n",
                                      "--data-dir",      "cars", "--output",        "out.pvq"}),
                             &invocation, &error),
            Parsed::Run)
      << text(error);
  EXPECT_EQ(invocation.command, Command::Generate);
  EXPECT_EQ(invocation.arguments, QStringList{"ab12"});
  // value_or("unset") turns a missing prefix into a visible mismatch instead of an exception from
  // value().
  EXPECT_EQ(text(invocation.prefix.value_or("unset")), "PF");
  // Values given as --colour and --color land in one list in the order typed.
  EXPECT_EQ(invocation.colours, QStringList({"red", "blu", "grn"}));
  ASSERT_EQ(invocation.neighbourhoodChanges.size(), 2u);
  EXPECT_EQ(invocation.neighbourhoodChanges[0].position, 2);
  EXPECT_EQ(text(invocation.neighbourhoodChanges[0].code), "PFx");
  // "3=" gives position 3 with an empty code; it is accepted because three colours were given.
  EXPECT_EQ(invocation.neighbourhoodChanges[1].position, 3);
  EXPECT_EQ(text(invocation.neighbourhoodChanges[1].code), "");
  // The typed escapes have been turned into real CR and LF characters.
  EXPECT_EQ(text(invocation.rowSeparator), "\r\n");
  EXPECT_EQ(text(invocation.dataDirectory), "cars");
  EXPECT_EQ(text(invocation.output.value_or("unset")), "out.pvq");
  EXPECT_FALSE(invocation.dryRun);
}

TEST(CommandLine, GenerateDefaultsToLineFeedAndTheDataFolder) {
  Invocation invocation;
  QString error;
  // "--prefix=" sets an empty prefix, which counts as given. --dry-run is legal here because no
  // --output is present.
  ASSERT_EQ(parseCommandLine(program({"generate", "ab12", "--prefix=", "--dry-run"}), &invocation,
                             &error),
            Parsed::Run)
      << text(error);
  EXPECT_EQ(text(invocation.prefix.value_or("unset")), "");
  // Without --row-separator, the separator stays at LF.
  EXPECT_EQ(text(invocation.rowSeparator), "\n");
  // An empty dataDirectory means --data-dir was never given; an explicitly empty one would have
  // been refused.
  EXPECT_TRUE(invocation.dataDirectory.isEmpty());
  EXPECT_TRUE(invocation.dryRun);
  EXPECT_FALSE(invocation.output.has_value());
}

// A script may need a colour code that looks like an option.
TEST(CommandLine, ValuesAfterTheirOptionMayBeginWithADash) {
  Invocation invocation;
  QString error;
  // "--colour=-1" attaches its value with '='. In "--colour --" the value is taken as is, even
  // though it is "--". The next "--" ends the options, so "-x.pvq" becomes a positional argument.
  ASSERT_EQ(parseCommandLine(program({"generate", "--prefix", "-P", "--colour=-1", "--colour", "--",
                                      "--", "-x.pvq"}),
                             &invocation, &error),
            Parsed::Run)
      << text(error);
  EXPECT_EQ(text(invocation.prefix.value_or("unset")), "-P");
  // Both values that start with a dash are kept as colours, in the order typed.
  EXPECT_EQ(invocation.colours, QStringList({"-1", "--"}));
  EXPECT_EQ(invocation.arguments, QStringList{"-x.pvq"}) << "after --, a car named -x.pvq";
}

TEST(CommandLine, HelpAndVersionWinOverEverythingElse) {
  Invocation invocation;
  QString error;
  // Help and Version are returned before the command is checked. A missing command or missing
  // prefix therefore does not matter here.
  EXPECT_EQ(parseCommandLine(program({"--help"}), &invocation, &error), Parsed::Help);
  // "-h" works after the command name, even though generate would otherwise need a prefix.
  EXPECT_EQ(parseCommandLine(program({"generate", "-h"}), &invocation, &error), Parsed::Help);
  EXPECT_EQ(parseCommandLine(program({"check", "--version"}), &invocation, &error),
            Parsed::Version);
  // "-v" is the short spelling of version and needs no command.
  EXPECT_EQ(parseCommandLine(program({"-v"}), &invocation, &error), Parsed::Version);
}

TEST(CommandLine, CheckTakesManyFilesAndACar) {
  Invocation invocation;
  QString error;
  // "check" has no upper limit on its arguments and is the only command that accepts --car.
  ASSERT_EQ(
      parseCommandLine(program({"check", "a", "b/c.pvq", "--car", "ab12"}), &invocation, &error),
      Parsed::Run)
      << text(error);
  EXPECT_EQ(invocation.command, Command::Check);
  // Both positional arguments after the command name are kept in the order typed.
  EXPECT_EQ(invocation.arguments, QStringList({"a", "b/c.pvq"}));
  EXPECT_EQ(text(invocation.carName.value_or("unset")), "ab12");
}

// ---------------------------------------------------------------------------

struct SeparatorCase : pvq::test::Labelled {
  // Written as a C++ literal, so "\\n" stands for the two typed characters backslash and n.
  const char* typed;
  const char* separator;
};

class RowSeparatorTest : public testing::TestWithParam<SeparatorCase> {};

TEST_P(RowSeparatorTest, EscapesStandForTheirCharacters) {
  QString separator, error;
  // QString::fromUtf8 turns the literal into the QString the function takes.
  ASSERT_TRUE(unescapeRowSeparator(QString::fromUtf8(GetParam().typed), &separator, &error))
      << text(error);
  EXPECT_EQ(text(separator), GetParam().separator);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RowSeparatorTest,
    testing::Values(SeparatorCase{"LF", "\\n", "\n"}, SeparatorCase{"CRLF", "\\r\\n", "\r\n"},
                    SeparatorCase{"CR", "\\r", "\r"}, SeparatorCase{"Tab", "\\t", "\t"},
                    SeparatorCase{"Backslash", "\\\\", "\\"},
                    SeparatorCase{"BackslashThenN", "\\\\n", "\\n"}, SeparatorCase{"Empty", "", ""},
                    SeparatorCase{"PlainCharacters", ";|", ";|"},
                    SeparatorCase{"ARealLF", "\n", "\n"}),
    pvq::test::byLabel);

TEST(RowSeparator, LoneBackslashAtTheEndIsRefused) {
  // The separator is preset to "kept" so the test can show that a refused input leaves the
  // caller's value untouched.
  QString separator = "kept", error;
  // The input is backslash n followed by a lone backslash. The escape at characters 1 and 2
  // succeeds, and the trailing backslash at character 3 is refused.
  EXPECT_FALSE(unescapeRowSeparator("\\n\\", &separator, &error));
  EXPECT_EQ(text(error),
            "--row-separator \"\\n\\\": a backslash at character 3 must be followed by n, r, t "
            "or another backslash");
  EXPECT_EQ(text(separator), "kept");
}

struct ChangeCase : pvq::test::Labelled {
  const char* typed;
  int position;  // 0: refused
  const char* code;
};

class NeighbourhoodChangeTest : public testing::TestWithParam<ChangeCase> {};

TEST_P(NeighbourhoodChangeTest, ReadsPositionAndCode) {
  NeighbourhoodChange change;
  QString error;
  const bool parsed = parseNeighbourhoodChange(GetParam().typed, &change, &error);
  // A position of 0 marks a case that should be refused, since no accepted input yields 0.
  EXPECT_EQ(parsed, GetParam().position != 0) << text(error);
  if (parsed) {
    EXPECT_EQ(change.position, GetParam().position);
    EXPECT_EQ(text(change.code), GetParam().code);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NeighbourhoodChangeTest,
    testing::Values(ChangeCase{"Plain", "2=PFx", 2, "PFx"}, ChangeCase{"EmptyCode", "1=", 1, ""},
                    ChangeCase{"CodeHoldingEquals", "10=a=b", 10, "a=b"},
                    ChangeCase{"LeadingZero", "02=x", 2, "x"}, ChangeCase{"Zero", "0=x", 0, ""},
                    ChangeCase{"Negative", "-1=x", 0, ""}, ChangeCase{"PlusSign", "+1=x", 0, ""},
                    ChangeCase{"Space", " 1=x", 0, ""}, ChangeCase{"NoPosition", "=x", 0, ""},
                    ChangeCase{"NoEqualsSign", "1", 0, ""},
                    ChangeCase{"TooLarge", "99999999999=x", 0, ""}),
    pvq::test::byLabel);

}  // namespace
}  // namespace pvq::cli
