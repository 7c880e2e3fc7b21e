#pragma once
// The stored choice of the rear-view mirror, read by the window each frame.
namespace kovel {
// 0 hides the mirror; absent or anything else shows it.
inline constexpr const char* kRearMirrorKey = "RearMirror";
}  // namespace kovel
