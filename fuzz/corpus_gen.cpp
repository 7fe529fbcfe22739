// Writes the seed corpora of the layout, patch, archive, reply and save fuzz targets into the
// folder given (fuzz/corpus): a few valid inputs and a few hostile ones each, among them deep
// nesting and long strings. Run once; the output is kept (long runs compress to almost nothing).
//   cmake --build --preset dev --target fuzz_corpus_gen && build/dev/bin/fuzz_corpus_gen fuzz/corpus
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "devserver/Server.h"
#include "engine/codec/Base64.h"
#include "fuzz/fuzz_keys.h"
#include "hotModel/security.h"
#include "sdks/nativeBridge.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Set by main() before any seed is written; put() builds each path from it.
fs::path gOut;

// Makes the target's folder when it is not there yet, and truncates an old seed of the same name,
// so a second run replaces files instead of adding to them. Binary mode keeps the zip bytes as
// they are.
void put(const std::string& target, const std::string& name, const std::string& bytes) {
    fs::create_directories(gOut / target);
    std::ofstream(gOut / target / name, std::ios::binary | std::ios::trunc) << bytes;
}

// ---- layouts

json image(const std::string& name, const std::string& path = "assets/image/a.png") {
    return {{"Class", "Image"}, {"Name", name}, {"Path", path}};
}

// A key in more replaces the whole value in base, with no merging further down: with(image("a"),
// {{"Name", 5}}) keeps Class and Path and changes Name to 5. base is a copy, so the caller's value
// stays.
json with(json base, const json& more) {
    base.update(more);
    return base;
}

json layout(json children) {
    return {{"Root", {{"Children", std::move(children)}}}};
}

