namespace Baizen { int appLinked() { return 1; } }
