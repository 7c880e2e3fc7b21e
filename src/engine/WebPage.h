#pragma once
// The web build's link with the page around it, below the game (web build only).
namespace kovel {
// The device's sideways acceleration (m/s^2, as an accelerometer gives it) from the page's motion
// events; false until the page has had one.
bool pageTilt(float& sideways);
// The phone's vibration, where the browser offers it.
void pageVibrate(int ms);
}  // namespace kovel
