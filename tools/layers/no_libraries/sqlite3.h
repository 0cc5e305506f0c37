// Game code reaches this library through platform/ only (see the README's layers).
#error "game code includes platform/*.h, never SQLite, pugixml or SDL"
