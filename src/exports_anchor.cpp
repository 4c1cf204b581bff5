// The library's code lives in its modules; this file only gives the shared target a source.
