// Support library of the item list editor (queue, matcher, delta font).
