// The game's entry point: the application over the SDL window.
int main() { return 0; }
