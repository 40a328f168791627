// Fuzz target of the user base's receive path: arbitrary bytes given as records and user-base orders.
//
// Input: byte 0 chooses the receiver (0 user record, 1 user-profile record, 2 server-profile record,
// 3 assignment record, 4 user-base order, 5 a refill around the rest given as an order); the rest is its
// data. One base lives across inputs (so that records meet rows already there) and is created again when
// it holds more than 500 users. After each input every user row must own a password holder. An exception
// escaping, a crash, a sanitizer report or a row without its holder is a fault.
//
// Built as the other fuzz targets: with libFuzzer, or with TV_FUZZ_DRIVER as a plain program run by the
// tests.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "clientserver/codec/codage.h"
#include "clientserver/codec/protocole.h"
#include "clientserver/userbase/base_utilisateurs.h"

namespace {

TBaseUtilisateurs& Base() {
    static std::unique_ptr<TBaseUtilisateurs> base;
    if (base == nullptr || base->Nombre(TTableUtilisateurs::Utilisateurs) > 500) {
        base.reset();
        InitialiserCodage();
        base = std::make_unique<TBaseUtilisateurs>();
    }
    return *base;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    TBaseUtilisateurs& base = Base();
    const std::uint8_t* d = data + 1;
    const auto n = static_cast<std::uint32_t>(size - 1);
    switch (data[0] % 6) {
        case 0:
            base.AppliquerEnregistrement(CM_ENVOYER_UTILISATEUR, d, n);
            break;
        case 1:
            base.AppliquerEnregistrement(CM_ENVOYER_PROFIL_UTIL, d, n);
            break;
        case 2:
            base.AppliquerEnregistrement(CM_ENVOYER_PROFIL_SRV, d, n);
            break;
        case 3:
            base.AppliquerEnregistrement(CM_ENVOYER_AFFECTATION_UTIL, d, n);
            break;
        case 4:
            base.AppliquerOrdreModifUtilisateur(d, n);
            break;
        default:
            base.DebuterRemplissage();
            base.AppliquerOrdreModifUtilisateur(d, n);
            base.TerminerRemplissage();
            break;
    }
    base.Parcourir(TTableUtilisateurs::Utilisateurs, [&](const std::uint8_t*) {
        if (base.MotDePasseUtilisateur() == nullptr) std::abort();
        return false;
    });
    return 0;
}

#ifdef TV_FUZZ_DRIVER

#include <random>

#include "clientserver/codec/octets_le.h"
#include "platform/fuzz_pilote.h"

namespace {

using Octets = std::vector<std::uint8_t>;

void I32(Octets& o, std::int32_t v) {
    std::uint8_t b[4];
    octets_le::EcrireI32(b, v);
    o.insert(o.end(), b, b + 4);
}

void Texte(Octets& o, const std::string& s) {
    I32(o, static_cast<std::int32_t>(s.size()));
    o.insert(o.end(), s.begin(), s.end());
}

Octets Utilisateur(std::uint8_t Choix, std::int32_t Numero, const std::string& Code, bool Simple) {
    Octets o{Choix};
    I32(o, Numero);
    for (const std::string& s : {"Nom " + Code, Code, "id" + Code})
        Texte(o, Simple ? s : TLogin(s).TexteCode());
    Texte(o, TMotDePasse("secret").TexteCode());
    o.push_back(1);
    Texte(o, "texte");
    o.push_back(0);
    return o;
}

Octets Profil(std::int32_t Numero, std::uint8_t Genre) {
    Octets o{1};
    I32(o, Numero);
    Texte(o, TLogin("Profil " + std::to_string(Numero)).TexteCode());
    o.push_back(Genre);
    o.push_back(0);
    for (int i = 0; i < 256; ++i)
        o.push_back(i % 3 == 0 ? 1 : 0);
    o.push_back(1);
    I32(o, 600);
    return o;
}

Octets Ligne(std::uint8_t Choix, std::size_t Taille, std::int32_t Numero) {
    Octets o(Taille + 1, 0);
    o[0] = Choix;
    octets_le::EcrireI32(o.data() + 1, Numero);
    if (Taille == 20) {
        octets_le::EcrireI32(o.data() + 5, 5);
        octets_le::EcrireI32(o.data() + 9, 1);
        octets_le::EcrireI32(o.data() + 13, 1);
    } else {
        o[5] = 3;
        o[6] = 'P';
        o[7] = static_cast<std::uint8_t>('0' + Numero % 10);
        o[38] = 5;
        o[39] = '4';
        o[40] = '9';
        o[41] = '3';
        o[42] = '0';
        o[43] = static_cast<std::uint8_t>('0' + Numero % 10);
    }
    return o;
}

Octets Ordre(std::uint8_t Choix, std::uint8_t Genre, std::int32_t Table, std::int32_t Numero, Octets Enreg) {
    Octets o{Choix, Genre};
    I32(o, Table);
    I32(o, Numero);
    if (!Enreg.empty()) o.insert(o.end(), Enreg.begin() + 1, Enreg.end());
    return o;
}

std::vector<Octets> Graines() {
    return {Utilisateur(0, 1, "KXF", false),
            Utilisateur(0, 2, "ABC", false),
            Profil(1, 0),
            Profil(2, 2),
            Ligne(2, 664, 5),
            Ligne(3, 20, 9),
            Ordre(4, 0, 2, 0, Utilisateur(0, 3, "DEF", true)),
            Ordre(4, 1, 2, 3, Utilisateur(0, 3, "DEG", true)),
            Ordre(4, 2, 2, 1, {}),
            Ordre(4, 0, 3, 0, Ligne(0, 80, 4)),
            Ordre(4, 0, 1, 0, Ligne(0, 664, 6)),
            Ordre(4, 2, 4, 9, {}),
            Ordre(5, 1, 1, 5, Ligne(0, 664, 5))};
}

Octets Muter(Octets d, std::mt19937& aleatoire) {
    static const uint8_t kInteressants[] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x7F, 0x80, 0xFF};
    const int n = 1 + static_cast<int>(aleatoire() % 4);
    for (int i = 0; i < n && !d.empty(); ++i) {
        const std::size_t at = 1 + aleatoire() % d.size();
        switch (aleatoire() % 4) {
            case 0:
                d.resize(at - 1 == 0 ? 1 : at - 1);
                break;  // cut short
            case 1:
                if (at < d.size()) d[at] = kInteressants[aleatoire() % sizeof kInteressants];
                break;
            case 2:
                if (at < d.size()) d[at] ^= static_cast<std::uint8_t>(1u << (aleatoire() % 8));
                break;
            default:
                d.insert(d.begin() + static_cast<std::ptrdiff_t>(std::min(at, d.size())), 0xFF);
                break;
        }
    }
    return d;
}

}  // namespace

int main(int argc, char** argv) {
    const TPiloteFuzz pilote{"base_utilisateurs_fuzz", Graines, Muter, 25, 128};
    return ExecuterPiloteFuzz(pilote, argc, argv);
}

#endif
