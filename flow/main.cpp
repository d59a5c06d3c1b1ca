// Entry point: placeholder until the description flow and the terminal host
// land.
int main() { return 0; }
