/*
 * Holds the world in maps and mirrors it to JSON files when a data folder is set. load() comes
 * first: it reads tables, content and seeds, then the saved world, and adds the known accounts
 * last. Roles are made on first request by player() from the seeds, changed through apply(), and
 * written when the caller asks with save(); account, channel user and last area changes save
 * themselves. The methods share the three number counters, which are stored in accounts.json
 * beside the accounts, and the "area/guid" key that finds both a role and its ledger.
 */
#include "devserver/World.h"

#include <sodium.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "devserver/Values.h"
#include "engine/codec/Json.h"

namespace devserver {
namespace fs = std::filesystem;

namespace {

json readJson(const fs::path& path, std::vector<std::string>* problems) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened is no problem to report, as on a first start with an empty data
    // folder; only bad content is. Both give null, so callers test the type of what they get.
    if (!in) return nullptr;
    auto parsed = codec::parseJson(std::string(std::istreambuf_iterator<char>(in), {}));
    if (parsed.is_discarded()) {
        if (problems) problems->push_back("not valid JSON or nested too deep: " + path.string());
        return nullptr;
    }
    return parsed;
}

// Every "*.json" of a folder by its stem.
std::map<std::string, json> readFolder(const fs::path& dir, std::vector<std::string>& problems) {
    std::map<std::string, json> out;
    std::error_code ec;
    // A missing folder gives an empty map and no problem entry, so the seed, content and players
    // folders are all optional.
    if (!fs::is_directory(dir, ec)) return out;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            if (auto j = readJson(entry.path(), &problems); !j.is_null()) out[entry.path().stem().string()] = j;
    return out;
}

// Written beside the target and renamed over it, so a file is either the old one or the new one.
bool writeAtomically(const fs::path& path, const json& j) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    // In the same folder as the target, so the rename stays within one file system. The extension
    // becomes ".tmp", so readFolder passes over a file left by an interrupted write.
    const fs::path temp = path.string() + ".tmp";
    {
        // The inner block closes the stream before the rename. A failed open or write returns from
        // within it, leaving the old target in place.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << j.dump(-1, ' ', false, json::error_handler_t::replace);
        // Pushes buffered data out now, so that a full disk shows in the test below and not after
        // the rename.
        out.flush();
        if (!out) return false;
    }
    fs::rename(temp, path, ec);
    return !ec;
}

std::string hex(const std::string& s) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    // Unsigned, so that bytes above 127 shift to a digit index of 0 to 15 and not to a negative
    // one. "a/1" gives "612f31".
    for (unsigned char c : s) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

struct TimeText {
    std::int64_t offset = 0;
    bool asText = false;  // "|text": the time as a digit text, as some servers send it
};

std::optional<TimeText> timeText(std::string s) {
    static const std::string kHead = "${gameTime", kText = "|text}";
    TimeText t;
    // The suffix is cut and the brace put back, so one parse serves both forms:
    // "${gameTime-60|text}" becomes "${gameTime-60}" with asText set, then sign '-' and digits
    // "60" give offset -60.
    if (s.size() > kText.size() && s.compare(s.size() - kText.size(), kText.size(), kText) == 0) {
        s = s.substr(0, s.size() - kText.size()) + "}";
        t.asText = true;
    }
    if (s == "${gameTime}") return t;
    // After the head there must be at least a sign, one digit and the brace.
    if (s.size() < kHead.size() + 3 || s.compare(0, kHead.size(), kHead) != 0 || s.back() != '}')
        return std::nullopt;
    const char sign = s[kHead.size()];
    const std::string digits = s.substr(kHead.size() + 1, s.size() - kHead.size() - 2);
    // At most nine digits, so stoll cannot overflow. A text that fails here is no error: fillTimes
    // leaves it as it stands.
    if ((sign != '+' && sign != '-') || digits.empty() || digits.size() > 9 ||
        digits.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    t.offset = sign == '+' ? std::stoll(digits) : -std::stoll(digits);
    return t;
}

}  // namespace

void fillTimes(json& j, std::int64_t now) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        // With now at 1000, "${gameTime-60}" turns into the number 940 and "${gameTime-60|text}"
        // into the text "940". The whole string must be the placeholder; one inside a longer text
        // stays.
        if (s.starts_with("${gameTime"))
            if (auto t = timeText(s)) j = t->asText ? json(std::to_string(now + t->offset)) : json(now + t->offset);
    } else if (j.is_structured()) {
        // Iterating an object yields its values, so keys are not replaced.
        for (auto& item : j) fillTimes(item, now);
    }
}

