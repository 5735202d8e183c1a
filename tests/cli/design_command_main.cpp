// A stand-in for the program's entry in the batch tests: `filtr_design_cli
// design ...` runs the design command as `filtr design ...` does.
#include "cli/design_command.hpp"

int main(int argc, char** argv) {
  return filtr::RunDesignCommand(argc, argv);
}
