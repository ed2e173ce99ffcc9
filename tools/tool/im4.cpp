// im4.cpp: image archives (".im4") as PNG files and back.
//
//   yunmira-tool im4 list ARCHIVE                 names, sizes, header kind
//   yunmira-tool im4 extract ARCHIVE DIR          every image as DIR/NAME.png (RGBA)
//   yunmira-tool im4 pack [--short] DIR ARCHIVE   every DIR/*.png, named by file name
//
// Names are UTF-8 on the command line and in file names, Big5 in the archive.
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "display/image_archive.h"
#include "platform/big5.h"
#include "platform/files.h"
#include "platform/host_paths.h"
#include "platform/png.h"
#include "tools/tool/tool.h"

namespace {

// Archives of the game are at most a few hundred megabytes.
constexpr size_t MaxArchiveBytes = size_t{1} << 31;
// The longest side accepted, in pixels, both when extracting and when packing, so an image that
// passes one way is not refused for its size on the way back. A full square of this side takes 256
// MB at four bytes a pixel.
constexpr int MaxSide = 8192;

// Returns the exit code as well as printing, so a caller can report and stop with a single return.
int Fail(const std::string& file, const std::string& why) {
    std::fprintf(stderr, "yunmira-tool im4: %s: %s\n", file.c_str(), why.c_str());
    return 2;
}

bool Open(const std::string& path, std::vector<uint8_t>* bytes, uint32_t* version,
          std::vector<ImageArchiveEntry>* entries, std::string* why) {
    if (!ReadHostFile(path, MaxArchiveBytes, bytes)) {
        *why = "cannot read the archive";
        return false;
    }
    // The source only points at the caller's bytes. They must be kept unchanged as long as records
    // are read, because the entries hold offsets into the archive, not pixels.
    ImageArchiveSource src;
    src.bytes = bytes->data();
    src.size = bytes->size();
    if (!ReadImageArchiveDirectory(src, version, entries)) {
        *why = "damaged archive: the directory does not fit in the file";
        return false;
    }
    return true;
}

bool ReadRecord(const std::vector<uint8_t>& bytes, uint32_t version, const ImageArchiveEntry& e,
                ImageRecord* out) {
    ImageArchiveSource src;
    src.bytes = bytes.data();
    src.size = bytes.size();
    // The version has to be the one Open read from this same archive, as it goes with the offset
    // to tell how the record is laid out.
    return ReadImageArchiveRecord(src, version, e.Offset, out);
}

int List(const std::string& path) {
    std::vector<uint8_t> bytes;
    uint32_t version = 0;
    std::vector<ImageArchiveEntry> entries;
    std::string why;
    if (!Open(path, &bytes, &version, &entries, &why)) return Fail(path, why);
    std::printf("version 0x%X, %s headers, %zu images\n", version,
                version > ImageArchiveShortVersion ? "long" : "short", entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        ImageRecord r;
        // Every record is read in full just for its size, so listing also finds damaged ones. The
        // lines printed before the damage stay on the output, and images are numbered from 1.
        if (!ReadRecord(bytes, version, entries[i], &r))
            return Fail(path, "damaged record of image " + std::to_string(i + 1) + " \"" +
                                  Utf8FromBig5(entries[i].Name) + "\"");
        std::printf("%s\t%dx%d\n", Utf8FromBig5(entries[i].Name).c_str(), r.Width, r.Height);
    }
    return 0;
}

// A name usable as a file name: not empty, no separators, not "." or "..".
bool SafeFileName(const std::string& name) {
    // Must be given the UTF-8 name: in Big5 the second byte of a character can be 0x5C, the code
    // of the backslash, and a good name would be refused.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string::npos;
}

int Extract(const std::string& path, const std::string& dir) {
    std::vector<uint8_t> bytes;
    uint32_t version = 0;
    std::vector<ImageArchiveEntry> entries;
    std::string why;
    if (!Open(path, &bytes, &version, &entries, &why)) return Fail(path, why);
    if (!MakeHostDirectories(dir)) return Fail(dir, "cannot make the folder");
    std::set<std::string> written;
    for (size_t i = 0; i < entries.size(); ++i) {
        std::string name = Utf8FromBig5(entries[i].Name);
        // An unfit name ends the whole extraction, unlike a repeated one, which is skipped. Files
        // already written stay in the folder.
        if (!SafeFileName(name))
            return Fail(path, "image " + std::to_string(i + 1) + " has a name unfit for a file");
        // The game finds the first of two equal names; a later one is unreachable.
        if (!written.insert(name).second) {
            std::fprintf(stderr, "yunmira-tool im4: %s: image %zu \"%s\" repeats a name, skipped\n",
                         path.c_str(), i + 1, name.c_str());
            continue;
        }
        ImageRecord r;
        if (!ReadRecord(bytes, version, entries[i], &r))
            return Fail(path,
                        "damaged record of image " + std::to_string(i + 1) + " \"" + name + "\"");
        if (r.Width == 0 || r.Height == 0 || r.Width > MaxSide || r.Height > MaxSide)
            return Fail(path, "image \"" + name + "\" has a size a PNG file cannot hold");
        std::vector<uint8_t> rgba(r.Pixels.size());
        // The archive keeps blue first and PNG red first, so bytes 0 and 2 change places: 10 20 30
        // 255 becomes 30 20 10 255. Green and alpha stay where they are.
        for (size_t p = 0; p < rgba.size(); p += 4) {
            rgba[p] = r.Pixels[p + 2];
            rgba[p + 1] = r.Pixels[p + 1];
            rgba[p + 2] = r.Pixels[p];
            rgba[p + 3] = r.Pixels[p + 3];
        }
        std::string out = dir + "/" + name + ".png";
        if (!WritePngRgba(out, r.Width, r.Height, rgba.data())) return Fail(out, "cannot write");
    }
    return 0;
}

// Reads and converts every image before anything is written, so a bad name or picture stops the
// work with the old archive untouched. All the pixels are in memory at once by then.
int Pack(const std::string& dir, const std::string& path, bool shortHeaders) {
    std::vector<std::string> names, files;
    if (!ListHostFolder(dir, &names)) return Fail(dir, "cannot read the folder");
    for (const std::string& file : names) {
        // The name must be longer than the extension, so a file called just ".png" is passed over
        // instead of giving an image with an empty name.
        std::string ext = file.size() > 4 ? file.substr(file.size() - 4) : "";
        for (char& ch : ext)
            ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch + 32 : ch);
        // The extension was lowered first, so "A.PNG" is taken too. A folder whose name ends in
        // .png is left out.
        if (ext == ".png" && HostPathKindOf(dir + "/" + file) == HOST_PATH_FILE)
            files.push_back(file);
    }
    std::vector<ImageArchiveImage> images;
    for (const std::string& file : files) {
        std::string name = file.substr(0, file.size() - 4);
        bool lossy = false;
        std::string big5 = Big5FromUtf8(name, &lossy);
        // Stops here because a name with replaced characters would no longer be the one asked for,
        // and two different names could become equal.
        if (lossy) return Fail(dir + "/" + file, "the name has characters Big5 lacks");
        // Counted after the conversion, since the lengths differ: a Chinese character usually
        // takes three bytes in UTF-8 and two in Big5. So 31 of them make 62 bytes and fit, while
        // 32 make 64 and do not.
        if (big5.size() > 63)
            return Fail(dir + "/" + file, "the name is longer than 63 bytes in Big5");
        ImageArchiveImage im;
        std::vector<uint8_t> rgba;
        std::string why;
        if (!ReadPngRgba(dir + "/" + file, MaxSide, &im.Width, &im.Height, &rgba, &why))
            return Fail(dir + "/" + file, why);
        im.Name = big5;
        im.Pixels.resize(rgba.size());
        // The same exchange of red and blue as in Extract, the other way round, so extracting and
        // packing again gives back the same channel order.
        for (size_t p = 0; p < rgba.size(); p += 4) {
            im.Pixels[p] = rgba[p + 2];
            im.Pixels[p + 1] = rgba[p + 1];
            im.Pixels[p + 2] = rgba[p];
            im.Pixels[p + 3] = rgba[p + 3];
        }
        // Moved, not copied, to avoid a second copy of the pixels; im is not used afterwards.
        images.push_back(std::move(im));
    }
    std::vector<uint8_t> bytes = WriteImageArchive(shortHeaders, images);
    if (!WriteHostFileAtomic(path, bytes.data(), bytes.size())) return Fail(path, "cannot write");
    return 0;
}

int Usage() {
    std::fprintf(stderr, "usage: yunmira-tool im4 list ARCHIVE\n"
                         "       yunmira-tool im4 extract ARCHIVE DIR\n"
                         "       yunmira-tool im4 pack [--short] DIR ARCHIVE\n");
    return 2;
}

int Run(int argc, char** argv) {
    if (argc < 1) return Usage();
    // Here argv[0] is the command word, not the program's name, so argc counts the command with
    // its arguments: "extract ARCHIVE DIR" is 3.
    std::string command = argv[0];
    if (command == "list" && argc == 2) return List(argv[1]);
    if (command == "extract" && argc == 3) return Extract(argv[1], argv[2]);
    if (command == "pack" && argc == 3) return Pack(argv[1], argv[2], false);
    // The option is recognised only directly after "pack"; four words in another order end in the
    // usage text.
    if (command == "pack" && argc == 4 && std::string(argv[1]) == "--short")
        return Pack(argv[2], argv[3], true);
    return Usage();
}

} // namespace

int RunIm4Tool(int argc, char** argv) {
    return Run(argc, argv);
}