void layouts() {
    json tree = layout(json::array(
        {with(image("imgBg"),
              {{"Scale9Enable", true}, {"Size", {{"x", 300}, {"y", 90}}}, {"Edge", {2, 2, 2, 2}}}),
         {{"Class", "Group"},
          {"Name", "gOk"},
          {"Position", {{"x", 10}, {"y", -4}}},
          {"Color", {1, 0.5, 0.25}},
          {"Children",
           {{{"Class", "Button"},
             {"Name", "btn"},
             {"Default", image("")},
             {"Over", image("")},
             {"LabelText", "确定"}},
            {{"Class", "Text"}, {"Name", "btnName"}, {"LabelText", "取消"}, {"OutlineEnabled", true}}}}},
         {{"Class", "Text"},
          {"Name", "txtTip"},
          {"LabelText", "阴影"},
          {"ShadowEnabled", true},
          {"ShadowOffset", {2, -2}},
          {"Size", {{"x", 120}, {"y", 0}}}},
         {{"Class", "Rect"},
          {"Name", "rect"},
          {"Size", {{"x", 20}, {"y", 20}}},
          {"Color", {0, 0, 0, 0.5}},
          {"BlendMod", "add"}},
         {{"Class", "Container"},
          {"Name", "gContainer"},
          {"Size", {{"x", 50}, {"y", 40}}},
          {"Anchor", {{"x", 0.5}, {"y", 0}}},
          {"Children", {image("imgFlower")}}},
         {{"Class", "Progress"}, {"Name", "bar"}, {"Path", "assets/image/a.png"}, {"Value", 60}},
         {{"Class", "CusTextField"},
          {"Name", "input"},
          {"Size", {{"x", 200}, {"y", 30}}},
          {"PlaceHolderText", "名字"}},
         {{"Class", "CheckBox"},
          {"Name", "check"},
          {"Default", "assets/image/a.png"},
          {"Over", "assets/image/a.png"},
          {"Check", "assets/image/a.png"}}}));
    put("layout", "tree.json", tree.dump(1));

    json animated = layout(json::array({with(image("imgBg"), {{"ActionTag", 7}, {"Alpha", 0}}),
                                        with(image("imgTitle"), {{"ActionTag", "title"}})}));
    // The animation keys repeat the ActionTag values above. One tag is the number 7, but as an
    // object key it has to be the text "7"; the other is text in both places.
    animated["Animation"] = {{"7", {{{"Alpha", 1}}, {{"Scale", {{"x", 1.2}, {"y", 1.2}}}}}},
                             {"title", {{{"Position", {{"x", 0}, {"y", 30}}}}}}};
    put("layout", "animated.json", animated.dump());

    put("layout", "include.json",
        layout(
            json::array(
                {{{"Class", "ProjectGroup"}, {"Name", "gPart"}, {"FileData", "assets/json/fuzz/part.json"}}}))
            .dump());
    put("layout", "self_include.json",
        layout(
            json::array(
                {{{"Class", "ProjectGroup"}, {"Name", "gSelf"}, {"FileData", "assets/json/fuzz/in.json"}}}))
            .dump());
    put("layout", "escape_include.json",
        layout(json::array(
                   {{{"Class", "ProjectGroup"}, {"Name", "gUp"}, {"FileData", "../../../../etc/passwd"}}}))
            .dump());
    // Valid nodes first, then a fault: what was built must be taken back.
    put("layout", "late_fault.json",
        layout(json::array({image("imgBg"), {{"Class", "Rect"}, {"Name", "r"}, {"Size", "big"}}})).dump());
    put("layout", "name_not_text.json",
        layout(json::array({with(image("imgBg"), {{"Name", {{"x", 300}}}})})).dump());
    put("layout", "unknown_class.json",
        layout(json::array({{{"Class", "TextAtlas"}, {"Name", "atlas"}}})).dump());
    put("layout", "missing_image.json",
        layout(json::array({image("imgBg", "assets/image/none.png")})).dump());
    // Numbers far outside what the widgets take: each must fail or build, never misbehave.
    put("layout", "huge_edge.json",
        layout(json::array(
                   {with(image("imgBg"), {{"Scale9Enable", true}, {"Edge", {1e300, -1e300, 3e9, -3e9}}})}))
            .dump());
    put("layout", "huge_direction.json",
        layout(json::array({{{"Class", "Progress"},
                             {"Name", "bar"},
                             {"Path", "assets/image/a.png"},
                             {"Direction", 1e300}}}))
            .dump());
    // 1e300 fits a double but no integer type. 1e308 is still finite too, but twice that passes
    // the largest double (about 1.8e308), so arithmetic on these sizes can reach infinity.
    put("layout", "huge_sizes.json",
        layout(json::array(
                   {with(image("imgBg"), {{"Scale9Enable", true}, {"Size", {{"x", 1e300}, {"y", -1e300}}}}),
                    {{"Class", "Rect"}, {"Name", "r"}, {"Size", {{"x", -1e308}, {"y", 1e308}}}}}))
            .dump());
    put("layout", "huge_text_box.json",
        layout(
            json::array(
                {{{"Class", "Text"}, {"Name", "t"}, {"LabelText", "x"}, {"Size", {{"x", 1e300}, {"y", 1}}}}}))
            .dump());
    put("layout", "huge_font.json",
        layout(json::array(
                   {{{"Class", "Text"}, {"Name", "t"}, {"LabelText", "x"}, {"FontSize", 10000100000000.0}},
                    {{"Class", "Text"}, {"Name", "u"}, {"LabelText", "y"}, {"FontSize", -1e300}}}))
            .dump());
    // Each turn wraps the text in one more group, which adds an object and an array: 60 turns make
    // 120 levels, and with the root's three and the leaf the file is 124 deep.
    std::string deep = R"({"Class": "Image", "Name": "leaf", "Path": "assets/image/a.png"})";
    for (int i = 0; i < 60; ++i) deep = R"({"Class": "Group", "Name": "g", "Children": [)" + deep + "]}";
    put("layout", "deep.json", R"({"Root": {"Children": [)" + deep + "]}}");
    put("layout", "no_root.json", R"({"Animation": {}})");
    put("layout", "not_object.json", "[1, 2, 3]");
    put("layout", "cut.json", R"({"Root": {"Children": [{"Class": "Gro)");
}

// ---- patches

void patches() {
    const auto keys = fuzzkeys::signingKeys();
    nativeBridge::install(nativeBridge::makeNative(fuzzkeys::wireKey()));
    // A module's content is JSON carried as text, hence the inner dump(). Later entries bend that:
    // content that is not JSON, a path in place of a module name, and a number in place of text.
    const json modules = {{"data.configSchema.base", json{{"9001", {{"name", "office"}}}}.dump()},
                          {"data.clientData", "not json"},
                          {"data.none.here", "{}"},
                          {"../../etc/passwd", "{}"},
                          {"data.clientData.", 5}};
    // What a publisher signs (the target signs these itself), and whole patch files.
    put("patch", "modules.json", modules.dump());
    put("patch", "not_object.json", "[\"data.clientData\"]");
    const std::string version = fuzzkeys::kPatchVersion;
    put("patch", "signed_aes.crc", *security::makePatch(modules.dump(), version, keys.second));
    put("patch", "signed_plain.crc",
        codec::base64Encode(*security::sign(modules.dump(), version, keys.second)));
    put("patch", "foreign_key.crc",
        *security::makePatch(modules.dump(), version, fuzzkeys::signingKeys(0x10).second));
    // Signed for another version: renamed, it must not open.
    put("patch", "other_version.crc", *security::makePatch(modules.dump(), "201801010000", keys.second));
    // One bit of the middle byte is flipped before the base64 step, so the file still decodes and
    // differs only in the signed bytes.
    std::string tampered = *security::sign(modules.dump(), version, keys.second);
    tampered[tampered.size() / 2] ^= 1;
    put("patch", "tampered.crc", codec::base64Encode(tampered));
    put("patch", "short.crc", codec::base64Encode("too short for a signature"));
    put("patch", "not_base64.crc", "%%%% not base64 ****");
    put("patch", "empty.crc", "");
}

