#pragma once
// Grid vocabulary shared by widget-free code (the item model) and the draw
// grid of the controls library.

// How a cell's in-place editor edits: plain text, text with an ellipsis
// button, or text with a drop-down pick list.
enum class TEditStyle { esSimple, esEllipsis, esPickList };
