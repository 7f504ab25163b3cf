// Item model of the item list editor.
