#include "data/storageData.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>

#include "data/runtimeData.h"
#include "engine/codec/Json.h"
#include "engine/core/Paths.h"
#include "engine/fs/Fs.h"
#include "engine/system/System.h"
#include "gamelib/gDebug.h"
#include "sdks/nativeBridge.h"
#include "util/numText.h"

namespace storageData {

nlohmann::json data = nlohmann::json::object();

namespace {
bool gLoaded = false;
// A save that could be neither read nor moved aside stays where it is: nothing may overwrite it.
bool gKeepInPlace = false;
// Likewise a key: none is used until the next start.
bool gKeyInPlace = false;

const char* kSaveFile = "data.json";
const char* kAreaFile = "dataArea.jpg";
const char* kKeyFile = "data.key";
// Sealed passwords the key at hand cannot open, by account name: written back as they were, so
// that a key kept aside can open them again.
std::map<std::string, std::string> gUnopened;
// Sealed passwords: this prefix, then Base64 of nonce and secretbox.
const std::string kSealed = "#sb1#";

std::string nowText() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

std::optional<std::string> readFile(const std::string& path) {
    return engine::fs::readFile(path);
}

bool writeAtomic(const std::string& path, const std::string& content) {
    return engine::fs::writeFileAtomic(path, content);
}

std::string toBase64(const std::string& bytes) {
    std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                      bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    out.resize(std::strlen(out.c_str()));
    return out;
}

std::optional<std::string> fromBase64(const std::string& text) {
    std::string out(text.size(), '\0');
    std::size_t length = 0;
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(),
                          nullptr, &length, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0)
        return std::nullopt;
    out.resize(length);
    return out;
}

std::string seal(const std::string& password, const std::string& key) {
    std::string box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + password.size(), '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(box.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(password.data()), password.size(), nonce,
                          reinterpret_cast<const unsigned char*>(key.data()));
    return kSealed + toBase64(box);
}

// The clear password; "" when it cannot be opened (the key was lost): the player types it again.
std::string unseal(const std::string& sealed, const std::optional<std::string>& key) {
    if (!key) return {};
    auto box = fromBase64(sealed.substr(kSealed.size()));
    if (!box || box->size() < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) return {};
    std::string clear(box->size() - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, '\0');
    const auto* nonce = reinterpret_cast<const unsigned char*>(box->data());
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(clear.data()),
                                   nonce + crypto_secretbox_NONCEBYTES,
                                   box->size() - crypto_secretbox_NONCEBYTES, nonce,
                                   reinterpret_cast<const unsigned char*>(key->data())) != 0)
        return {};
    return clear;
}

// Applies `change` (the account's name, its password) to the password of every stored account
// entry [user name, password].
template <typename Change>
void forEachPassword(nlohmann::json& record, Change change) {
    auto account = record.find("Account");
    if (account == record.end() || !account->is_object()) return;
    auto visit = [&](nlohmann::json& entry) {
        if (!entry.is_array() || entry.size() < 2 || !entry[1].is_string()) return;
        const std::string name = entry[0].is_string() ? entry[0].get<std::string>() : entry[0].dump();
        entry[1] = change(name, entry[1].get<std::string>());
    };
    if (auto current = account->find("current"); current != account->end()) visit(*current);
    if (auto history = account->find("history"); history != account->end() && history->is_array())
        for (auto& entry : *history) visit(entry);
}

nlohmann::json userDataDefaults() {
    return {{"guid", ""},          {"nickName", ""},  {"fightViewUpDown", 0},
            {"raidViewUpDown", 0}, {"allianceID", 0}, {"allianceLV", 0}};
}

// Why the save at `path` cannot be read, in the system's words.
std::string unreadableReason(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    struct stat st {};
    const bool folder = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
    ::close(fd);
    return folder ? "it is a folder" : "reading it fails";
}

