#pragma once
// The local save: one record that survives a restart (settings, own accounts, cached
// configuration tables, per-player switches) in "data.json", and the last area in
// "dataArea.jpg". Saves are atomic (temporary file, flush, rename); account passwords are
// sealed with a per-install key in every mode.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>

namespace storageData {

// The save record; callers change it in place and then call saveStroage().
extern nlohmann::json data;

// Reads the save (creating an empty file when there is none) and fills the defaults. A save
// that exists but cannot be read or used is kept as it is, moved aside under a name no earlier
// one holds ("data.json.bad", "data.json.bad.2", ...), "error.txt" says why, and the record
// starts from the defaults. One that cannot even be moved is never written over.
void init();
bool isLoaded();

// Writes the whole record. Returns false (nothing written) when the file cannot be written, or
// when an unreadable save had to stay in its place.
bool saveStroage();

// The last area: "dataArea.jpg" when present (absent when its content is not usable), else
// UserData.areaType.
std::optional<int64_t> getLastArea();
void saveLastArea(int64_t areaType);

// Fills the missing UserData keys.
void initUserData();
// Resets UserData to its defaults (another player logged in).
void resetUserData();

// The AreaConfig entry of an area (a number or its text form name the same area), created
// with its `server` and `client` parts when missing.
nlohmann::json& getAreaConfig(const nlohmann::json& areaType);

// The record of defaults (a fresh copy).
nlohmann::json defaults();

// Fills `defaults` into `record` where keys are missing; present values, lists included, stay.
void fillDefaults(nlohmann::json& record, const nlohmann::json& defaults);

// Parses a save file's content into a record, or nullopt when it is not a usable save
// (fuzzed). Sealed passwords are opened.
std::optional<nlohmann::json> parseSave(const std::string& content);

// Forgets the loaded record (tests).
void resetForTests();

}  // namespace storageData
