// Test support: the smallest loadable module, with one export of its own
// and no window display entry point.
extern "C" [[gnu::visibility("default")]] int filtr_test_module_answer() {
  return 42;
}