// Moves a file that cannot be used out of the way under a name no earlier one holds
// ("data.json.bad", "data.json.bad.2", ...), and says so in "error.txt" with what follows. False
// when it could not be moved: then it stays, and is never written over.
bool keepAside(const std::string& name, const std::string& why, const std::string& then) {
    const auto path = engine::paths::document(name);
    std::string aside;
    bool moved = false;
    for (int n = 1; n <= 1000 && !moved; ++n) {
        aside = name + ".bad" + (n == 1 ? "" : "." + std::to_string(n));
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, engine::paths::document(aside).c_str(),
                        RENAME_NOREPLACE) == 0)
            moved = true;
        else if (errno != EEXIST)
            break;
    }
    gDebug::writeError(name + " " + why + (moved ? "; kept as " + aside : "; left in place") + "; " + then);
    return moved;
}

// A new file readable by the user only; never one that is there already.
bool writeNewPrivate(const std::string& path, const std::string& content) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = ::fchmod(fd, 0600) == 0 &&
              ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size()) &&
              ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    return ok;
}

// The per-install key that seals account passwords; made on first use, readable by the user only.
// One that is there but cannot be used is kept aside like an unusable save, never replaced in
// place: the passwords it sealed wait for it.
std::optional<std::string> passwordKey() {
    if (sodium_init() < 0 || gKeyInPlace) return std::nullopt;
    const auto path = engine::paths::document(kKeyFile);
    const auto key = readFile(path);
    if (key && key->size() == crypto_secretbox_KEYBYTES) return key;
    if (key || engine::fs::attributes(path)) {
        const std::string why = key ? "is not a key (its length)" : "cannot be read (" + unreadableReason(path) + ")";
        // Said once: until the next start no key is used.
        gKeyInPlace = !keepAside(kKeyFile, why, "passwords sealed with it are kept sealed");
        if (gKeyInPlace) return std::nullopt;
    }
    std::string fresh(crypto_secretbox_KEYBYTES, '\0');
    randombytes_buf(fresh.data(), fresh.size());
    if (!writeNewPrivate(path, fresh)) return std::nullopt;
    return fresh;
}

std::string areaKey(const nlohmann::json& areaType) {
    if (areaType.is_string()) return areaType.get<std::string>();
    if (auto number = numText::toInt(areaType)) return std::to_string(*number);
    return areaType.dump();
}
}  // namespace

nlohmann::json defaults() {
    return {{"Application", {{"buildVersion", 23}, {"installTime", nowText()}, {"soundOpen", true}}},
            {"CommonConfig", nlohmann::json::object()},
            {"AreaConfig", nlohmann::json::object()},
            {"Account", {{"current", nlohmann::json::array()}, {"history", nlohmann::json::array()}}},
            {"UserData", userDataDefaults()}};
}

void fillDefaults(nlohmann::json& record, const nlohmann::json& defaults) {
    if (!record.is_object()) record = nlohmann::json::object();
    for (const auto& [key, value] : defaults.items()) {
        auto it = record.find(key);
        if (value.is_object()) {
            // A nested record of the wrong type cannot be filled; it starts from its defaults.
            if (it == record.end() || !it->is_object()) record[key] = nlohmann::json::object();
            fillDefaults(record[key], value);
        } else if (it == record.end()) {
            record[key] = value;
        }
    }
}

std::optional<nlohmann::json> parseSave(const std::string& content) {
    // A plain-mode build writes plain JSON; read it back whatever the bridge does.
    auto record = codec::parseJson(content);
    if (!record.is_object()) record = codec::parseJson(nativeBridge::unaes(content));
    if (!record.is_object()) return std::nullopt;
    bool sealed = false;
    forEachPassword(record, [&](const std::string&, const std::string& password) {
        sealed = sealed || password.rfind(kSealed, 0) == 0;
        return password;
    });
    gUnopened.clear();
    if (sealed) {
        auto key = passwordKey();
        forEachPassword(record, [&](const std::string& name, const std::string& password) {
            if (password.rfind(kSealed, 0) != 0) return password;
            auto clear = unseal(password, key);
            // The player types it again; the file keeps it sealed for the key it was made with.
            if (clear.empty()) gUnopened[name] = password;
            return clear;
        });
    }
    return record;
}

