// support.h: what the tests share: scratch folders and running the programs.
#pragma once

#include <string>
#include <vector>

// A new empty folder under the system's temporary folder, removed when the
// test binary ends.
std::string MakeTempDir();

// Sets an environment variable (unsets it for a null value) for the life of
// the object, and puts back what it was: a test's own home for the per-game
// folders, say, that leaves the user's alone.
class ScopedEnvironment {
  public:
    ScopedEnvironment(const char* name, const char* value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  private:
    std::string name_, old_;
    bool had_;
};

// Writes text to a file (host path).
void WriteTextFile(const std::string& path, const std::string& text);

// Reads a whole file (host path); "" when missing.
std::string ReadTextFile(const std::string& path);

struct RunResult {
    int exitCode = -1;
    std::string out; // standard output
    std::string err; // standard error
};

// Runs a program with arguments, in the folder cwd (the current one when
// empty), and waits for it.
RunResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::string& cwd = "");

// The source tree (for documents the tests read).
std::string SourceDirectory();

// The game binary and the tool binary of this build.
std::string GameBinary();
std::string ToolBinary();

// The demo game as this build made it (BUILD/demo), and the work folder of
// that build (BUILD/demo-work). Tests that run the game copy it first: the
// game writes into its folder.
std::string BuiltDemo();
std::string BuiltDemoWork();
// Copies the build's demo into a new scratch folder and returns the copy's
// path; empty, with *error saying why, when there is no demo to copy.
std::string CopyBuiltDemo(std::string* error);

// Writes the device configurator's default "system.tvx" into gameDir.
void WriteDefaultSystemTvx(const std::string& gameDir);

// Gives gameDir, where they are missing, "system.tvx" and an empty but valid
// form of every data file the start-up and the title read (archives without
// pictures, an empty item, gathering and story table), so that a test's run
// shows no missing-file message of its own. Made with the content tools.
void WriteQuietGameData(const std::string& gameDir);

// Runs the game headless on gameDir with the script text. A gameDir without
// "system.tvx" gets the default one first (RunProgram runs without it).
RunResult RunHeadless(const std::string& gameDir, const std::string& script,
                      const std::vector<std::string>& extraArgs = {});

// The readers' tests of damage: a file's bytes with the byte at `at` set to
// value, cut to its first n bytes, or with one byte more; and a row of a
// table of damaged files.
std::vector<uint8_t> WithByte(const std::vector<uint8_t>& bytes, size_t at, uint8_t value);
std::vector<uint8_t> CutTo(const std::vector<uint8_t>& bytes, size_t n);
std::vector<uint8_t> WithByteMore(const std::vector<uint8_t>& bytes);
struct DamagedFile {
    const char* what;
    std::vector<uint8_t> bytes;
};

// The JSON text of a key's value in a state JSON object ("<missing>" when the
// key is not there): a number, true, "a string", [an, array] or {...}.
std::string JsonKey(const std::string& json, const std::string& key);
