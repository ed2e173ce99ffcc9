// volumes.h: the three volumes of the port's own (the music, the effects
// and the videos' sound), kept in the port's settings ("yunmira.cfg"):
//
//   music-volume 0..100     in steps of 10 (default 100)
//   effects-volume 0..100
//   video-volume 0..100
//
// The game's own on/off switches of the music and the effects stay in
// "system.tvx" and are not touched here.
#pragma once

enum VolumeKind { VOLUME_MUSIC, VOLUME_EFFECTS, VOLUME_VIDEO, VOLUME_KINDS };

// Gives the sound module the kept volumes. Called by InitEngine once the
// sound device is open.
void LoadVolumes();

// The volume of a kind now, 0..100.
int Volume(VolumeKind kind);

// Sets a volume (rounded to a step and held within 0..100), heard at once,
// and keeps it in the settings.
void ChangeVolume(VolumeKind kind, int percent);

// The setting's name of a kind ("music-volume").
const char* VolumeSettingName(VolumeKind kind);
