#pragma once
// Keys of the pseudo tags: values the system adds to an EXIF table under
// keys no EXIF tag uses, so that display items treat them like any tag.
#include <QtGlobal>

namespace exif_key {

// EXIF tags the combined values read.
constexpr qint32 Make = 271, Model = 272, ModelExtra = 33405, FNumber = 33437, ApertureValue = 37378,
                 MaxApertureValue = 37381, FocalLength = 37386, BodySerialNumber = 42033,
                 LensSpecification = 42034, LensMake = 42035, LensModel = 42036, SerialNumber = 65001,
                 LensName = 65002, CameraSerialNumber = 50735, DNGLensInfo = 50736;
// The Panasonic, Leica and Yuneec maker-note lens name.
constexpr qint32 MakerNoteLensName = 0x980051;

// File and image data.
constexpr qint32 Folder = 0x970001, FileName = 0x970002, FileBytes = 0x970003, FileMegabytes = 0x970004,
                 FileModified = 0x970005, ImageSize = 0x970007, PrintSize = 0x970008, Megapixels = 0x970009;

// Values of the raw-decoding library.
constexpr qint32 CorvidTimestamp = 0x999003, CorvidMake = 0x99010F, CorvidModel = 0x990110,
                 CorvidNormalizedMake = 0x990130, CorvidNormalizedModel = 0x990131,
                 CorvidModelExtra = 0x99827D, CorvidFocalLength = 0x99920A, CorvidFNumber = 0x99829D,
                 CorvidIso = 0x998827, CorvidExposureTime = 0x99829A, CorvidLensName = 0x999011,
                 CorvidLensDescription = 0x99A432, CorvidLensFocal = 0x990011, CorvidLensFNumber = 0x990010;

// Values of the raw file's embedded XMP packet.
constexpr qint32 XmpExposureTime = 0x98829A, XmpShutterSpeed = 0x989201, XmpAperture = 0x98829D,
                 XmpIso = 0x988827, XmpFocalLength = 0x98920A, XmpExposureBias = 0x989204;

// Combined values.
constexpr qint32 CameraFromExif = 0x880000, CameraFromCorvid = 0x880001, Camera = 0x880002,
                 CameraSerial = 0x880003, CameraModelExtra = 0x880004, LensFromExif = 0x880005,
                 FocalAndMaxAperture = 0x880006, Lens = 0x880007, FNumberUsed = 0x880008,
                 FocalLengthUsed = 0x880009, BaselineExposure = 0x88000A, FlashExposureCorrection = 0x88000B,
                 ExtendedLensName = 0x88000C, NormalizedCamera = 0x88000D;

}  // namespace exif_key
