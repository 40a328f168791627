// Fuzz target of the receive path: arbitrary bytes given to TCommunicationIp::TraiterBuffer.
//
// Input: byte 0 chooses the reception state (bit 0: enciphered under a fixed session key), the clear-frame
// setting (bit 1: clear frames accepted in enciphered state) and whether handlers may stop the processing
// (bit 2); byte 1 is the size of the pieces in which the stream arrives (0: all at once); the rest is the
// stream. Three orders are registered: one without bounds, one of 2 to 4 bytes (which stops the processing
// when its first byte is odd and bit 2 is set), one that raises. After each piece, and once more at the end,
// TraiterBuffer runs. A handler called with a size outside its bounds, an exception escaping, a crash or a
// sanitizer report is a fault.
//
// Built as formatter_fuzz.cpp is: with libFuzzer, or with TV_FUZZ_DRIVER as a plain program run by the tests.
#include <netinet/in.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "clientserver/codec/communication_ip.h"

namespace {

const std::string kCle("\x01\x23\x45\x67\x89\xAB\xCD\xEF\xFE\xDC\xBA\x98\x76\x54\x32\x10", 16);
constexpr std::uint32_t kLibre = 0x70001;
constexpr std::uint32_t kBorne = 0x90001;
constexpr std::uint32_t kLeve = 0x90002;

class TCommunicationFuzz : public TCommunicationIp {
  public:
    TCommunicationFuzz() : TCommunicationIp(kGenreTcp) {
        EnregistrerOrdre(
            kLibre, "LIBRE",
            [](const sockaddr_in&, const TypeInfosEchange&, std::uint32_t t, const std::uint8_t* d,
               std::uint32_t) {
                if (t > kTailleMaxTrame || (t > 0 && d == nullptr)) std::abort();
                return true;
            },
            0xFFFFFFFFu, 0);
        EnregistrerOrdre(
            kBorne, "BORNE",
            [this](const sockaddr_in&, const TypeInfosEchange&, std::uint32_t t, const std::uint8_t* d,
                   std::uint32_t) {
                if (t < 2 || t > 4) std::abort();
                return !(arrets && (d[0] & 1));
            },
            4, 2);
        EnregistrerOrdre(
            kLeve, "LEVE",
            [](const sockaddr_in&, const TypeInfosEchange&, std::uint32_t, const std::uint8_t*,
               std::uint32_t) -> bool { throw std::runtime_error("gestionnaire"); },
            0xFFFFFFFFu, 0);
    }
    bool arrets = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    TReglagesProtocole reglages;
    reglages.RefuserTramesClaires = (data[0] & 2) == 0;
    DefinirReglagesProtocole(reglages);
    TCommunicationFuzz c;
    c.arrets = (data[0] & 4) != 0;
    c.Activer();
    TypeEtatCryptage reception;
    if (data[0] & 1) reception = {kModeCrypte, kCle};
    const std::size_t morceau = data[1] == 0 ? size : data[1];
    auto tampon = std::make_shared<TBufferDynamique>();
    sockaddr_in pair{};
    pair.sin_family = AF_INET;
    for (std::size_t i = 2; i < size; i += morceau) {
        tampon->Ajouter(data + i, std::min(morceau, size - i));
        c.TraiterBuffer(tampon, pair, reception);
    }
    c.TraiterBuffer(tampon, pair, reception);
    return 0;
}

#ifdef TV_FUZZ_DRIVER

#include <random>

#include "platform/fuzz_pilote.h"

namespace {

using Octets = std::vector<std::uint8_t>;

Octets Trame(std::uint32_t code, const Octets& donnees, bool chiffree) {
    const Octets ordre = TCommunicationIp::ConstruireOrdre(
        {7, 2}, code, 1, static_cast<std::uint32_t>(donnees.size()), donnees.data());
    Octets t = TCommunicationIp::ConstruireTrame(ordre.data(), static_cast<std::uint32_t>(ordre.size()));
    if (chiffree) {
        TCommunicationIp c;
        t = c.ChiffrerTrame(t, {kModeCrypte, kCle});
    }
    return t;
}

std::vector<Octets> Graines() {
    std::vector<Octets> graines;
    for (std::uint8_t options = 0; options < 8; ++options) {
        const bool chiffree = (options & 1) != 0;
        Octets g = {options, static_cast<std::uint8_t>(options * 7)};
        for (const Octets& t :
             {Trame(kLibre, {1, 2, 3}, chiffree), Trame(kBorne, {1, 2}, chiffree),
              Trame(kBorne, {2, 2, 2}, chiffree), Trame(kLeve, {}, chiffree),
              Trame(CM_ENVOYER_HOST, Octets(361, 4), chiffree), Trame(kLibre, Octets(300, 9), !chiffree),
              Trame(CM_DECONNEXION, Octets(16, 0), chiffree)})
            g.insert(g.end(), t.begin(), t.end());
        graines.push_back(g);
    }
    return graines;
}

}  // namespace

int main(int argc, char** argv) {
    TMutationFuzz mutation;
    mutation.Interessants = {0x00, 0x01, 0x02, 0x03, 0x7F, 0x80, 0xA0, 0xFF};
    const TPiloteFuzz pilote{"communication_ip_fuzz", Graines, MuteurFuzz(std::move(mutation)), 19, 256};
    return ExecuterPiloteFuzz(pilote, argc, argv);
}

#endif
