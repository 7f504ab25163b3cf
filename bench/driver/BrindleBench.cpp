// Benchmarks and a headless load/save driver.
int main() { return 0; }
