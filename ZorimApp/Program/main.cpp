#include "State/ZorimAppEntry.h"

// Hands the process arguments to runZorimApp and exits with its result.
int main(int argc, char* argv[])
{
    return runZorimApp(argc, argv);
}
