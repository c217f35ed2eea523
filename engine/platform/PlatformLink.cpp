// Keeps the platform library non-empty while backends are added.
namespace eng {
int platformLinked() {
    return 1;
}
} // namespace eng
