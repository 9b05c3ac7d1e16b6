// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <string_view>

#include "codepage/code_page.h"

// The window's own sentences, shared by its handlers' files.
namespace pvq::window_texts {

// The history window tests keep their own word-for-word copies of this sentence, kSaveFailed and
// kChangedOnDisk, and compare against them, so changing any of the three means changing the tests
// too.
inline const QString kLoadFailed = QStringLiteral("Error with load.  Check the name");
inline const QString kPrefixPrompt = QStringLiteral(
    "Please enter your 2 letter prefix.  This is used for the Neighborhood.  You can "
    "change it later if you wish");
inline const QString kNameChangedQuestion = QStringLiteral(
    "The car name box has been changed since load.  The file written will have the name "
    "in the car name box.  Note that all files ARE backed up as soon as you hit the load "
    "button.  SHOULD I WRITE THE FILE USING THE NAME THATS IN THE BOX?");
inline const QString kSaveFailed = QStringLiteral(
    "Error saving.  I know this is a brief message but i have no idea what could have "
    "gone wrong to get it.");
inline const QString kSaveSucceeded = QStringLiteral("Save successful");
// This is asked before a save would replace a car file that changed on disk after the load. A No
// answer leaves the changed file in place.
inline const QString kChangedOnDisk = QStringLiteral(
    "The car file changed on disk since it was loaded. Replace it with the text in the box? The "
    "file as it was loaded and the file as it is now are kept in the version history either "
    "way.");
inline const QString kDone = QStringLiteral("Done");
// Generate File's refusals: this line, and why under it.
inline const QString kNotGenerated = QStringLiteral("The variants were not generated.");
// This is the details line under the duplicate-name question. A No answer leaves the table and its
// text unchanged.
inline const QString kGenerateAnyway = QStringLiteral("Generate anyway?");
// mayClose shows this through askSaveDiscardCancel only when hasUnsavedText finds that the encoded
// text differs from the saved bytes.
inline const QString kUnsavedOnClose =
    QStringLiteral("The table text has changes that were not saved.");
// The Discard case matches keepUnsavedText, which stores the text as an Unsaved version before the
// window closes.
inline const QString kUnsavedOnCloseDetails = QStringLiteral(
    "Save writes them to the car file, as the Save button does. Discard closes the window; "
    "the text is then kept only among the car's earlier versions.");

// Car file bytes are decoded through the same code page that hasUnsavedText encodes with. That is
// what lets text loaded unchanged compare equal to the saved bytes.
inline QString fromBytes(std::string_view bytes) { return decodeCodePage(bytes); }

// A reason the core words as the rest of a sentence, as a sentence of its
// own.
inline QString asSentence(QString reason) {
  // Only the first UTF-16 unit is raised, and an empty reason comes back empty. For example, "the
  // text holds no row" becomes "The text holds no row". The argument is a copy, so the caller's
  // string is unchanged.
  if (!reason.isEmpty()) reason[0] = reason[0].toUpper();
  return reason;
}

}  // namespace pvq::window_texts
