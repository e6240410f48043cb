// The floor of a process: a trivial C++ program, built with the compiler and flags of
// korvel-cli, that prints one line. bench/run times korvel-cli against it.

#include <iostream>

int main()
{
    std::cout << "korvel\n";
    return 0;
}
