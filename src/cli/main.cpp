// The `oddsmill` command.
int main() { return 0; }
