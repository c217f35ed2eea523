namespace Baizen { int gameLinked() { return 1; } }
