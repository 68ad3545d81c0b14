// Unsuitable graphics by device description and by computer model.
#include "app/base/graphics_checks.h"

#include <gtest/gtest.h>

#include "app/base/platform_model.h"

namespace {

// Tables of device descriptions and computer models are run through the two checks, which work on
// text alone and need no graphics device. A description is bad when it holds both Intel and 4000,
// in any letter case and order; neither is enough alone. The model goes through platformModelId,
// whose test override outlives a single test and so has to be taken back at the end.
TEST(GraphicsChecks, BadGPUByDescription) {
  const struct {
    const char* description;
    bool bad;
  } cases[] = {
      {"2.1 Mesa 22.3.6 Intel Open Source Technology Center Mesa DRI Intel(R) HD Graphics 4000 (IVB GT2)", true},
      {"4.1 INTEL INC. INTEL HD GRAPHICS 4000 OPENGL ENGINE", true},
      {"intel hd graphics 4000", true},
      {"2.1 Intel Inc. Intel Iris OpenGL Engine", false},
      {"2.1 Intel Inc. Intel HD Graphics 3000 OpenGL Engine", false},
      {"4.0 build 4000 Intel Corporation Something", true},
      {"4.5 Mesa llvmpipe (LLVM 15.0.6, 256 bits)", false},
      {"4000 NVIDIA GeForce", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.description);
    EXPECT_EQ(badGPUDescription(QString::fromLatin1(c.description)), c.bad);
  }
}

TEST(GraphicsChecks, BadGraphicsModelByPrefix) {
  const struct {
    const char* model;
    bool bad;
  } cases[] = {
      {"MacBookPro9,2", true}, {"MacBookPro10,2", true}, {"MacBookPro9,1", false}, {"Macmini6,1", true},
      {"Macmini6,2", true},    {"iMac13,1", true},       {"iMac13,2", false},      {"MacBookAir5,2", true},
      {"Macmini7,1", false},   {"", false},              {"Standard PC (Q35 + ICH9, 2009)", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    // The table uses mixed case, but badGraphicsModelId receives the lower-cased form that
    // platformModelId returns.
    setPlatformModelIdForTest(QString::fromLatin1(c.model));
    EXPECT_EQ(badGraphicsModelId(platformModelId()), c.bad);
  }
  // A null string removes the override. Without this, later tests in the same process would see
  // the last model of the table.
  setPlatformModelIdForTest(QString());
}

TEST(PlatformModel, LowerCasedKeptAndOverridable) {
  setPlatformModelIdForTest(QStringLiteral("MacBookPro9,2"));
  EXPECT_EQ(platformModelId(), QStringLiteral("macbookpro9,2"));
  // An empty answer is not kept: the next call asks again.
  setPlatformModelIdForTest(QStringLiteral(""));
  EXPECT_TRUE(platformModelId().isEmpty());
  setPlatformModelIdForTest(QString());
  // The system's answer: whatever it is, it is lower case.
  const QString system = platformModelId();
  // The real model differs between computers, so the test can only compare the answer with its own
  // lower-cased form.
  EXPECT_EQ(system, system.toLower());
}

}  // namespace
