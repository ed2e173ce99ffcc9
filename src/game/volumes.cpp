// volumes.cpp: the volumes between the settings file and the sound module.
#include "game/volumes.h"

#include <string>

#include "audio/sound.h"
#include "platform/port_settings.h"

namespace {

// Carries volumes between the port's settings and the sound module, which holds the current
// values. At start-up each kept setting is handed to the module; a change goes to the module first
// and is then stored and saved. Both switches treat a kind other than music or effects as video.
void Apply(VolumeKind kind, int percent) {
    switch (kind) {
    case VOLUME_MUSIC:
        SetMusicVolume(percent);
        break;
    case VOLUME_EFFECTS:
        SetEffectsVolume(percent);
        break;
    default:
        SetVideoVolume(percent);
        break;
    }
}

} // namespace

const char* VolumeSettingName(VolumeKind kind) {
    static const char* const Names[VOLUME_KINDS] = {"music-volume", "effects-volume",
                                                    "video-volume"};
    // The names stand in the order of VolumeKind, and kind must be below VOLUME_KINDS.
    return Names[kind];
}

void LoadVolumes() {
    for (int k = 0; k < VOLUME_KINDS; ++k) {
        auto kind = static_cast<VolumeKind>(k);
        Apply(kind, PortSettingInt(VolumeSettingName(kind), 100));
    }
}

int Volume(VolumeKind kind) {
    switch (kind) {
    case VOLUME_MUSIC:
        return MusicVolume();
    case VOLUME_EFFECTS:
        return EffectsVolume();
    default:
        return VideoVolume();
    }
}

void ChangeVolume(VolumeKind kind, int percent) {
    Apply(kind, percent);
    // Reads the volume back instead of storing percent, so the setting holds the value the module
    // took.
    SetPortSetting(VolumeSettingName(kind), std::to_string(Volume(kind)));
    SavePortSettings();
}
