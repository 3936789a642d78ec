// A trivial C++ program, the yardstick of the start benchmark: the C++ runtime loads and one
// line is written.
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    std::cout << std::string(argc > 1 ? argv[1] : "") << '\n';
}