void init() {
    const auto path = engine::paths::document(kSaveFile);
    // Temporary files of a save that a crash interrupted.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(engine::paths::documentsDir(), ec))
        if (entry.path().filename().string().rfind(std::string(kSaveFile) + ".tmp-", 0) == 0)
            std::filesystem::remove(entry.path(), ec);
    auto content = readFile(path);
    nlohmann::json record = nlohmann::json::object();
    gKeepInPlace = gKeyInPlace = false;
    // Keep what could not be read, so that nothing is silently destroyed.
    auto unusable = [&](const std::string& why) {
        if (keepAside(kSaveFile, why, "the game starts from the defaults"))
            writeAtomic(path, "");
        else
            gKeepInPlace = true;
    };
    if (!content && !engine::fs::attributes(path)) {
        // A first start's empty save waits for the first frame; a save written before then stays.
        engine::system::afterFirstFrame([path] {
            if (!engine::fs::attributes(path)) writeAtomic(path, "");
        });
    } else if (!content) {
        unusable("cannot be read (" + unreadableReason(path) + ")");
    } else if (!content->empty()) {
        if (auto parsed = parseSave(*content))
            record = std::move(*parsed);
        else
            unusable("is not a save this client can read");
    }
    fillDefaults(record, defaults());
    data = std::move(record);
    initUserData();
    gLoaded = true;
    static engine::system::ListenerId listener = 0;
    if (listener) engine::system::removeAppListener(listener);
    listener = engine::system::addAppListener([](engine::system::AppEvent event) {
        if (gLoaded &&
            (event == engine::system::AppEvent::Suspend || event == engine::system::AppEvent::Exit))
            saveStroage();
    });
}

bool isLoaded() {
    return gLoaded;
}

bool saveStroage() {
    if (gKeepInPlace) return false;
    nlohmann::json record = data;
    bool hasPassword = false;
    forEachPassword(record, [&](const std::string&, const std::string& password) {
        hasPassword = hasPassword || !password.empty();
        return password;
    });
    std::optional<std::string> key;
    if (hasPassword) key = passwordKey();
    // Without a key no password may reach the file in the clear; one that could not be opened
    // and was not typed again goes back as it came.
    forEachPassword(record, [&](const std::string& name, const std::string& password) {
        if (password.empty()) {
            const auto unopened = gUnopened.find(name);
            return unopened == gUnopened.end() ? password : unopened->second;
        }
        return key ? seal(password, *key) : std::string();
    });
    auto text = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return writeAtomic(engine::paths::document(kSaveFile), nativeBridge::aes(text));
}

std::optional<int64_t> getLastArea() {
    if (auto content = readFile(engine::paths::document(kAreaFile))) {
        auto value = codec::parseJson(*content);
        if (!value.is_object() || !value.contains("areaType")) return std::nullopt;
        return numText::toInt(value["areaType"]);
    }
    const auto& user = data["UserData"];
    if (user.is_object() && user.contains("areaType")) return numText::toInt(user["areaType"]);
    return std::nullopt;
}

void saveLastArea(int64_t areaType) {
    writeAtomic(engine::paths::document(kAreaFile), nlohmann::json{{"areaType", areaType}}.dump());
}

void initUserData() {
    if (!data.is_object()) data = nlohmann::json::object();
    auto& user = data["UserData"];
    if (!user.is_object()) user = nlohmann::json::object();
    fillDefaults(user, userDataDefaults());
}

void resetUserData() {
    data["UserData"] = userDataDefaults();
}

nlohmann::json& getAreaConfig(const nlohmann::json& areaType) {
    auto& areas = data["AreaConfig"];
    if (!areas.is_object()) areas = nlohmann::json::object();
    auto& area = areas[areaKey(areaType)];
    if (!area.is_object()) area = nlohmann::json::object();
    if (!area.contains("server") || !area["server"].is_object()) area["server"] = nlohmann::json::object();
    if (!area.contains("client") || !area["client"].is_object()) area["client"] = nlohmann::json::object();
    return area;
}

void resetForTests() {
    data = nlohmann::json::object();
    gUnopened.clear();
    gLoaded = false;
    gKeepInPlace = gKeyInPlace = false;
}

}  // namespace storageData
