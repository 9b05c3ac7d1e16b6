// SPDX-License-Identifier: MIT
#include "cli/help_text.h"

namespace pvq::cli {

// Returns one fixed raw string literal, so the backslashes in "\n, \r, \t and \\" reach the reader
// as typed rather than as escapes. The leading "Usage:" line and the section headings ending in a
// colon ("Commands:", "Rules of generate:" and the others) are the layout the header says the
// manual page maker reads, so a new section needs the same "Words:" heading and two-space indent.
// The limits quoted here (32767 rows, 12 cells, 30 seconds) and the statuses 0, 1 and 2 from
// ExitStatus are plain text that nothing checks, so a change in the code needs a matching edit
// here.
QString helpText() {
  return QStringLiteral(
      R"(Usage: pvq-rorir-cli generate CAR --prefix PF --colour C... [OPTIONS]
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
                        stand for LF, CR, tab and a backslash. As in the
                        window, only one character ends rows: with a longer
                        SEP only commas end cells, but rows end with SEP.
  --dry-run             Write nothing at all: no backup, no version, no car
                        file; print the summary.
  --output FILE         Write the result to FILE instead of the car file,
                        which is left alone; the backup and the loaded
                        version are still made, as any load makes them.
  --allow-duplicate-names
                        Generate even when a new row would get the name of
                        another row (see rule 15); refused without it.

Options of check:
  --car NAME            Also count the rows of the car NAME.

Options of every command:
  --data-dir DIR        Look for car files in DIR instead of the data folder.
  -h, --help            Print this help.
  -v, --version         Print the version.

Rules of generate:
  1.   The car file is CAR.pvq in the data folder, found ignoring case as
       Windows finds it; no byte of it is converted.
  2.   Load reads it, writes its backup CAR.BAK and keeps a version of it.
  3.   Each colour gets the neighbourhood code PF + the colour's first letter.
  4.   --neighbourhood K=CODE then replaces code K; a later one for K wins.
  5.   The first colour is the car's own: it gets no variants.
  6.   A car row is a row whose cell 0 begins with CAR, ignoring case.
  7.   Case is ignored by the rule of the code page, Windows-1252, accents too.
  8.   Every row after the first that is not a car row gets PF as its cell 1.
  9.   Each colour from the second on copies every car row to a new last row.
  10.  A copy is named CAR as typed + the colour + the rest of the row's cell 0.
  11.  A copy's cell 1 is its colour's neighbourhood code; cells 2-11 are kept.
  12.  Cell 7 of a car row names its newest copy; a copy's, the one before.
  13.  The text is "n", then each row's 12 cells joined by ",", then SEP.
  14.  A row short of its 12 cells (a ragged table) is refused; nothing written.
  15.  A copy named as another row is, ignoring case, or as another copy of the
       same run is refused unless --allow-duplicate-names: nothing written.
  16.  A result of more than 32767 rows is refused: nothing is written.
  17.  Names and codes are read in the locale's encoding, then as Windows-1252.
  18.  A character Windows-1252 cannot hold is refused, with its position.
  19.  A comma, CR, LF or SEP in PF or in a code from the second on is refused,
       with its position: it would break its cell.
  20.  Save replaces the car file atomically: a failed save leaves it whole.
  21.  Save keeps the file it replaces as a version.
  22.  --output is written atomically too; its old content is not kept. A new
       file gets the car file's permissions. FILE may not be the backup, nor
       lead by a link to the backup or the car file.
  23.  The summary: rows before and after, rows given the prefix, variant rows
       appended and cell-7 links written.

Rules of check:
  1.   A plain name is a car in the data folder; a name with a path separator
       or ending in .pvq is a file.
  2.   Files are read as generate reads them, with LF as the row separator.
  3.   It reports the rows against the limit of 32767.
  4.   It reports the line-end style: LF, CR LF, CR or mixed.
  5.   It reports the first short row and the first long row, if any.
  6.   It says whether only the final line end is missing.
  7.   It reports stray CRs: a CR that does not stand right before an LF.
  8.   With --car NAME it reports the number of car rows of NAME.
  9.   It reports row names that several rows share, ignoring case.
  10.  A file is sound when it can be read, holds 1 to 32767 rows of 12 cells,
       has all LF or all CR LF line ends, no stray CR, no name shared by two
       rows, and a car row of NAME.

Rules of history and restore:
  1.   Versions are kept per user; the window and this program share them.
  2.   A load keeps the bytes it read; a save keeps the file it replaces; the
       window keeps text it is about to throw away unsaved as "unsaved".
  3.   history lists them newest first: id, local time, kind, size in bytes.
  4.   history of a car with neither a car file nor a version is an error.
  5.   restore CAR VERSION puts version VERSION (an id history lists) back
       with the atomic save, which keeps the file it replaces as a version.
  6.   Only regular files no larger than a car file, named as versions are
       named, are versions; history names anything else under such a name,
       with the reason, on standard error, and restore refuses it.
  7.   Saves of one car take turns, whichever program makes them: each keeps
       the file the one before wrote. A run waits at most 30 seconds for its
       turn, then goes on without the history and says so.

Data folder:
  Windows      c:\zod\shop\mtl\
  other        drive_c/zod/shop/mtl/ in the folder WINEPREFIX names, or in
               ~/.wine when WINEPREFIX is not set; --data-dir DIR instead.

Exit status:
  0    Success: done, or every file checked is sound.
  1    A problem found, or the operation refused by a rule of the car files
       (a character they cannot hold, a name that cannot name a file, a
       table that cannot be read, a ragged table, too many rows).
  2    Wrong usage, or a file that could not be read or written (standard
       output included).
Messages go to standard error behind "pvq-rorir-cli: ".
)");
}

// Adjacent string literals join at compile time, so PVQ_VERSION must be defined as a string
// literal when this file is built, or it does not compile. The program name is written out here
// rather than taken from kProgramName, so a rename must change both.
QString versionText() { return QStringLiteral("pvq-rorir-cli " PVQ_VERSION); }

}  // namespace pvq::cli