// ---- archives

// An archive built by libzip from what `fill` adds.
std::string makeZip(const std::function<void(zip_t*)>& fill) {
    // The process id keeps two runs at once from using the same file.
    const fs::path path = fs::temp_directory_path() / ("fuzz-corpus-" + std::to_string(::getpid()) + ".zip");
    fs::remove(path);
    int code = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    fill(za);
    // Entries are written out here, not in fill(), so the file can be read back only after this
    // call.
    zip_close(za);
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove(path);
    return bytes;
}

// Returns the entry's index, which a caller needs to set attributes or encryption before makeZip()
// closes the archive. The one extra byte keeps malloc from being asked for zero bytes when content
// is empty.
zip_int64_t addFile(zip_t* za, const std::string& name, const std::string& content) {
    // The source owns a copy: libzip reads it only at close.
    void* copy = std::malloc(content.size() + 1);
    std::memcpy(copy, content.data(), content.size());
    // The last argument hands copy over to libzip, which releases it with free(); that is why it
    // comes from malloc and is not freed here.
    zip_source_t* src = zip_source_buffer(za, copy, content.size(), 1);
    const zip_int64_t index = zip_file_add(za, name.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    zip_file_set_mtime(za, index, 1514764800, 0);  // the same bytes on every run
    return index;
}

// Sets the uncompressed size of every entry, in the local headers and the central directory.
void lieAboutSizes(std::string& zip, std::uint32_t size) {
    // Writes size as four little-endian bytes: 16 becomes 10 00 00 00.
    auto set = [&](std::size_t at) {
        for (int i = 0; i < 4; ++i) zip[at + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
    };
    for (std::size_t i = 0; i + 30 <= zip.size(); ++i) {
        // The uncompressed size lies 22 bytes into a local header and 24 into a central directory
        // entry. The compressed size and checksum are left alone, so only the declared size
        // disagrees with the content.
        if (zip.compare(i, 4, "PK\x03\x04") == 0) set(i + 22);
        if (zip.compare(i, 4, "PK\x01\x02") == 0 && i + 28 <= zip.size()) set(i + 24);
    }
}

void archives() {
    put("archive", "valid.zip", makeZip([](zip_t* za) {
            addFile(za, "201802010000.crc", "c2lnbmVk");
            zip_dir_add(za, "assets", ZIP_FL_ENC_UTF_8);
            addFile(za, "assets/json/a.json", R"({"Root": {}})");
            addFile(za, "assets\\image\\b.png", "png");
        }));
    put("archive", "traversal.zip", makeZip([](zip_t* za) {
            addFile(za, "ok.txt", "ok");
            addFile(za, "../evil.txt", "evil");
        }));
    // With backslashes read as separators, this goes into a, then up twice, and ends one folder
    // above the destination; read as plain characters it is a single file name.
    put("archive", "backslash_traversal.zip",
        makeZip([](zip_t* za) { addFile(za, "a\\..\\..\\evil.txt", "evil"); }));
    put("archive", "absolute.zip", makeZip([](zip_t* za) { addFile(za, "/tmp/evil.txt", "evil"); }));
    put("archive", "symlink.zip", makeZip([](zip_t* za) {
            const auto i = addFile(za, "link", "/etc/passwd");
            // Unix keeps the file mode in the upper 16 bits of the attributes; the link type there
            // makes the content, /etc/passwd, the link's target. The next entry then has a path
            // that leads through the link.
            zip_file_set_external_attributes(za, i, 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777u) << 16);
            addFile(za, "link/inside.txt", "through the link");
        }));
    put("archive", "conflict.zip", makeZip([](zip_t* za) {
            addFile(za, "a/b.txt", "b");
            addFile(za, "a", "a file where a folder is");
        }));
    put("archive", "encrypted.zip", makeZip([](zip_t* za) {
            const auto i = addFile(za, "secret.txt", "secret");
            zip_file_set_encryption(za, i, ZIP_EM_AES_256, "password");
        }));
    // 2 << 20 is 2 MiB, twice the 1 MiB total that fuzz_archive.cpp allows. The zeros compress to
    // very little, so the seed stays small.
    put("archive", "too_big.zip",
        makeZip([](zip_t* za) { addFile(za, "zeros", std::string(2 << 20, '\0')); }));
    std::string lying = makeZip([](zip_t* za) { addFile(za, "zeros", std::string(2 << 20, '\0')); });
    // The headers now promise 16 bytes while the data unpacks to 2097152, so a limit that looks
    // only at the header would not notice.
    lieAboutSizes(lying, 16);
    put("archive", "lying_size.zip", lying);
    const std::string valid = makeZip([](zip_t* za) { addFile(za, "a.txt", std::string(200, 'a')); });
    // The end record of a zip without a comment is 22 bytes; this leaves 12 of them, so the
    // directory cannot be found through it.
    put("archive", "cut.zip", valid.substr(0, valid.size() - 10));
    put("archive", "not_zip.zip", "PK but not an archive");
}

// ---- replies and saves

// The road's replies as the local server gives a new role of area 12 at a fixed game time
// (2026-12-31 10:00), so the corpus comes out the same from run to run.
json roadReply() {
    devserver::Options o{(fs::path(CLIENT_SOURCE_DIR) / "devserver/fixtures").string(), codec::Key::random(), "", 0, "", 1};
    o.clock = [] { return std::int64_t{347104800}; };
    devserver::Server server(std::move(o));
    std::string error;
    if (!server.start(&error)) {
        std::fprintf(stderr, "local server: %s\n", error.c_str());
        std::exit(1);
    }
    json road = server.enter("12", "G-FUZZ", {{"userID", 300001}, {"nickName", "林大人"}});
    // update() lets the later reply win where both have a key; info is set last, so the server's
    // table replaces what either reply held there.
    road.update(server.handle("12", {{"cmd", "020100"}, {"guid", "G-FUZZ"}}));
    road["info"] = server.tables()["info"];
    return road;
}

// nested(3) gives [[[1]]]. It is plain text, so no json value of that depth has to be built.
std::string nested(std::size_t depth, const std::string& inner = "1") {
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

void replies() {
    const std::string big(1 << 20, 'a');
    const std::string digits(1 << 20, '7');
    // One reply for every request of the road: role check, login, version list and rows.
    json road = roadReply();
    put("reply", "road.json", road.dump());
    json longSession = road;
    longSession["session"] = big;
    put("reply", "long_session.json", longSession.dump());
    put("reply", "long_msg.json", json{{"stat", 0}, {"msg", big}}.dump());
    put("reply", "long_key.json", "{\"" + big + "\":1,\"stat\":1}");
    // Left without quotes, so it is one number of 1048576 digits, far beyond what a double can
    // hold.
    put("reply", "long_number.json", "{\"stat\":1,\"ver\":" + digits + "}");
    put("reply", "deep_array.json", nested(100000));
    put("reply", "deep_session.json", "{\"stat\":1,\"session\":" + nested(100000) + "}");
    // The object form of the same depth, wrapped from the inside out: two turns give
    // {"base":{"base":1}}.
    std::string deepObject = "1";
    for (int i = 0; i < 100000; ++i) deepObject = "{\"base\":" + deepObject + "}";
    put("reply", "deep_object.json", deepObject);
    // At the limit and just beyond it: the first is a reply, the second is not JSON.
    put("reply", "depth_256.json", "{\"stat\":1,\"session\":" + nested(255) + "}");
    // The outer object is a level of its own: 1 + 255 makes 256 above, 1 + 256 makes 257 here.
    put("reply", "depth_257.json", "{\"stat\":1,\"session\":" + nested(256) + "}");
    // Every field of the login reply of another type, numbers beyond every integer included.
    const json wrong[] = {"text", 1e300, -1e300, 1.5, json::object(), json::array({"1e999", nullptr, true})};
    int n = 0;
    for (const auto& value : wrong) {
        // Each value starts from a fresh copy of the road, so six files come out, numbered from 1.
        json typed = road;
        for (auto& [key, field] : typed.items()) {
            if (key == "stat") continue;
            // A list stays a list and only its items change, so code that walks it meets the wrong
            // values one by one; an empty list is left as it was.
            if (field.is_array())
                for (auto& item : field) item = value;
            else
                field = value;
        }
        put("reply", "wrong_types_" + std::to_string(++n) + ".json", typed.dump());
    }

    json save = {{"Account", {{"current", {"name", big}}, {"history", json::array({{"a", big}})}}},
                 {"UserData", {{"nickName", big}}}};
    put("save", "long_texts.json", save.dump());
    put("save", "deep.json", "{\"AreaConfig\":" + nested(100000) + "}");
}

}  // namespace

// Exit codes: 2 for a wrong call, 1 from roadReply() when the local server does not start, 0 at
// the end. replies() runs last, so the other seeds are written before that server is needed.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS_DIR\n", argv[0]);
        return 2;
    }
    gOut = argv[1];
    layouts();
    patches();
    archives();
    replies();
    return 0;
}
