// The names of engine classes that are tested for but not built yet. Until a class exists, no
// object of it can, and a test by one of these names answers false; the change that builds a class
// removes its name here and turns each place that uses it into a typed test (isClass<T>,
// isKindOf<T>, fCast<T>).
#pragma once

namespace MPlannedClass {

// Tracks.
inline constexpr const char* kAudioTrackEvent = "MAudioTrackEvent";
inline constexpr const char* kVideoTrackEvent = "MVideoTrackEvent";

// Parts.
inline constexpr const char* kAudioPartEvent = "MAudioPartEvent";

// Events.
inline constexpr const char* kAudioEvent = "MAudioEvent";
inline constexpr const char* kParamEvent = "MParamEvent";
inline constexpr const char* kScoreEvent = "MScoreEvent";
inline constexpr const char* kVideoEvent = "MVideoEvent";
inline constexpr const char* kHitPointEvent = "MHitPointEvent";
inline constexpr const char* kRegionMarker = "MRegionMarker";

} // namespace MPlannedClass
