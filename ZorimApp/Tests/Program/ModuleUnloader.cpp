// Loads the library named by its argument, has it allocate its table, unloads it and ends.
#include <dlfcn.h>
#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 2)
        return 2;
    void* module = dlopen(argv[1], RTLD_NOW);
    if (!module) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    using Table = void* (*)();
    const auto table = reinterpret_cast<Table>(dlsym(module, "onceAllocatedTable"));
    if (!table || !table())
        return 2;
    dlclose(module);
    return 0;
}
