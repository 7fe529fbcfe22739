/*
 * Chooses the drawing function for a manifest entry and keeps those functions by name. familyOf
 * turns an entry and its path into a family name; imageFamily or sheetFamily then looks that name
 * up in one of two separate registries. The registries are filled by addImageFamily and
 * addSheetFamily, which must run before the lookups. Spec's readers give families the entry's
 * optional fields, and plateLabel applies the entry's label style over the family's.
 */
#include "tools/artgen/Family.h"

#include <algorithm>
#include <map>
#include <regex>

namespace artgen {

// A missing entry, a missing field and a field of another type all give the fallback, so families
// need no checks of their own.
std::string Spec::text(const char* field, const std::string& fallback) const {
    if (!entry || !entry->contains(field) || !(*entry)[field].is_string()) return fallback;
    return (*entry)[field].get<std::string>();
}

double Spec::num(const char* field, double fallback) const {
    // A number written in quotes is a string to JSON and gives the fallback.
    if (!entry || !entry->contains(field) || !(*entry)[field].is_number()) return fallback;
    return (*entry)[field].get<double>();
}

std::string Spec::stem() const {
    const auto slash = path.rfind('/');
    // The folders go first, so a dot in a folder name cannot be taken for the extension:
    // "a.b/role4" gives "role4". Only the last dot counts, and "x.y.png" gives "x.y".
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

namespace {

std::map<std::string, Drawer>& images() {
    // Built on first use, so a registration that runs during static initialisation still finds a
    // finished map.
    static std::map<std::string, Drawer> m;
    return m;
}
std::map<std::string, FrameDrawer>& sheets() {
    static std::map<std::string, FrameDrawer> m;
    return m;
}

struct Rule {
    std::regex pattern;
    // Not owned; the tables below pass string literals, which outlive every rule.
    const char* family;
};

// Compiles a table in its given order, which is the order of precedence. std::regex throws on a
// malformed pattern, so a mistake in a table shows at the first lookup that needs it.
std::vector<Rule> compiled(const std::vector<std::pair<const char*, const char*>>& table) {
    std::vector<Rule> out;
    for (const auto& [re, family] : table) out.push_back({std::regex(re), family});
    return out;
}

// The family of a path when the entry names none, first match wins. Later manifests get the
// same look for the same kind of path without saying it.
const std::vector<Rule>& imageRules() {
    // Narrow patterns have to stay above the broad ones they overlap. "/find/button/a.png" is a
    // building only because that rule precedes "/button/", and "/tip/mission/a.png" an icon
    // because that one precedes "/tip/". The search is case-sensitive and covers the whole path,
    // so a word such as "frame" also matches in a folder name.
    static const std::vector<Rule> rules = compiled({
            {R"(/num/)", "digit"},
            {R"(/city/bg/bg1\.)", "cityMap"},
            {R"(/city/city/)", "building"},
            {R"(/find/button/)", "building"},
            {R"(/map/map/)", "chapterMap"},
            {R"(/find/bg/bg2\.)", "sky"},
            {R"(/find/bg/)", "street"},
            {R"(/(stronghold_map|boss_map)/)", "landscape"},
            {R"(/(story/scene|find/scene|guide|bg/affairs)/|/homeBg/\d+\.jpg)", "scene"},
            {R"(/(servant/(full|half)|wives/role|map/(npc_body|story_body)|find/role|otherRole/\w+/(role|\d)|story/role|wives/child/(baby|minor|adult)|childshadow))", "figure"},
            {R"((smallFigure|emptyFigure)\.)", "figure"},
            {R"(/(wives/head|npc_head)/)", "head"},
            {R"(/(props/icon|props/res|props/servant_prop|book/icon|res|servant/ability|servant/bookUp|servant/skill|tip/mission)/)", "icon"},
            {R"(/icon/icon_)", "icon"},
            {R"(/(servant/honor|wives/child/honor)/)", "medal"},
            {R"(/(office/name1)/)", "seal"},
            {R"((sealBg|sealbase|/bg52)\.)", "seal"},
            {R"(/(yun\d|city/bg/yun))", "cloud"},
            {R"(/shadow\.)", "shadow"},
            {R"((bubble|speech|chatBubble)\.)", "bubble"},
            {R"((desk|Desk|table)\.)", "desk"},
            {R"((light|Light|halo|glow|/light/))", "glow"},
            {R"(/mask[^/]*\.)", "fill"},
            {R"(_over\.)", "button"},
            {R"((/button/|/btn|btn[A-Z]|/imgButton/|tab\d*\.|/sz_btn/))", "button"},
            {R"((barBg|barDone|barEnemy|barUser|hpBar|hpFrame|hp_|expBg|expBar|progress|loading_BG|loading_progress))", "bar"},
            {R"((check|checkBox))", "check"},
            {R"((Frame|frame|/image54\.|/bg96\.))", "frame"},
            {R"((/line|/rule\d|underline))", "line"},
            {R"((/red\.|numtip|dotOn|dotOff|whitePoint|circle_default|circle_fill|star_light))", "dot"},
            {R"((direction|arrow|/angle\.|/upgrade\.))", "arrow"},
            {R"((heart|flowerFind|/flower\.|huawen))", "flower"},
            {R"(/(title|tip|name|name1|name2|place|nac_name1|npc_name|id|user/title|user/palace/title|office/name|office/up_title)/)", "plate"},
            {R"(/(title|tip)\d+\.)", "plate"},
            {R"(/vip/)", "plate"},
    });
    return rules;
}

const std::vector<Rule>& sheetRules() {
    // First match wins here too: "/role/fire.png" is "battle", not "fire".
    static const std::vector<Rule> rules = compiled({
            {R"(/role/)", "battle"},
            {R"(/user_figure/)", "playerFigure"},
            {R"(allianceBoss)", "bossFigure"},
            {R"((circle_light|box_light|status_light|light_down|red_effect))", "glowSheet"},
            {R"((fire\.|status_fire))", "fire"},
            {R"(smoke)", "smoke"},
            {R"((fight_boom|fire_bom|bong))", "burst"},
            {R"(hudie)", "butterfly"},
            {R"((maque|xianhe))", "bird"},
            {R"(flag_)", "flag"},
            {R"(finger)", "finger"},
            {R"((walkFeast|dance))", "dancer"},
    });
    return rules;
}

}  // namespace

std::string familyOf(const nlohmann::json& entry, const std::string& path, const std::string& kind) {
    // Returned unchecked; a name nobody registered shows up as null from the lookup.
    if (entry.contains("family") && entry["family"].is_string()) return entry["family"].get<std::string>();
    // Tested before the kind, so it holds for sheets as well. The entry must be a JSON object,
    // since value() throws on anything else.
    if (entry.value("style", "") == "mask") return "halfMask";
    if (kind == "sheet") {
        for (const auto& r : sheetRules())
            if (std::regex_search(path, r.pattern)) return r.family;
        return "sparkle";
    }
    for (const auto& r : imageRules())
        if (std::regex_search(path, r.pattern)) return r.family;
    // No "label" field counts as labelled; an empty string or a non-string such as false means a
    // bare panel.
    const bool labelled = !entry.contains("label") || (entry["label"].is_string() && entry["label"] != "");
    return labelled ? "plate" : "panel";
}

const Drawer* imageFamily(const std::string& name) {
    auto it = images().find(name);
    // The pointer stays good when more families are added, because std::map does not move its
    // elements.
    return it == images().end() ? nullptr : &it->second;
}

const FrameDrawer* sheetFamily(const std::string& name) {
    auto it = sheets().find(name);
    return it == sheets().end() ? nullptr : &it->second;
}

std::vector<std::string> familyNames() {
    std::vector<std::string> out;
    for (const auto& [n, d] : images()) out.push_back(n);
    // The suffix is for display: sheetFamily knows the name without it.
    for (const auto& [n, d] : sheets()) out.push_back(n + " (sheet)");
    return out;
}

void addImageFamily(const std::string& name, Drawer d) {
    // Registering a name again replaces its drawer, also for those who already hold a pointer to
    // it.
    images()[name] = std::move(d);
}

void addSheetFamily(const std::string& name, FrameDrawer d) {
    sheets()[name] = std::move(d);
}

Label plateLabel(Canvas& c, const Spec& s, Studio& st, const Box& area, LabelStyle style) {
    if (st.labelStyle.colour) style.colour = st.labelStyle.colour;
    // Equal limits fix the size. If the entry asks for 30 and only 22 fits, drawLabel still draws
    // at 30 and reports that the label does not fit.
    if (st.labelStyle.maxSize > 0) style.maxSize = style.minSize = st.labelStyle.maxSize;
    return drawLabel(c, st.font, s.label, area, style);
}

}  // namespace artgen
