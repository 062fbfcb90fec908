/*
 * Wraps OpenSSL for keyed and plain SHA-256 digests, secret comparison and random values. Both
 * digests pass through Hex, so callers get text and not raw bytes. The random seed and the typed
 * codes draw on RandomBytes, which signals a failed generator with an empty string.
 */
#include "crypto.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

namespace services {
namespace {

std::string Hex(const unsigned char* bytes, std::size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out(size * 2, '0');
    for (std::size_t i = 0; i < size; ++i) {
        // The high half of the byte comes first: 0xAF becomes 'a' then 'f'.
        out[2 * i] = kDigits[bytes[i] >> 4];
        out[2 * i + 1] = kDigits[bytes[i] & 15];
    }
    return out;
}

}  // namespace

std::string HmacHex(std::string_view key, std::string_view message) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    // HMAC writes the digest's length into size, 32 for SHA-256, so Hex reads only the filled part
    // of the larger buffer.
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(message.data()), message.size(), out, &size);
    return Hex(out, size);
}

std::string Sha256Hex(std::string_view data) {
    unsigned char out[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(data.data()), data.size(), out);
    return Hex(out, sizeof out);
}

bool SameSecret(std::string_view a, std::string_view b) {
    // The sizes must match first, since CRYPTO_memcmp reads a.size() bytes from both sides.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string RandomBytes(std::size_t count) {
    std::string out(count, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(count)) != 1) return {};
    return out;
}

std::uint64_t RandomSeed() {
    const std::string bytes = RandomBytes(8);
    std::uint64_t seed = 0;
    // Without the cast a negative char would be sign-extended and overwrite the bytes already
    // shifted up.
    for (const char c : bytes) seed = (seed << 8) | static_cast<unsigned char>(c);
    return seed;
}

std::string RandomCode(std::size_t length) {
    static constexpr char kAlphabet[] = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";  // 31 symbols
    const std::string bytes = RandomBytes(length * 2);
    if (bytes.size() != length * 2) return {};
    std::string code;
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned v =
            (static_cast<unsigned char>(bytes[2 * i]) << 8) | static_cast<unsigned char>(bytes[2 * i + 1]);
        // Two bytes give 0 to 65535, where 31 symbols come out almost evenly; v = 100 gives 100 %
        // 31 = 7, so 'H'.
        code.push_back(kAlphabet[v % 31]);
    }
    return code;
}

}  // namespace services
