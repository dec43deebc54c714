#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/headless_window.h"

// A fresh calculator with a stack set directly, so that key tests do not depend on number entry.
class StackFixture : public ::testing::Test {
 protected:
  MachineState& s() { return w.state(); }
  void setStack(Real x, Real y = 0, Real z = 0, Real t = 0) {
    s().stackX = x, s().stackY = y, s().stackZ = z, s().stackT = t;
  }
  void keys(const std::string& tokens) { ASSERT_TRUE(w.run(tokens)) << tokens; }
  void expectStack(Real x, Real y, Real z, Real t) {
    EXPECT_EQ(s().stackX, x);
    EXPECT_EQ(s().stackY, y);
    EXPECT_EQ(s().stackZ, z);
    EXPECT_EQ(s().stackT, t);
  }

  HeadlessWindow w;
};