World::World(WorldOptions options) : options_(std::move(options)), random_(options_.seed) {
    // Done before any account exists, because registering hashes the password with a random salt.
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
}

std::vector<std::string> World::load() {
    std::vector<std::string> problems;
    const fs::path fixtures = options_.fixturesDir;
    if (auto p = config_.load((fixtures / "config").string()); !p.empty())
        problems.insert(problems.end(), p.begin(), p.end());
    content_ = readFolder(fixtures / "content", problems);
    auto seeds = readFolder(fixtures / "seed", problems);
    // The role seed is taken out of the map before the rest become module seeds; otherwise each
    // new role would also get a module called "role".
    if (auto it = seeds.find("role"); it != seeds.end()) {
        roleSeed_ = it->second;
        seeds.erase(it);
    }
    moduleSeeds_ = std::move(seeds);
    // [code, item, attribute, value]: the servant award code of each pill.
    if (const json& pills = content("servantPills"); pills.is_array())
        for (const auto& row : pills) pills_[whole(at(row, 1))] = whole(at(row, 2));

    // Without a data folder there is no saved world to read, but the known accounts are still
    // wanted.
    if (options_.dataDir.empty()) {
        seedAccounts();
        return problems;
    }
    const fs::path data = options_.dataDir;
    if (auto saved = readJson(data / "accounts.json", &problems); saved.is_object()) {
        // The current value is the fallback, so a file lacking a counter keeps the starting
        // number.
        nextGuid_ = whole(field(saved, "nextGuid"), nextGuid_);
        nextUcID_ = whole(field(saved, "nextUcID"), nextUcID_);
        nextUserID_ = whole(field(saved, "nextUserID"), nextUserID_);
        if (const json& list = field(saved, "accounts"); list.is_object())
            for (const auto& [name, a] : list.items())
                accounts_[name] = Stored{text(field(a, "hash")),
                                         Account{whole(field(a, "guid")), whole(field(a, "ucID"))}};
        if (const json& list = field(saved, "channelUsers"); list.is_object())
            for (const auto& [uid, guid] : list.items()) channelUsers_[uid] = whole(guid);
        if (const json& list = field(saved, "lastArea"); list.is_object())
            for (const auto& [guid, area] : list.items()) lastArea_[guid] = text(area);
    }
    if (auto saved = readJson(data / "shared.json", &problems); saved.is_object()) shared_ = saved;
    for (auto& [name, saved] : readFolder(data / "players", problems)) {
        auto p = std::make_unique<Player>(Player::load(saved));
        // The key is rebuilt from the area and guid inside the file, not from the file's name, so
        // a record without a guid cannot be placed and is skipped.
        if (p->guid.empty()) continue;
        players_[key(p->area, p->guid)] = std::move(p);
    }
    // After the saved accounts are in, so that a known name already saved keeps its hash, guid and
    // ucID.
    seedAccounts();
    return problems;
}

void World::seedAccounts() {
    // Accounts known from the start (content/accounts.json: [{"userName", "passWord"}]).
    const json& seeds = content("accounts");
    if (!seeds.is_array()) return;
    for (const auto& a : seeds) {
        const std::string name = text(field(a, "userName"));
        std::string why;
        // The refusal text is dropped: a seed account that cannot be registered is passed over
        // without a report.
        if (!name.empty() && !accounts_.contains(name)) registerAccount(name, text(field(a, "passWord")), &why);
    }
}

// Destroys the Player objects, so references and pointers got from player(), find() or players()
// must not be used afterwards.
void World::reset() {
    accounts_.clear();
    channelUsers_.clear();
    players_.clear();
    lastArea_.clear();
    ledgers_.clear();
    shared_ = json::object();
    random_ = Random(options_.seed);  // a new world draws as the first one did
    nextGuid_ = 100001;
    nextUcID_ = 500001;
    nextUserID_ = 90017;
    if (!options_.dataDir.empty()) {
        // The error_code overloads do not throw on a failed removal, so the reset goes on to its
        // end.
        std::error_code ec;
        fs::remove_all(fs::path(options_.dataDir) / "players", ec);
        fs::remove(fs::path(options_.dataDir) / "accounts.json", ec);
        fs::remove(fs::path(options_.dataDir) / "shared.json", ec);
    }
    // Must follow both the clearing and the removal: names are registered only when absent, and
    // registering writes accounts.json anew. With the counters back at their start, the first one
    // gets guid 100001 again.
    seedAccounts();
}

std::int64_t World::now() const {
    return options_.clock ? options_.clock() : realGameTime();
}

