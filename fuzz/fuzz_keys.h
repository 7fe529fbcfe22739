#pragma once
// Fixed keys of the patch fuzz target and its corpus generator, so that the corpus can hold
// patches that verify and decrypt. Fuzzing only: no build of the client knows them.
#include <sodium.h>

#include <string>

#include "engine/codec/Base64.h"

namespace fuzzkeys {

// The version the patch target's input stands for (its file name), newer than the built-in
// code version so that the store loads it; the corpus signs its patches for it.
inline constexpr const char* kPatchVersion = "209912312359";

// Ed25519 key pair (public, secret) in Base64, from a fixed seed; another seed gives the
// corpus a foreign key.
inline std::pair<std::string, std::string> signingKeys(unsigned char seedBase = 0xA0) {
    if (sodium_init() < 0) return {};
    unsigned char seed[crypto_sign_SEEDBYTES];
    for (unsigned i = 0; i < sizeof(seed); ++i) seed[i] = static_cast<unsigned char>(seedBase + i);
    std::string pub(crypto_sign_PUBLICKEYBYTES, '\0'), sec(crypto_sign_SECRETKEYBYTES, '\0');
    crypto_sign_seed_keypair(reinterpret_cast<unsigned char*>(pub.data()),
                             reinterpret_cast<unsigned char*>(sec.data()), seed);
    return {codec::base64Encode(pub), codec::base64Encode(sec)};
}

// The wire key of the native bridge, Base64.
inline std::string wireKey() {
    std::string key(32, '\0');
    for (unsigned i = 0; i < key.size(); ++i) key[i] = static_cast<char>(0x30 + i);
    return codec::base64Encode(key);
}

}  // namespace fuzzkeys
