// Preloaded into the sanitizer test runs: dlclose leaves every library
// loaded.
//
// LeakSanitizer looks for leaks when the process ends. By then SDL has
// unloaded the graphics drivers it opened, and the program has closed the
// window display module and SDL with it, so what they still hold looks
// leaked and their allocation stacks name no library; no suppression can
// match them, however narrow. Kept loaded, what they hold stays reachable,
// and the stacks of the allocations third-party libraries really lose name
// those libraries, so that leak_suppressions.txt can name them one by one.
// Nothing of the program unloads a library it still uses, so nothing else
// changes.
extern "C" int dlclose(void*) {
  return 0;
}
