#pragma once
// Building the colour-grading maps of a display profile with lcms2, and the
// build list of the processing profiles' maps.
#include <QByteArray>
#include <QList>
#include <QString>

#include "render/base/profiles_item.h"

struct transform_buf_t;

// A new map of the grid's size that turns the colours of the source profile
// into the display's, or null on failure. Index 0 always transforms from
// sRGB; any other index from `sourceProfile`. With `mono` the grid is the
// monochrome grid and the source profile a grey one. The caller owns it.
transform_buf_t* makeGradingBitmap(transform_buf_t* grid, const QByteArray& displayProfile, int index,
                                   const QByteArray& sourceProfile, bool mono);

// The lower-case hexadecimal MD5 of a display profile: the display key.
QString kmo_displayKey(const QByteArray& displayProfile);

// The maps one build makes: sRGB and Adobe RGB when `regenerate`, then the
// working space of raw data when `rawInternalProfile` is above 1.
QList<profiles_item_t> kmo_gradingBuildList(bool regenerate, int rawInternalProfile, const QByteArray& displayProfile,
                                            const QString& displayKey, transform_buf_t* grid);

// Loads or builds every item at once on the worker threads; the caller takes
// part and waits.
void kmo_loadOrBuildAll(QList<profiles_item_t>& items);

// Writes the built maps of a build list and frees all its maps.
void saveProfiles(QList<profiles_item_t> items);
