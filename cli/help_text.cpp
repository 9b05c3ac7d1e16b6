#include "cli/help_text.h"

namespace pvq::cli {

QString helpText() {
  return QStringLiteral(
      R"(Usage: pvq-rorir-cli generate CAR --prefix PF --colour C1 --colour C2 ... [OPTIONS]
  or:  pvq-rorir-cli check CAR|FILE... [--car NAME] [--data-dir DIR]
  or:  pvq-rorir-cli history CAR [--data-dir DIR]
  or:  pvq-rorir-cli restore CAR VERSION [--data-dir DIR]
Prepares colour variants of a car in the car's file, checks car files, and
lists and restores the versions kept of them: the work of the PVQ Rorir
window, from a script. It never prompts and never reads its input, so a
script without a terminal never waits on it.

Commands:
  generate CAR          Load the car file of CAR, Add each colour, Change
                        each neighbourhood code asked for, Generate File and
                        Save, by the rules of the window; print a summary.
  check CAR|FILE...     Report on each file; change nothing.
  history CAR           List the versions kept of the car file of CAR.
  restore CAR VERSION   Put a version kept of the car file back in its place.

Options of generate:
  --prefix PF           The prefix; required (--prefix "" for none).
  --colour C            A colour code (also --color); one for each colour, in
                        the order the window's list would show them.
  --neighbourhood K=CODE
                        Change the K-th neighbourhood code, counted from 1,
                        to CODE (also --neighborhood); may be repeated.
  --row-separator SEP   The row separator instead of LF; \n, \r, \t and \\
                        stand for LF, CR, tab and a backslash ("\r\n").
  --dry-run             Write nothing at all: no backup, no version, no car
                        file; print the summary.
  --output FILE         Write the result to FILE instead of the car file,
                        which is left alone; the backup and the loaded
                        version are still made, as any load makes them.

Options of check:
  --car NAME            Also count the rows of the car NAME.

Options of every command:
  --data-dir DIR        Look for car files in DIR instead of the data folder.
  -h, --help            Print this help.
  -v, --version         Print the version.

Rules of generate:
  The car file is CAR.pvq in the data folder; its bytes are never converted.
  Load reads it, writes its backup CAR.BAK and keeps a version of it.
  Each colour gets the neighbourhood code PF + the colour's first character.
  --neighbourhood K=CODE then replaces code K; a later one for K wins.
  The first colour is the car's own: it gets no variants.
  A car row is a row whose cell 0 begins with CAR, ignoring case.
  Case is ignored by the code page's rule (Windows-1252), letters with accents too.
  Every row after the first that is not a car row gets PF as its cell 1.
  Each colour from the second on copies every car row to a new row at the end.
  A copy is named CAR as typed + the colour + the rest of the row's cell 0.
  A copy's cell 1 is its colour's neighbourhood code; cells 2 to 11 are copied.
  Cell 7 of a car row names its newest copy; each copy's names the one before.
  The text is "n", then each row's 12 cells joined by "," and the separator.
  A row short of its 12 cells (a ragged table) is refused: nothing is written.
  A result of more than 32767 rows is refused: nothing is written.
  Names and codes are read in the locale's encoding and converted to Windows-1252.
  A character Windows-1252 cannot hold is refused, with its position.
  Save replaces the car file atomically: a failed save leaves it whole.
  Save keeps the file it replaces as a version.
  --output is written atomically too, and its old content is not kept.
  The summary: rows before and after, rows given the prefix, variant rows
  appended and cell-7 links written.

Rules of check:
  A plain name is a car in the data folder; a name with a path separator
  or ending in .pvq is a file.
  Files are read as generate reads them, with LF as the row separator.
  It reports the rows against the limit of 32767.
  It reports the line-end style: LF, CR LF, CR or mixed.
  It reports the first short row and the first long row, if any.
  It says whether only the final line end is missing.
  It reports stray CRs: a CR that does not stand right before an LF.
  With --car NAME it reports the number of car rows of NAME.
  A file is sound when it can be read, holds 1 to 32767 rows of 12 cells,
  has all LF or all CR LF line ends, no stray CR, and a car row of NAME.

Rules of history and restore:
  Versions are kept per user, and the window and this program share them.
  A load keeps the bytes it read; a save keeps the file it replaces.
  history lists them newest first: id, local time, kind and size in bytes.
  restore CAR VERSION puts version VERSION (an id that history lists) back
  with the atomic save, which keeps the file it replaces as a version.

Data folder:
  c:\zod\shop\mtl\ on Windows; on other systems drive_c/zod/shop/mtl/ in
  the folder named by WINEPREFIX, or in ~/.wine when it is not set.

Exit status:
  0   Success: done, or every file checked is sound.
  1   A problem found, or the operation refused by a rule of the car files
      (a character they cannot hold, a name that cannot name a file, a
      table that cannot be read, a ragged table, too many rows).
  2   Wrong usage, or a file that could not be read or written.
)");
}

QString versionText() { return QStringLiteral("pvq-rorir-cli " PVQ_VERSION); }

}  // namespace pvq::cli
