// Linked into the programs of the sanitizer build only (cmake/ZorimSanitize.cmake).
//
// LeakSanitizer reports what nothing reachable points to when a program ends, and a loaded
// module's own variables count as reachable. A library that keeps what it allocated once per
// process in its variables and is then unloaded before the end would leave that memory as a
// leak with frames no one can name: the graphics driver, which the X connection unloads as
// the application closes, keeps a processor-topology table so on some processors. Here no
// module is unloaded: this program's dlclose, exported, is the one every library calls, and
// the program's own leaks are still reported.
extern "C" int dlclose(void*)
{
    return 0;
}
