// Platform controls.
