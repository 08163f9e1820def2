#pragma once
// A path taken before its temporary folder existed is relative, and a test then writes into
// the working folder (a stray user.reg and drive_c/ once appeared in a checkout that way).
// This environment fails the run when any of the given names turns up there.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace qm::testing {

class TNothingLandsInTheWorkingFolder : public ::testing::Environment {
 public:
  TNothingLandsInTheWorkingFolder(std::initializer_list<const char*> names)
      : names_(names.begin(), names.end()) {}
  void SetUp() override { before_ = NamesHere(); }
  void TearDown() override {
    EXPECT_EQ(NamesHere(), before_) << "written into " << std::filesystem::current_path();
  }

 private:
  std::vector<std::string> NamesHere() const {
    std::vector<std::string> found;
    for (const std::string& name : names_)
      if (std::filesystem::exists(std::filesystem::symlink_status(name))) found.push_back(name);
    return found;
  }
  std::vector<std::string> names_;
  std::vector<std::string> before_;
};

}  // namespace qm::testing
