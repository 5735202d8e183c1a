// A shared library opened while the program runs: its exports are found by
// name, a missing file or one that is no library does not open, and the
// library is closed exactly when its last owner goes.
#include "graphics/loadable_module.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "module_files.hpp"

namespace filtr {
namespace {

using testing::Residence;
using testing::ResidenceOf;
using testing::TestModulePath;
using testing::Unloading;
using testing::UnloadingInThisRun;

using Answer = int();

TEST(LoadableModuleTest, FindsAFunctionTheLibraryExports) {
  const auto module = LoadableModule::Open(TestModulePath());
  ASSERT_TRUE(module);
  Answer* answer = module->FunctionNamed<Answer>("filtr_test_module_answer");
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);
}

TEST(LoadableModuleTest, FindsNoFunctionTheLibraryDoesNotExport) {
  const auto module = LoadableModule::Open(TestModulePath());
  ASSERT_TRUE(module);
  EXPECT_EQ(module->FunctionNamed<Answer>("filtr_open_window_display"), nullptr);
}

TEST(LoadableModuleTest, AMissingFileDoesNotOpen) {
  EXPECT_FALSE(LoadableModule::Open(testing::MissingModulePath()));
}

TEST(LoadableModuleTest, AFileThatIsNoLibraryDoesNotOpen) {
  const testing::NotAModuleFile file;
  EXPECT_FALSE(LoadableModule::Open(file.Path()));
}

TEST(LoadableModuleTest, TheLibraryIsClosedWithItsHandle) {
  ASSERT_EQ(ResidenceOf(TestModulePath()), Residence::NotLoaded);
  {
    const auto module = LoadableModule::Open(TestModulePath());
    ASSERT_TRUE(module);
    EXPECT_EQ(ResidenceOf(TestModulePath()), Residence::Loaded);
  }
  if (UnloadingInThisRun() == Unloading::ClosingKeepsLoaded)
    GTEST_SKIP() << "dlclose keeps libraries loaded in this run";
  EXPECT_EQ(ResidenceOf(TestModulePath()), Residence::NotLoaded);
}

TEST(LoadableModuleTest, AMovedHandleKeepsTheLibraryOpenUntilItGoes) {
  auto first = LoadableModule::Open(TestModulePath());
  ASSERT_TRUE(first);
  std::optional<LoadableModule> second(std::move(*first));
  first.reset();
  EXPECT_EQ(ResidenceOf(TestModulePath()), Residence::Loaded);
  EXPECT_EQ(second->FunctionNamed<Answer>("filtr_test_module_answer")(), 42);
  second.reset();
  if (UnloadingInThisRun() == Unloading::ClosingKeepsLoaded)
    GTEST_SKIP() << "dlclose keeps libraries loaded in this run";
  EXPECT_EQ(ResidenceOf(TestModulePath()), Residence::NotLoaded);
}

TEST(LoadableModuleTest, AssigningOverAHandleClosesWhatItHeld) {
  auto kept = LoadableModule::Open(TestModulePath());
  auto replaced = LoadableModule::Open(TestModulePath());
  ASSERT_TRUE(kept && replaced);
  *replaced = std::move(*kept);  // two references to the library become one
  kept.reset();
  EXPECT_EQ(ResidenceOf(TestModulePath()), Residence::Loaded);
  replaced.reset();
  if (UnloadingInThisRun() == Unloading::ClosingKeepsLoaded)
    GTEST_SKIP() << "dlclose keeps libraries loaded in this run";
  EXPECT_EQ(ResidenceOf(TestModulePath()), Residence::NotLoaded);
}

}  // namespace
}  // namespace filtr
