#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace Engine
{
// The device's key-value preference store. Each key holds one value of one type (int, float
// or text); setting a key replaces whatever it held, and a read with the getter of another
// type gives the default.
//
// After a static-state reset the store is in memory and empty. `OpenFile` backs it with a
// file; `Save` writes the file atomically: the whole store goes to "<file>.tmp" in the same
// folder, which is flushed to disk and then renamed over the file, so a crash at any point
// leaves either the old or the new file. A leftover temporary file from such a crash is
// removed on open. A file that reads but does not parse is logged, moved aside to
// "<file>.corrupt" and the store starts empty. A file that cannot be read at all (permissions,
// a failing disk) is logged and left where it is: the store starts with defaults and no save
// writes over the file until a read of it succeeds (each save tries again first); the values
// set meanwhile are then laid over the file's.
//
// File format, UTF-8 JSON, one object with an entry per key (sorted by key):
//   {
//   "Norveks.CityWater": {"t": "int", "v": 1},
//   "scale": {"t": "float", "v": 0.1},
//   "EditorUserId": {"t": "string", "v": "a \"quoted\"\nline"}
//   }
// Floats are written in their shortest exactly round-tripping form; NaN and infinities as
// the strings "NaN", "Infinity" and "-Infinity". Control characters in text are escaped.
//
// All members lock one mutex, so any thread may call them; the game calls from the main thread.
class PreferenceStore
{
public:
    static int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
    static void SetInt(const std::string& key, int32_t value);
    static float GetFloat(const std::string& key, float defaultValue = 0.f);
    static void SetFloat(const std::string& key, float value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);

    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // Writes the file when anything changed since the last write; a memory store has nothing
    // to write. False (and logged) when the write failed; the values stay in memory and the
    // next Save tries again.
    static bool Save();

    // Saves the current file store, if any, then loads the store from the file at the full
    // path `path` (a missing file is an empty store). False when the file existed but could
    // not be read or parsed: the store is then empty and still backed by `path`.
    static bool OpenFile(const std::filesystem::path& path);
    // Saves the current file store, if any, and goes back to an empty memory store.
    static void Close();
    // The backing file, or an empty path for the memory store.
    static std::filesystem::path FilePath();

    // Makes every write stop after the temporary file is written and before the rename, as a
    // crash there would.
    static void SetFailBeforeRenameForTests(bool fail);
};
}  // namespace Engine
