// figure_file.cpp: fuzz target of the figure file reader (".par"): a file
// that reads whole is written again and must read back the same.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "display/figure_file.h"
#include "tests/fuzz/support.h"

namespace {

// The same item, apart from Visible, which the writer leaves zero.
bool SameItem(FigureFrameItem a, FigureFrameItem b) {
    a.Visible = b.Visible = 0;
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FigureFileData file;
    std::string why;
    if (!ReadFigureFile(data, size, &file, &why)) return 0;
    std::vector<uint8_t> again;
    if (!WriteFigureFile(file, &again, &why)) return 0; // names or counts the writer refuses
    FigureFileData file2;
    FUZZ_CHECK(ReadFigureFile(again.data(), again.size(), &file2, &why));
    FUZZ_CHECK(file2.Textures.size() == file.Textures.size());
    for (size_t i = 0; i < file.Textures.size(); ++i) {
        FUZZ_CHECK(file2.Textures[i].Name == file.Textures[i].Name);
        FUZZ_CHECK(file2.Textures[i].Pixels == file.Textures[i].Pixels);
        FUZZ_CHECK(file2.Textures[i].Records == file.Textures[i].Records);
    }
    FUZZ_CHECK(file2.Animations.size() == file.Animations.size());
    for (size_t i = 0; i < file.Animations.size(); ++i) {
        const FigureAnimationData &a = file.Animations[i], &b = file2.Animations[i];
        FUZZ_CHECK(a.Name == b.Name && a.FrameCount == b.FrameCount);
        FUZZ_CHECK(a.FrameDuration == b.FrameDuration && a.Layers.size() == b.Layers.size());
        for (size_t l = 0; l < a.Layers.size(); ++l) {
            FUZZ_CHECK(a.Layers[l].Texture == b.Layers[l].Texture);
            FUZZ_CHECK(a.Layers[l].Frames.size() == b.Layers[l].Frames.size());
            for (size_t f = 0; f < a.Layers[l].Frames.size(); ++f)
                FUZZ_CHECK(SameItem(a.Layers[l].Frames[f], b.Layers[l].Frames[f]));
        }
    }
    return 0;
}
