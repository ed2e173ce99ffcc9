// video.h: the demo's videos, drawn frame by frame and encoded with their
// synthesized soundtrack.
#pragma once

#include <string>

// For every note list video/NAME.txt of the demo's sources: renders the
// scene of that name for the length of its soundtrack and writes the AVI
// file the list's "out" names (MPEG-4 part 2 pictures at 640 x 480, 15 a
// second, IMA ADPCM sound). On failure *error names the file and why.
bool BuildVideos(const std::string& src, const std::string& game, std::string* error);

// The picture of a scene video: the demo's own, or other sizes and codecs
// for benchmarks (the width is the height's 4/3).
struct SceneVideoOptions {
    int width = 640, height = 480;
    std::string codec = "mpeg4";
};

// One video: the scene named by the note list's file name (open, end,
// foxfire) for the length of its soundtrack, written to outPath (a host
// path). `yunmira-demo video NOTES.txt OUT.avi [WIDTH CODEC]` calls it.
bool WriteSceneVideo(const std::string& notesPath, const std::string& outPath, std::string* error,
                     const SceneVideoOptions& options);
