#pragma once
// A unified diff of two texts by lines, as `diff -u` prints it: what
// --dry-run shows instead of writing.

#include <QByteArray>

// The diff of Old and New under the headers "--- OldName" and "+++ NewName";
// empty when the texts are the same. Context lines around each change: 3.
QByteArray UnifiedDiff(const QByteArray& Old, const QByteArray& New, const QByteArray& OldName,
                       const QByteArray& NewName);
