// patchsign: makes the publisher's key pair and signed patch files for the hot update.
//
//   patchsign keygen --public pub.txt --secret secret.txt
//   patchsign sign --secret secret.txt --in modules.json --out 201805010000.crc [--wire-key KEY]
//   patchsign verify --public pub.txt --in 201805010000.crc [--wire-key KEY]
//
// modules.json is {"data.clientData": "<JSON text of the module>", ...}. The signature covers
// the code version, the name of the --out file without ".crc", together with the content: a
// patch renamed to another version no longer verifies. With --wire-key (the
// client's `wireKey` setting, Base64) the modules are encrypted as the native bridge does;
// without it the patch is for plain-mode builds. The public key goes into the client's
// `patchPublicKey` setting.
#include <sys/stat.h>
#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/codec/Json.h"
#include "hotModel/security.h"
#include "sdks/nativeBridge.h"

namespace {
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string firstLine(std::string text) {
    auto end = text.find_first_of("\r\n");
    return end == std::string::npos ? text : text.substr(0, end);
}

void writeText(const std::string& path, const std::string& text, mode_t mode) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out || !(out << text << "\n")) throw std::runtime_error("cannot write " + path);
    out.close();
    ::chmod(path.c_str(), mode);
}

void useBridge(const std::string& wireKey) {
    if (!wireKey.empty()) nativeBridge::install(nativeBridge::makeNative(wireKey));
}
}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Signs patch files for the hot update"};
    app.require_subcommand(1);
    std::string publicPath, secretPath, inPath, outPath, wireKey;

    auto* keygen = app.add_subcommand("keygen", "make a publisher key pair");
    keygen->add_option("--public", publicPath, "file for the public key (Base64)")->required();
    keygen->add_option("--secret", secretPath, "file for the secret key (Base64, mode 0600)")->required();

    auto* sign = app.add_subcommand("sign", "sign a patch");
    sign->add_option("--secret", secretPath, "secret key file")->required();
    sign->add_option("--in", inPath, "modules JSON")->required();
    sign->add_option("--out", outPath, "patch file, named <code version>.crc")->required();
    sign->add_option("--wire-key", wireKey, "the client's wireKey (absent: plain-mode patch)");

    auto* verify = app.add_subcommand("verify", "check a patch and list its modules");
    verify->add_option("--public", publicPath, "public key file")->required();
    verify->add_option("--in", inPath, "patch file")->required();
    verify->add_option("--wire-key", wireKey, "the client's wireKey");

    CLI11_PARSE(app, argc, argv);
    try {
        if (*keygen) {
            auto [pub, sec] = security::makeKeyPair();
            writeText(secretPath, sec, 0600);
            writeText(publicPath, pub, 0644);
            return 0;
        }
        useBridge(wireKey);
        if (*sign) {
            const auto version = security::patchVersion(outPath);
            if (version.empty() || outPath.size() < 4 || outPath.compare(outPath.size() - 4, 4, ".crc") != 0)
                throw std::runtime_error(outPath + " is not named <code version>.crc");
            auto modules = codec::parseJson(readText(inPath));
            if (!modules.is_object()) throw std::runtime_error(inPath + " is not a JSON object");
            for (const auto& [name, source] : modules.items())
                if (!source.is_string()) throw std::runtime_error("the source of " + name + " is not a text");
            auto patch = security::makePatch(modules.dump(), version, firstLine(readText(secretPath)));
            if (!patch) throw std::runtime_error("the secret key is not usable");
            std::ofstream out(outPath, std::ios::binary | std::ios::trunc);
            if (!out || !(out << *patch)) throw std::runtime_error("cannot write " + outPath);
            return 0;
        }
        auto text = security::readPatch(inPath, firstLine(readText(publicPath)));
        if (!text) {
            std::cerr << inPath << ": not signed by this key for version " << security::patchVersion(inPath)
                      << "\n";
            return 2;
        }
        auto modules = codec::parseJson(*text);
        if (!modules.is_object()) {
            std::cerr << inPath << ": signed, but its content is not a module table\n";
            return 3;
        }
        for (const auto& [name, source] : modules.items()) std::cout << name << "\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "patchsign: " << e.what() << "\n";
        return 1;
    }
}
