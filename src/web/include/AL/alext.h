// The one OpenAL extension the game asks for (ALC_SOFT_loopback, rendering into memory for
// tests), for the web build: Emscripten's OpenAL has no alext.h and does not offer it, so the
// game's check for it fails there and sound plays through the browser.
#pragma once
#include <AL/alc.h>

#define ALC_FORMAT_CHANNELS_SOFT 0x1990
#define ALC_FORMAT_TYPE_SOFT 0x1991
#define ALC_FLOAT_SOFT 0x1406
#define ALC_STEREO_SOFT 0x1501
typedef ALCdevice*(*LPALCLOOPBACKOPENDEVICESOFT)(const ALCchar*);
typedef void(*LPALCRENDERSAMPLESSOFT)(ALCdevice*, ALCvoid*, ALCsizei);
