#pragma once
// Tag numbers of the Kodak maker note, in decimal as the maker numbers them:
// the DCR directory (1000s to 3000s) and the KDC directory (64000s).

namespace kodak_tag {
constexpr unsigned kCropLeft = 1003;
constexpr unsigned kCropTop = 1004;
constexpr unsigned kCropWidth = 1005;
constexpr unsigned kCropHeight = 1006;
constexpr unsigned kBlackLevelTop = 1007;
constexpr unsigned kBlackLevelBottom = 1008;
constexpr unsigned kTextInfo = 1009;
constexpr unsigned kFlashCompensation = 1011;
constexpr unsigned kWbMode = 1020;
constexpr unsigned kWbMultipliers = 1021;
constexpr unsigned kCameraTemperature = 1030;
constexpr unsigned kSensorTemperature = 1043;
// ROMM colour matrices per illuminant, in the order daylight, tungsten,
// fluorescent, flash, custom, auto.
constexpr unsigned kRommDaylight = 2020;
constexpr unsigned kRommTungsten = 2021;
constexpr unsigned kRommFluorescent = 2022;
constexpr unsigned kRommFlash = 2023;
constexpr unsigned kRommCustom = 2024;
constexpr unsigned kRommAuto = 2025;
// White-balance records per illuminant.
constexpr unsigned kWbDaylight = 2120;
constexpr unsigned kWbTungsten = 2121;
constexpr unsigned kWbFluorescent = 2122;
constexpr unsigned kWbFlash = 2123;
constexpr unsigned kWbCustom = 2124;
constexpr unsigned kWbAuto = 2125;
constexpr unsigned kIsoCalibrationGain = 2207;
constexpr unsigned kAnalogIso = 2307;
constexpr unsigned kLinearTable = 2317;
constexpr unsigned kInternalBodySerial = 2510;
// Raw levels of 18 %, 100 % and 170 % reflectance.
constexpr unsigned kLevel18Percent = 3730;
constexpr unsigned kLevel100Percent = 3731;
constexpr unsigned kLevel170Percent = 3732;

// The KDC directory.
constexpr unsigned kKdcBodySerial = 64000;
constexpr unsigned kKdcWbMode = 64013;
constexpr unsigned kKdcWidth = 64019;
constexpr unsigned kKdcHeight = 64020;
constexpr unsigned kKdcOffsetLeft = 64024;
constexpr unsigned kKdcOffsetTop = 64025;
constexpr unsigned kKdcWbAuto = 64037;
constexpr unsigned kKdcWbTungsten = 64039;
constexpr unsigned kKdcWbFluorescent = 64040;
constexpr unsigned kKdcWbDaylight = 64041;
constexpr unsigned kKdcWbShade = 64042;
constexpr unsigned kKdcCropWidth = 64049;
constexpr unsigned kKdcCropHeight = 64050;
constexpr unsigned kKdcCropLeft = 64062;
constexpr unsigned kKdcCropTop = 64063;
// ROMM matrices in the DCR order.
constexpr unsigned kKdcRommDaylight = 64257;
constexpr unsigned kKdcRommTungsten = 64258;
constexpr unsigned kKdcRommFluorescent = 64259;
constexpr unsigned kKdcRommFlash = 64260;
constexpr unsigned kKdcRommCustom = 64261;
constexpr unsigned kKdcRommAuto = 64262;
}  // namespace kodak_tag
