#pragma once
// The grid's rows of a file that keeps its layout: section rows drawn bold
// (by the row's look, not by a font of the item, which its keys would
// follow), values only where the file has a line for them, a comment after
// a value in the row's hint, and a new row added beside the current one,
// where a save writes its line. In the plain
// format none of it applies: the grid does as it always does.

#include <functional>

class TLxItemListEditor;
class TLxLayoutDocument;

// Document gives the current layout document, nullptr in the plain format.
void ConnectLayoutRows(TLxItemListEditor* Grid, std::function<TLxLayoutDocument*()> Document);
