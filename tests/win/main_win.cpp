// Test programs run with LOCALAPPDATA pointed at a fresh folder, so that nothing
// they log or save lands in the Wine prefix's own data folder.
#include <gmock/gmock.h>

#include "harness/harness_win.h"

int main(int argc, char** argv) {
  brivan::test::TempDir local_app_data;
  SetEnvironmentVariableW(L"LOCALAPPDATA", local_app_data.path().c_str());
  testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