const json& World::content(const std::string& name) const {
    static const json none;
    auto it = content_.find(name);
    return it == content_.end() ? none : it->second;
}

// refusal must point to a string, since each failing path writes to it untested; it is left alone
// on success.
std::optional<World::Account> World::registerAccount(const std::string& userName, const std::string& password,
                                                     std::string* refusal) {
    if (userName.empty()) {
        *refusal = "账号不能为空";
        return std::nullopt;
    }
    if (accounts_.contains(userName)) {
        *refusal = "该账号已被注册";
        return std::nullopt;
    }
    // A salted hash: the password itself is never kept, nor written to the data folder. The work
    // factor is the least the library allows, for a server that only ever listens on this machine.
    char hash[crypto_pwhash_STRBYTES];
    // Non-zero means the hash could not be made, usually for want of memory. The map and counters
    // are touched only after this, so a failure uses up no numbers.
    if (crypto_pwhash_str(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_MIN,
                          crypto_pwhash_MEMLIMIT_MIN) != 0) {
        *refusal = "注册失败";
        return std::nullopt;
    }
    Stored& stored = accounts_[userName];
    stored = Stored{hash, Account{nextGuid_++, nextUcID_++}};
    saveAccounts();
    return stored.account;
}

std::optional<World::Account> World::login(const std::string& userName, const std::string& password,
                                           std::string* refusal) {
    auto it = accounts_.find(userName);
    if (it == accounts_.end()) {
        *refusal = "账号不存在";
        return std::nullopt;
    }
    // The salt and work factor are read from the stored hash itself, so hashes made with other
    // limits still verify.
    if (crypto_pwhash_str_verify(it->second.hash.c_str(), password.data(), password.size()) != 0) {
        *refusal = "密码错误";
        return std::nullopt;
    }
    return it->second.account;
}

std::int64_t World::guidOfChannelUser(const std::string& uid) {
    // Shares nextGuid_ with registerAccount, so an account and a channel user do not get the same
    // guid. The file is rewritten only when the uid is new.
    auto [it, added] = channelUsers_.try_emplace(uid, nextGuid_);
    if (added) {
        ++nextGuid_;
        saveAccounts();
    }
    return it->second;
}

Player World::seedRole(const std::string& area, const std::string& guid) const {
    // Read once, so every time in the role and its modules counts from the same moment.
    const std::int64_t t = now();
    // A copy, as with each module part below: the seeds must keep their placeholders for the next
    // role.
    json role = roleSeed_;
    fillTimes(role, t);
    Player p = Player::load(role);
    // Set after the load, so whatever the seed holds for these fields is overridden. The userID is
    // left to player(), which keeps this method const and free of side effects.
    p.area = area;
    p.guid = guid;
    p.hasRole = false;
    p.createTime = t;
    for (const auto& [name, seed] : moduleSeeds_) {
        json part = seed;
        fillTimes(part, t);
        p.modules[name] = std::move(part);
    }
    return p;
}

Player& World::player(const std::string& area, const std::string& guid) {
    auto& slot = players_[key(area, guid)];
    if (!slot) {
        slot = std::make_unique<Player>(seedRole(area, guid));
        slot->userID = nextUserID_++;
        // Saves the advanced nextUserID_, so a restart does not hand the same number out twice.
        // The role's own file is not written until save().
        saveAccounts();
    }
    return *slot;
}

Player* World::find(const std::string& area, const std::string& guid) {
    auto it = players_.find(key(area, guid));
    return it == players_.end() ? nullptr : it->second.get();
}

Player* World::findByUserID(std::int64_t userID) {
    for (auto& [k, p] : players_)
        if (p->userID == userID) return p.get();
    return nullptr;
}

std::vector<Player*> World::players() {
    std::vector<Player*> out;
    for (auto& [k, p] : players_) out.push_back(p.get());
    return out;
}

std::string World::areaOf(const std::string& guid) const {
    auto it = lastArea_.find(guid);
    return it == lastArea_.end() ? std::string() : it->second;
}

void World::seen(const std::string& area, const std::string& guid) {
    if (area.empty() || guid.empty()) return;
    auto [it, added] = lastArea_.try_emplace(guid, area);
    // Repeated requests from the same area stop here, so accounts.json is rewritten only on a
    // first sighting or a change of area.
    if (!added && it->second == area) return;
    it->second = area;
    saveAccounts();
}

std::int64_t World::pillItem(std::int64_t code) const {
    auto it = pills_.find(code);
    return it == pills_.end() ? 0 : it->second;
}

