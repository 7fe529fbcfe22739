#pragma once
// Downloaded files that the server configures by address and version, kept in the documents
// directory: item icons the application does not carry, and activity art archives unpacked
// into one folder per activity with a version marker.
//
// Identifiers are integers by type and versions must be safe path pieces (isSafeVersion), so
// nothing from configuration can steer a path outside its folder.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/display/Container.h"
#include "tools/downloadMod.h"

namespace gFileCache {

inline constexpr const char* kPropDir = "assets/image/props/";
inline constexpr const char* kActiveDir = "assets/image/active/";
inline constexpr const char* kZipDir = "assets/zip/";
inline constexpr const char* kDefaultIcon = "assets/image/box/box7.png";
inline constexpr const char* kSpinner = "assets/image/other/loading.png";
inline constexpr double kIconSize = 115;

// Digits and letters with ".", "_" or "-" between, never "..": a version as a path piece.
bool isSafeVersion(std::string_view ver);

// Item identifier -> an icon file of it on disk (documents-relative), of whatever version.
extern std::map<std::int64_t, std::string> propIconIndex;
// "active" + ID -> the version its folder's marker names.
extern std::map<std::string, std::string> activeImgIndex;
// "active" + ID -> the stored archive of the configured version (documents-relative).
extern std::map<std::string, std::string> activeZipIndex;

struct PropIcon {
    std::int64_t propID = 0;
    std::string propVer;
    std::string propUrl;  // "" never downloads
};

// A 115 x 115 clipping container showing the item's icon: the current version when on disk,
// else an older one or the default box, with a spinner while the current one downloads.
std::shared_ptr<engine::Container> loadPropIcon(const PropIcon& prop, engine::Group* parent = nullptr);

const std::map<std::int64_t, std::string>& initPropImgPathCache();
void initActiveImgPathCache();
// Indexes the stored archives against the activity configuration (the rows of serverData
// "allpowerful") and deletes those of a configured activity in another version. Runs at each
// role login.
void initActiveZipPathCache(const nlohmann::json& activities);
void init();

// The stored archive and the unpacked art are of this version.
bool isSame(std::int64_t activeID, const std::string& ver);

// Brings the activity's art to version ver. The listener hears the download's "progress" and
// "ended" events (only when a download was needed), then "complete" once the art is in place.
// A failure reaches it as "ended" or "complete" with isError set, and a later call retries.
// True when a download was started.
bool loadActiveZip(const std::string& url, std::int64_t activeID, const std::string& ver,
                   downloadMod::Listener listener);

// Forgets the indexes and pending unpacks (tests).
void resetForTests();

}  // namespace gFileCache
