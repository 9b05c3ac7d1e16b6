// SPDX-License-Identifier: MIT
#include "cli/command_line.h"

#include <QCommandLineParser>
#include <algorithm>
#include <array>
#include <vector>

namespace pvq::cli {

namespace {

// One entry per option the parser registers. All of `names` go into a single QCommandLineOption,
// so any spelling sets the same option. The code later looks the option up by `name`.
struct OptionKind {
  const char* name;  // the first of `names`, as messages show it
  std::vector<const char*> names;
  // A non-null valueName makes QCommandLineOption expect a value after the option. Without one the
  // option is a plain flag.
  const char* valueName;  // nullptr for a switch
  // QCommandLineParser accepts an option any number of times. The `once` entries are counted after
  // parsing, so a repeat is refused with a message instead of quietly taking one of the values.
  bool once;              // a value that makes no sense twice
};

// Every option is registered for every command. Whether a command may use the option is checked
// after parsing against CommandKind::options, so the message can name the command. For example,
// "check car --prefix PF" parses here and is refused there.
const std::array<OptionKind, 11> kOptions = {{
    {"help", {"h", "help"}, nullptr, false},
    {"version", {"v", "version"}, nullptr, false},
    {"data-dir", {"data-dir"}, "DIR", true},
    {"prefix", {"prefix"}, "PF", true},
    {"colour", {"colour", "color"}, "C", false},
    {"neighbourhood", {"neighbourhood", "neighborhood"}, "K=CODE", false},
    {"row-separator", {"row-separator"}, "SEP", true},
    {"dry-run", {"dry-run"}, nullptr, false},
    {"output", {"output"}, "FILE", true},
    {"allow-duplicate-names", {"allow-duplicate-names"}, nullptr, false},
    {"car", {"car"}, "NAME", true},
}};

// Positional arguments after the command's name must number from leastArguments to mostArguments.
// For example, "check" takes one or more and "restore" exactly two.
struct CommandKind {
  const char* name;
  Command command;
  std::vector<const char*> options;  // besides --data-dir, which every command takes
  const char* usage;                 // its arguments, as --help writes them
  qsizetype leastArguments;
  qsizetype mostArguments;  // -1: no limit
};

const std::array<CommandKind, 4> kCommands = {{
    {"generate",
     Command::Generate,
     {"prefix", "colour", "neighbourhood", "row-separator", "dry-run", "output",
      "allow-duplicate-names"},
     "CAR",
     1,
     1},
    {"check", Command::Check, {"car"}, "CAR|FILE...", 1, -1},
    {"history", Command::History, {}, "CAR", 1, 1},
    {"restore", Command::Restore, {}, "CAR VERSION", 2, 2},
}};

// Fills `error` only when the caller passed one, and always returns WrongUsage, so each check can
// end with `return wrong(...)`.
Parsed wrong(QString* error, const QString& why) {
  if (error) *error = why;
  return Parsed::WrongUsage;
}

// Qt's parser words its messages as sentences with names in single quotes
// ("Unknown option 'x'."); the program's own have names in double quotes.
QString withDoubleQuotes(QString message) { return message.replace(u'\'', u'"'); }

// plural(1, "argument", "arguments") gives "1 argument", and plural(0, ...) gives "0 arguments".
QString plural(qsizetype n, const char* one, const char* many) {
  return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

}  // namespace

// Reads `typed` left to right and builds the result in a local string. `*separator` is written
// only on success, so on failure it keeps whatever the caller had. Empty input gives an empty
// separator.
bool unescapeRowSeparator(const QString& typed, QString* separator, QString* error) {
  QString out;
  for (qsizetype i = 0; i < typed.size(); ++i) {
    if (typed[i] != u'\\') {
      out += typed[i];
      continue;
    }
    // Past the end of the string `next` is a null QChar, which reaches the default case. A
    // trailing lone backslash is therefore refused: in "\n\" the last backslash is character 3.
    const QChar next = i + 1 < typed.size() ? typed[i + 1] : QChar();
    switch (next.unicode()) {
      case u'n':
        out += u'\n';
        break;
      case u'r':
        out += u'\r';
        break;
      case u't':
        out += u'\t';
        break;
      case u'\\':
        out += u'\\';
        break;
      default:
        // The reported position counts from 1. In "a\x" the backslash sits at i = 1 and is
        // reported as character 2.
        if (error)
          *error = QStringLiteral(
                       "--row-separator \"%1\": a backslash at character %2 must be followed "
                       "by n, r, t or another backslash")
                       .arg(typed)
                       .arg(i + 1);
        return false;
    }
    // Skips the escaped character so it is not read again. Typed "\\n" therefore gives a backslash
    // followed by n, not a backslash and LF.
    ++i;
  }
  *separator = out;
  return true;
}

bool parseNeighbourhoodChange(const QString& typed, NeighbourhoodChange* change, QString* error) {
  // Only the first '=' splits position from code, so the code may itself hold '='.
  const qsizetype equals = typed.indexOf(u'=');
  bool isNumber = false;
  // Requiring equals > 0 refuses "=x" (equals is 0) and "1" (equals is -1) before any number is
  // read. toInt reports failure when the value overflows int, so "99999999999=x" is refused as
  // well.
  const int position = equals > 0 ? typed.left(equals).toInt(&isNumber) : 0;
  // toInt takes a sign and surrounding spaces; a position is plain digits.
  const bool plainDigits =
      equals > 0 && std::all_of(typed.begin(), typed.begin() + equals,
                                [](QChar c) { return c >= u'0' && c <= u'9'; });
  // A position below 1 is refused, so "0=x" fails. Leading zeros pass the digit check, so "02=x"
  // gives position 2.
  if (!isNumber || !plainDigits || position < 1) {
    if (error)
      *error = QStringLiteral(
                   "--neighbourhood \"%1\": expected K=CODE, with K the number of the code "
                   "counted from 1, as the list shows them")
                   .arg(typed);
    return false;
  }
  change->position = position;
  // Everything after the first '=' is the code: "10=a=b" gives "a=b", and "1=" gives an empty
  // code.
  change->code = typed.mid(equals + 1);
  return true;
}

// Checks run in a fixed order. Qt's own parse errors come first. Help and version follow, before
// any command is looked at, so "generate -h" gives Help without a prefix. Then the command name,
// option ownership, repeats, argument count, and finally the values of generate. `*invocation` is
// assigned only when Run is returned.
Parsed parseCommandLine(const QStringList& arguments, Invocation* invocation, QString* error) {
  QCommandLineParser parser;
  for (const OptionKind& kind : kOptions) {
    QStringList names;
    for (const char* name : kind.names) names << QLatin1String(name);
    QCommandLineOption option(names);
    if (kind.valueName) option.setValueName(QLatin1String(kind.valueName));
    parser.addOption(option);
  }
  // Qt's message, such as "Unknown option 'frobnicate'.", is passed on with its quotes turned to
  // double quotes.
  if (!parser.parse(arguments)) return wrong(error, withDoubleQuotes(parser.errorText()));
  if (parser.isSet(QStringLiteral("help"))) return Parsed::Help;
  if (parser.isSet(QStringLiteral("version"))) return Parsed::Version;

  QStringList positional = parser.positionalArguments();
  if (positional.isEmpty())
    return wrong(error, QStringLiteral("no command given: generate, check, history or restore"));
  // The first positional argument is the command's name; the remaining ones become the command's
  // arguments.
  const QString name = positional.takeFirst();
  const CommandKind* command = nullptr;
  for (const CommandKind& kind : kCommands)
    if (name == QLatin1String(kind.name)) command = &kind;
  if (!command) {
    return wrong(error, QStringLiteral("unknown command \"%1\": the commands are generate, check, "
                                       "history and restore")
                            .arg(name));
  }

  // --data-dir is skipped because every command accepts it. Any other option that was set must
  // appear in the chosen command's list.
  for (const OptionKind& kind : kOptions) {
    const QString option = QLatin1String(kind.name);
    if (!parser.isSet(option) || option == u"data-dir") continue;
    if (std::none_of(command->options.begin(), command->options.end(),
                     [&](const char* name) { return option == QLatin1String(name); })) {
      return wrong(error, QStringLiteral("--%1 does not belong to the command \"%2\"")
                              .arg(option, QLatin1String(command->name)));
    }
  }
  for (const OptionKind& kind : kOptions) {
    const QString option = QLatin1String(kind.name);
    // values() returns one entry per occurrence, so "--prefix PF --prefix XY" counts 2.
    if (kind.once && parser.values(option).size() > 1)
      return wrong(error, QStringLiteral("--%1 is given more than once").arg(option));
  }

  const qsizetype count = positional.size();
  // A mostArguments of -1 removes the upper bound. For example, "check" with no files gives "check
  // takes CAR|FILE..., not 0 arguments".
  if (count < command->leastArguments ||
      (command->mostArguments >= 0 && count > command->mostArguments)) {
    return wrong(error, QStringLiteral("%1 takes %2, not %3")
                            .arg(QLatin1String(command->name), QLatin1String(command->usage),
                                 plural(count, "argument", "arguments")));
  }

  Invocation result;
  result.command = command->command;
  result.arguments = positional;
  // value() is empty when the option is absent. Refusing an explicitly empty --data-dir keeps an
  // empty dataDirectory meaning only "not given".
  result.dataDirectory = parser.value(QStringLiteral("data-dir"));
  if (parser.isSet(QStringLiteral("data-dir")) && result.dataDirectory.isEmpty())
    return wrong(error, QStringLiteral("--data-dir needs a folder"));

  if (command->command == Command::Generate) {
    // isSet tells "--prefix=" (an empty prefix, which is allowed) apart from no --prefix at all,
    // which is refused.
    if (!parser.isSet(QStringLiteral("prefix"))) {
      return wrong(error, QStringLiteral("generate needs --prefix PF (--prefix \"\" for an "
                                         "empty prefix)"));
    }
    result.prefix = parser.value(QStringLiteral("prefix"));
    result.colours = parser.values(QStringLiteral("colour"));
    // Changes are kept in the order typed. Each position must be within the number of --colour
    // values given: with two colours, "3=XX" is refused.
    for (const QString& typed : parser.values(QStringLiteral("neighbourhood"))) {
      NeighbourhoodChange change;
      // parseNeighbourhoodChange has already written the message into `error`.
      if (!parseNeighbourhoodChange(typed, &change, error)) return Parsed::WrongUsage;
      if (change.position > result.colours.size()) {
        return wrong(error,
                     QStringLiteral("--neighbourhood \"%1\": there is no code %2, since %3 "
                                    "given")
                         .arg(typed)
                         .arg(change.position)
                         .arg(result.colours.size() == 1
                                  ? QStringLiteral("only 1 colour is")
                                  : QStringLiteral("%1 colours are").arg(result.colours.size())));
      }
      result.neighbourhoodChanges.push_back(change);
    }
    // When the option is absent, rowSeparator keeps Invocation's default of LF.
    if (parser.isSet(QStringLiteral("row-separator")) &&
        !unescapeRowSeparator(parser.value(QStringLiteral("row-separator")), &result.rowSeparator,
                              error)) {
      return Parsed::WrongUsage;
    }
    result.dryRun = parser.isSet(QStringLiteral("dry-run"));
    result.allowDuplicateNames = parser.isSet(QStringLiteral("allow-duplicate-names"));
    if (parser.isSet(QStringLiteral("output"))) {
      result.output = parser.value(QStringLiteral("output"));
      // An empty --output is reported before the clash with --dry-run, so giving both with an
      // empty file name reports the empty file.
      if (result.output->isEmpty()) return wrong(error, QStringLiteral("--output needs a file"));
      if (result.dryRun) {
        return wrong(error, QStringLiteral("--dry-run writes nothing, so it cannot go with "
                                           "--output"));
      }
    }
  }
  // Only "check" lists --car, so the ownership loop has already refused it for any other command.
  if (parser.isSet(QStringLiteral("car"))) result.carName = parser.value(QStringLiteral("car"));

  *invocation = std::move(result);
  return Parsed::Run;
}

}  // namespace pvq::cli
