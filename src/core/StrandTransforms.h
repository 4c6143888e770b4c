#pragma once

#include <QString>

#include "core/SequenceList.h"

// tSequenceList::ReverseComplementDNA and tSequenceList::RevertSequence are defined in
// StrandTransforms.cpp beside the records built from them.

namespace duvanet::core {

/// Appended to a record's name by reverseComplementRecord.
inline const QString kReverseComplementSuffix = QStringLiteral(" (reverse complement)");

/// The IUPAC reverse complement of a record (ReverseComplementDNA: characters outside the table
/// stay at their mirrored place), named after its source with " (reverse complement)" appended.
/// The source's data is turned in place, so a record passed by moving is not copied.
tSequence reverseComplementRecord(tSequence source);

/// Code units [from, from + count) of the reverse complement of source, as ReverseComplementDNA
/// writes it, into out: a long sequence's reverse complement can be written out in pieces.
void reverseComplementPiece(QStringView source, qsizetype from, qsizetype count, char16_t* out);

}  // namespace duvanet::core
