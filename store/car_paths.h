// SPDX-License-Identifier: MIT
#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace pvq {

// Where car files live, as the files' own tooling names it. Paths are the
// directory, the car name and the extension plainly concatenated.
inline constexpr char kDataDirectory[] = "c:\\zod\\shop\\mtl\\";
inline constexpr char kCarFileExtension[] = ".pvq";
inline constexpr char kBackupFileExtension[] = ".BAK";

// The data directory on this host. On Windows it is kDataDirectory as it
// stands. Elsewhere drive c: is the drive_c folder of the compatibility
// prefix the user's tools use: $WINEPREFIX/drive_c when WINEPREFIX is set,
// ~/.wine/drive_c otherwise, with "/" for "\".
QString hostDataDirectory(const QProcessEnvironment& environment);

// Why `carName` cannot name a file, or an empty string when it can. A name
// with a path separator, a wildcard, a quote, a control character or a
// reserved device name would read or write somewhere other than the data
// directory, or nowhere at all; a name too long for the file system, with
// room for the temporary file a save writes first, could not be saved.
QString carNameProblem(const QString& carName);

}  // namespace pvq