Servant World::newServant(std::int64_t id) const {
    // As the client's record makes one from its row: every book of its groups at level 1, its
    // skills as listed, its halos at their first level.
    Servant s;
    const json* row = config_.row("9002", id);
    // An id without a row gives an empty servant; apply() checks for the row before calling.
    if (!row) return s;
    // Position 6 is a list of lists: [[11, 12], [13]] puts books 11, 12 and 13 at level 1. A short
    // row reads as an empty list here and below.
    for (const auto& group : listOf(at(*row, 6)))
        for (const auto& book : listOf(group)) s.books[whole(book)] = 1;
    // Each entry is a pair of skill and level, so [[5, 2]] sets skill 5 to 2.
    for (const auto& skill : listOf(at(*row, 8)))
        s.skills[whole(at(skill, 1))] = whole(at(skill, 2));
    for (const auto& halo : listOf(at(*row, 9))) {
        // The row lists halo ids alone; the starting level is position 4 of the halo's own row, or
        // 0 when it has none.
        const json* base = config_.row("9063", whole(halo));
        s.halos[whole(halo)] = base ? whole(at(*base, 4)) : 0;
    }
    return s;
}

void World::apply(Player& p, const Awards& entries, const std::string& cmd) {
    auto& ledger = ledgers_[key(p.area, p.guid)];
    // One time for the whole batch, so its ledger lines agree.
    const std::int64_t t = now();
    for (const auto& e : entries) {
        // Runs before p.apply sees the entry. A servant already owned is not made again, which
        // would reset its books and skills, and an id unknown to table 9002 creates none.
        if (e[0] == 3 && e[2] == 17 && !p.servants.contains(e[1]) && config_.row("9002", e[1]))
            p.servants[e[1]] = newServant(e[1]);
        // A wife won (sub 0): she joins with her row's favour.
        if (e[0] == 4 && e[2] == 0 && !p.wives.contains(e[1]))
            if (const json* row = config_.row("9014", e[1])) p.wives[e[1]] = Wife{whole(at(*row, 3)), 0, 0, {}};
        // For first value 3, the third is looked up as a pill code and the item passed along; 0
        // stands for no pill.
        p.apply(e, t, e[0] == 3 ? pillItem(e[2]) : 0);
        // Kept in memory only: none of the save methods writes the ledgers, so they start empty
        // after a restart.
        ledger.push_back({t, cmd, e});
    }
}

const std::vector<LedgerLine>& World::ledger(const Player& p) const {
    // Shared by roles with no entries yet. A real ledger grows with apply(), so iterators into it
    // do not outlast the next call.
    static const std::vector<LedgerLine> none;
    auto it = ledgers_.find(key(p.area, p.guid));
    return it == ledgers_.end() ? none : it->second;
}

std::string World::playerFile(const std::string& k) const {
    // Named by the hex of area and guid: a guid is the client's text and must not make a path.
    return (fs::path(options_.dataDir) / "players" / (hex(k) + ".json")).string();
}

void World::save(const Player& p) {
    // Lets callers save after each change without asking whether a data folder is set.
    if (options_.dataDir.empty()) return;
    writeAtomically(playerFile(key(p.area, p.guid)), p.save());
}

json& World::shared(const std::string& name) {
    json& part = shared_[name];
    // A new name starts as null; turning it into an object lets callers index it by key at once.
    // Changes through the reference reach the disk only with saveShared().
    if (!part.is_object()) part = json::object();
    return part;
}

void World::saveShared() {
    if (options_.dataDir.empty()) return;
    writeAtomically(fs::path(options_.dataDir) / "shared.json", shared_);
}

void World::saveAccounts() {
    if (options_.dataDir.empty()) return;
    // Started as objects so that an empty map is written as {} and not null. The file is written
    // whole each time, counters included, since load() needs them to go on numbering past the
    // saved accounts.
    json accounts = json::object(), channel = json::object(), areas = json::object();
    for (const auto& [name, s] : accounts_)
        accounts[name] = {{"hash", s.hash}, {"guid", s.account.guid}, {"ucID", s.account.ucID}};
    for (const auto& [uid, guid] : channelUsers_) channel[uid] = guid;
    for (const auto& [guid, area] : lastArea_) areas[guid] = area;
    writeAtomically(fs::path(options_.dataDir) / "accounts.json",
                    {{"nextGuid", nextGuid_},
                     {"nextUcID", nextUcID_},
                     {"nextUserID", nextUserID_},
                     {"accounts", accounts},
                     {"channelUsers", channel},
                     {"lastArea", areas}});
}

}  // namespace devserver
