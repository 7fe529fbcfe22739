/*
 * Keeps downloaded item icons and activity art on disk and remembers in three maps what is there.
 * An icon request tries the exact file first, then whatever the index holds, and swaps the picture
 * in place once a download ends. Art is downloaded as a zip, extracted to a staging folder, moved
 * into the activity's folder and sealed with a marker; only then are the indexes updated and the
 * listeners told. The indexes are rebuilt from file names, so the path builders and the init
 * functions must change together.
 */
#include "gamelib/gFileCache.h"

#include <cctype>
#include <charconv>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <vector>

#include "engine/archive/Zip.h"
#include "engine/core/Loop.h"
#include "engine/core/Paths.h"
#include "engine/display/Image.h"
#include "engine/fs/Fs.h"
#include "engine/time/Transition.h"
#include "gamelib/fix.h"
#include "gamelib/gDebug.h"
#include "tools/timelib.h"
#include "util/filelib.h"

namespace gFileCache {

std::map<std::int64_t, std::string> propIconIndex;
std::map<std::string, std::string> activeImgIndex;
std::map<std::string, std::string> activeZipIndex;

namespace {

// Listeners by "id_version". An entry marks an extraction under way; further requests for the same
// key join it instead of starting a second one into the same staging folder.
std::map<std::string, std::vector<downloadMod::Listener>> pendingUnpacks;

std::string doc(const std::string& relative) {
    return engine::paths::document(relative);
}

// Serves both as index key and as folder name. initActiveImgPathCache takes folder names as keys
// directly, so the two must stay the same text: 12 gives "active12".
std::string activeKey(std::int64_t id) {
    return "active" + std::to_string(id);
}
std::string activeFolder(std::int64_t id) {
    return kActiveDir + activeKey(id) + "/";
}
std::string zipPath(std::int64_t id, const std::string& ver) {
    return kZipDir + activeKey(id) + "_" + ver + ".zip";
}
std::string iconPath(std::int64_t id, const std::string& ver) {
    return kPropDir + std::to_string(id) + "_" + ver + ".png";
}

// The whole text must be a number: "12a", an empty text and a value too large for 64 bits give
// nullopt.
std::optional<std::int64_t> parseInt(std::string_view digits) {
    std::int64_t v = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    if (ec != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    return v;
}

// The first run of decimal digits in a name.
std::optional<std::int64_t> firstNumber(const std::string& name) {
    auto start = std::find_if(name.begin(), name.end(),
                              [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    auto end =
        std::find_if(start, name.end(), [](char c) { return !std::isdigit(static_cast<unsigned char>(c)); });
    // Without a digit both iterators stand at the end, where &*start must not be evaluated.
    if (start == end) return std::nullopt;
    return parseInt(std::string_view(&*start, static_cast<std::size_t>(end - start)));
}

// A configuration value (number or text) as version text.
std::string versionText(const nlohmann::json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_integer()) return std::to_string(v.get<std::int64_t>());
    if (v.is_number()) return v.dump();
    return {};
}

bool sameVersion(const std::string& a, const std::string& b) {
    if (a == b) return true;
    // Numbers compare by value, so "007" equals "7"; "1.0" and "1" differ, because parseInt does
    // not get past the dot.
    auto x = parseInt(a), y = parseInt(b);
    return x && y && *x == *y;
}

std::shared_ptr<engine::Image> showDocument(engine::Group* parent, const std::string& relative) {
    return fix::newImage(parent, relative, 0, 0, engine::display::BaseDir::Documents);
}

std::shared_ptr<engine::Image> showDefault(engine::Group* parent) {
    return fix::newImage(parent, kDefaultIcon);
}

void tell(const std::vector<downloadMod::Listener>& listeners, const std::string& phase, bool isError) {
    downloadMod::Event ev;
    ev.phase = phase;
    ev.isError = isError;
    for (const auto& l : listeners)
        if (l) l(ev);
}

bool isArtFile(const std::string& name) {
    auto ends = [&](std::string_view tail) {
        // The strict size test refuses a name that is nothing but the extension. Case matters:
        // "a.PNG" is not taken.
        return name.size() > tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
    };
    return ends(".png") || ends(".jpg") || ends(".jpeg");
}

// An activity's art is a few dozen pictures: an archive far beyond that is refused whole.
constexpr engine::archive::Limits kArtLimits{.maxEntries = 512, .maxTotalBytes = 64ull * 1024 * 1024};

// Moves the unpacked files into the activity's folder, then writes the marker last, so that a
// folder with a marker always holds a whole archive.
std::string install(std::int64_t id, const std::string& ver, const std::string& staging,
                    const std::vector<std::string>& names) {
    const std::string folder = doc(activeFolder(id));
    // Emptying the folder first removes an earlier version's marker and any picture the new
    // archive does not replace. The returned text is the error; empty means success.
    if (!filelib::removeDir(folder) || !engine::fs::makeDirs(folder)) return "cannot prepare " + folder;
    for (const auto& name : names) {
        // The folder holds pictures only: anything else in the archive stays behind in staging.
        if (!isArtFile(name)) continue;
        const std::string to = folder + name;
        engine::fs::makeDirs(engine::fs::parentOf(to));
        if (!engine::fs::renameFile(staging + name, to)) return "cannot move " + name;
    }
    if (!engine::fs::writeFile(folder + "VERSION_" + ver, "")) return "cannot write the version marker";
    return {};
}

void unpack(std::int64_t id, const std::string& ver, downloadMod::Listener listener) {
    const std::string key = std::to_string(id) + "_" + ver;
    auto pending = pendingUnpacks.find(key);
    if (pending != pendingUnpacks.end()) {
        pending->second.push_back(std::move(listener));
        return;
    }
    pendingUnpacks[key].push_back(std::move(listener));
    const std::string staging = doc(std::string(kZipDir) + ".staging/" + key + "/");
    filelib::removeDir(staging);
    engine::archive::extractAsync(
        doc(zipPath(id, ver)), staging, [id, ver, key, staging](const engine::archive::Result& r) {
            std::string error = r.ok ? install(id, ver, staging, r.names) : r.error;
            filelib::removeDir(staging);
            // The entry leaves the map before any listener is called, so a listener that asks
            // again starts a new extraction rather than joining a finished one. The node is empty
            // if resetForTests cleared the map meanwhile.
            auto node = pendingUnpacks.extract(key);
            const auto listeners =
                node.empty() ? std::vector<downloadMod::Listener>{} : std::move(node.mapped());
            if (!error.empty()) {
                gDebug::print({"errrorMsg:", error});
                // A broken archive is dropped so that the next request fetches it again.
                engine::fs::removeFile(doc(zipPath(id, ver)));
                activeZipIndex.erase(activeKey(id));
                activeImgIndex.erase(activeKey(id));
                tell(listeners, "complete", true);
                return;
            }
            // Set before the listeners are told, so that isSame already answers true when they
            // ask.
            activeZipIndex[activeKey(id)] = zipPath(id, ver);
            activeImgIndex[activeKey(id)] = ver;
            tell(listeners, "complete", false);
        },
        kArtLimits);
}

// Posting to the loop keeps the refusal from reaching the listener while loadActiveZip is still
// running.
void refuseLater(downloadMod::Listener listener) {
    engine::loop::post([listener = std::move(listener)] { tell({listener}, "complete", true); });
}

}  // namespace

bool isSafeVersion(std::string_view ver) {
    // "1.0.2" and "2_b" pass; "1..2", ".5", "-1" and "1/2" are refused.
    if (ver.empty() || ver.size() > 64 || ver.find("..") != std::string_view::npos) return false;
    if (ver.front() == '.' || ver.front() == '-') return false;
    return std::all_of(ver.begin(), ver.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-';
    });
}

// Returns the container without waiting for the download, which fills it later. A download starts
// only when the exact version could not be shown, an address is given and the version is
// acceptable.
std::shared_ptr<engine::Container> loadPropIcon(const PropIcon& prop, engine::Group* parent) {
    auto box = engine::display::newContainer(parent, kIconSize, kIconSize);
    const bool versionOk = isSafeVersion(prop.propVer);
    const std::string path = versionOk ? iconPath(prop.propID, prop.propVer) : std::string();
    if (versionOk) {
        if (showDocument(box.get(), path)) return box;
    } else {
        gDebug::print({"prop icon version refused", prop.propID});
    }

    std::shared_ptr<engine::DisplayObject> shown;
    std::string oldIcon;
    auto indexed = propIconIndex.find(prop.propID);
    if (indexed != propIconIndex.end()) {
        shown = showDocument(box.get(), indexed->second);
        if (shown) {
            oldIcon = indexed->second;
        } else {
            propIconIndex.erase(indexed);
        }
    }
    if (!shown) shown = showDefault(box.get());
    if (prop.propUrl.empty() || !versionOk) return box;

    auto spinner = fix::newImage(box.get(), kSpinner);
    if (spinner) {
        engine::transition::Options turn;
        turn.props = {{"rotation", 360}};
        turn.time = 2000;
        turn.iterations = 0;
        engine::transition::to(spinner, turn);
    }
    // The download may outlast the screen showing the icon, so the callback must not hold the box
    // or its pictures alive.
    std::weak_ptr<engine::Container> weakBox = box;
    std::weak_ptr<engine::DisplayObject> weakShown = shown, weakSpinner = spinner;
    const std::int64_t id = prop.propID;
    downloadMod::addDownloadTask(prop.propUrl, path, [=](const downloadMod::Event& e) {
        if (e.phase != "ended") return;
        auto b = weakBox.lock();
        // With the box gone the index stays as it is; the new file is still found next time,
        // because its path is tried before the index.
        if (!b || b->isDead()) return;
        // Comes before the error test, so that the spinner goes in both outcomes.
        if (auto s = weakSpinner.lock()) s->removeSelf();
        if (e.isError) return;  // the older icon or the box stays; a later showing retries
        if (auto s = weakShown.lock()) s->removeSelf();
        // When the index already named this path, deleting it would destroy the fresh download, so
        // only a file of another name is stale.
        if (!oldIcon.empty() && oldIcon != path) {
            const std::string stale = doc(oldIcon);
            timelib::after(engine::loop::kFrameMs, life::Owner::run(),
                           [stale] { engine::fs::removeFile(stale); });
        }
        propIconIndex[id] = path;
        if (!showDocument(b.get(), path)) showDefault(b.get());
    });
    return box;
}

// The first digits in a name are the identifier: "12_3.png" is filed under 12. With several
// versions of one item, the name listed last wins.
const std::map<std::int64_t, std::string>& initPropImgPathCache() {
    engine::fs::makeDirs(doc(kPropDir));
    propIconIndex.clear();
    for (const auto& name : engine::fs::list(doc(kPropDir))) {
        if (auto id = firstNumber(name)) propIconIndex[*id] = kPropDir + name;
    }
    return propIconIndex;
}

void initActiveImgPathCache() {
    engine::fs::makeDirs(doc(kActiveDir));
    activeImgIndex.clear();
    for (const auto& folder : engine::fs::list(doc(kActiveDir))) {
        if (!engine::fs::isDirectory(doc(kActiveDir + folder))) continue;
        for (const auto& file : engine::fs::list(doc(kActiveDir + folder + "/"))) {
            // 8 is the length of "VERSION_", so "VERSION_12" yields "12". The first marker with a
            // digit after the prefix ends the search; a folder without one gets no entry, which is
            // how an interrupted install is told apart.
            auto at = file.find("VERSION_");
            if (at == std::string::npos || at + 8 >= file.size() ||
                !std::isdigit(static_cast<unsigned char>(file[at + 8])))
                continue;
            activeImgIndex[folder] = file.substr(at + 8);
            break;
        }
    }
}

// Matches stored archives with the configured rows. "active12_3.zip" splits into "12" and "3": if
// row 12 asks for 3 the file is indexed, if it asks for 4 the file is deleted. Archives of
// activities absent from the rows stay on disk unindexed, so empty rows delete nothing.
void initActiveZipPathCache(const nlohmann::json& rows) {
    std::map<std::string, std::string> configured;  // activeID as text -> activityVer
    if (rows.is_array() || rows.is_object()) {
        for (const auto& row : rows) {
            if (!row.is_object() || !row.contains("activeID")) continue;
            // Identifiers are compared as text, so 12 and "12" in the configuration are equal. A
            // missing activityVer becomes an empty version, which no archive name can match.
            configured[versionText(row["activeID"])] =
                row.contains("activityVer") ? versionText(row["activityVer"]) : "";
        }
    }
    engine::fs::makeDirs(doc(kZipDir));
    activeZipIndex.clear();
    static const std::regex kName(R"(^[A-Za-z]+(\d+)_(.+)\.zip$)");
    for (const auto& name : engine::fs::list(doc(kZipDir))) {
        std::smatch m;
        if (!std::regex_match(name, m, kName)) continue;
        auto id = parseInt(m[1].str());
        auto row = configured.find(m[1].str());
        if (!id || row == configured.end()) continue;
        if (sameVersion(row->second, m[2].str()) && isSafeVersion(m[2].str())) {
            activeZipIndex[activeKey(*id)] = kZipDir + name;
        } else {
            engine::fs::removeFile(doc(kZipDir + name));
        }
    }
}

// The archive index is left out because it needs the activity rows, which initActiveZipPathCache
// receives.
void init() {
    initPropImgPathCache();
    initActiveImgPathCache();
}

bool isSame(std::int64_t activeID, const std::string& ver) {
    if (!isSafeVersion(ver)) return false;
    auto zip = activeZipIndex.find(activeKey(activeID));
    // The archive's path contains the version, so equal paths mean equal versions. For the
    // unpacked art an index entry is enough.
    return zip != activeZipIndex.end() && zip->second == zipPath(activeID, ver) &&
           activeImgIndex.count(activeKey(activeID));
}

bool loadActiveZip(const std::string& url, std::int64_t activeID, const std::string& ver,
                   downloadMod::Listener listener) {
    if (!isSafeVersion(ver)) {
        gDebug::print({"activity art version refused", activeID});
        refuseLater(std::move(listener));
        return false;
    }
    const std::string folder = doc(activeFolder(activeID));
    engine::fs::makeDirs(folder);
    // The old art and its marker go before the new art is fetched, so that a run cut short leaves
    // no marker for the next start to index.
    filelib::removeDir(folder);

    auto stored = activeZipIndex.find(activeKey(activeID));
    if (stored != activeZipIndex.end() && stored->second == zipPath(activeID, ver)) {
        unpack(activeID, ver, std::move(listener));
        // False means only that no download was started; a refused version returns it too, and the
        // listener's event tells the two apart.
        return false;
    }
    activeImgIndex.erase(activeKey(activeID));
    downloadMod::addDownloadTask(
        url, zipPath(activeID, ver),
        [activeID, ver, listener](const downloadMod::Event& e) {
            // Unpacking gets a copy of the listener, since the same one still has to hear this
            // event. A failed download stops here.
            if (e.phase == "ended" && !e.isError) unpack(activeID, ver, listener);
            if (listener) listener(e);
        },
        true);
    return true;
}

void resetForTests() {
    propIconIndex.clear();
    activeImgIndex.clear();
    activeZipIndex.clear();
    // An extraction still running will find no entry and tell nobody.
    pendingUnpacks.clear();
}

}  // namespace gFileCache
