#pragma once
// Points the settings, data and cache folders at a fresh temporary folder so
// tests never read or write the user's own. Called first thing by the test
// mains; the folder is removed when the program ends.
#include <string>

namespace kmo::test {

void isolateUserFolders();
// The temporary root made by isolateUserFolders (empty before it ran).
const std::string& isolatedRoot();

}  // namespace kmo::test
