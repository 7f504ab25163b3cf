// Grid component of the item list editor.
