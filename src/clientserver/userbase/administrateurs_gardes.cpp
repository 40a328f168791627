#include "clientserver/userbase/administrateurs_gardes.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include "clientserver/userbase/base_utilisateurs.h"
#include "clientserver/userbase/operations_utilisateurs.h"
#include "platform/files/lecture_privee.h"
#include "platform/files/proprietaire_herite.h"
#include "platform/files/remplacement_fichier.h"
#include "platform/streams/flux_erreurs.h"

namespace {

constexpr std::string_view kEnteteGardes = "TV-ADMINISTRATEURS 1 ";
constexpr std::size_t kTailleMaxGardes = 1 << 20;
constexpr std::uint32_t kIterationsMaxGardes = 10'000'000;

std::string EmpreinteGarde(const std::string& MotDePasse, const std::string& Sel, std::uint32_t Iterations) {
    std::string empreinte(TAdministrateursGardes::kTailleEmpreinte, '\0');
    if (PKCS5_PBKDF2_HMAC(MotDePasse.data(), static_cast<int>(MotDePasse.size()),
                          reinterpret_cast<const unsigned char*>(Sel.data()), static_cast<int>(Sel.size()),
                          static_cast<int>(Iterations), EVP_sha256(), static_cast<int>(empreinte.size()),
                          reinterpret_cast<unsigned char*>(empreinte.data())) != 1)
        throw std::runtime_error(
            "PKCS5_PBKDF2_HMAC a \xE9"
            "chou\xE9");
    return empreinte;
}

bool EmpreinteEgale(const TAdministrateurGarde& Garde, const std::string& MotDePasse) {
    if (Garde.Iterations == 0 || Garde.Iterations > kIterationsMaxGardes) return false;
    const std::string calculee = EmpreinteGarde(MotDePasse, Garde.Sel, Garde.Iterations);
    return calculee.size() == Garde.Empreinte.size() &&
           CRYPTO_memcmp(calculee.data(), Garde.Empreinte.data(), calculee.size()) == 0;
}

void EffacerTexteGarde(std::string& Texte) {
    OPENSSL_cleanse(Texte.data(), Texte.size());
    Texte.clear();
}

std::string HexaGarde(std::string_view Octets) {
    static constexpr char kChiffres[] = "0123456789abcdef";
    std::string texte;
    for (const char c : Octets) {
        const auto u = static_cast<unsigned char>(c);
        texte += kChiffres[u >> 4];
        texte += kChiffres[u & 15];
    }
    return texte;
}

std::optional<std::string> DeHexaGarde(std::string_view Texte) {
    if (Texte.size() % 2 != 0) return std::nullopt;
    std::string octets;
    for (std::size_t i = 0; i < Texte.size(); i += 2) {
        int valeur = 0;
        for (const char c : Texte.substr(i, 2)) {
            valeur <<= 4;
            if (c >= '0' && c <= '9')
                valeur |= c - '0';
            else if (c >= 'a' && c <= 'f')
                valeur |= c - 'a' + 10;
            else
                return std::nullopt;
        }
        octets += static_cast<char>(valeur);
    }
    return octets;
}

std::optional<std::uint64_t> NombreGarde(std::string_view Texte) {
    if (Texte.empty() || Texte.size() > 19) return std::nullopt;
    std::uint64_t n = 0;
    for (const char c : Texte) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return n;
}

std::vector<std::string_view> MotsGarde(std::string_view Ligne) {
    std::vector<std::string_view> mots;
    while (!Ligne.empty()) {
        const std::size_t blanc = Ligne.find(' ');
        mots.push_back(Ligne.substr(0, blanc));
        if (blanc == std::string_view::npos) break;
        Ligne.remove_prefix(blanc + 1);
    }
    return mots;
}

std::string RaisonSysteme(int Erreur) {
    return std::error_code(Erreur, std::generic_category()).message();
}

}  // namespace

TAdministrateursGardes TAdministrateursGardes::DeLaBase(TBaseUtilisateurs& Base,
                                                        const TAdministrateursGardes* Anciens) {
    TAdministrateursGardes gardes;
    gardes.Date =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    Base.Parcourir(TTableUtilisateurs::Utilisateurs, [&](const std::uint8_t* Ligne) {
        const TUtilisateur u = Base.LireUtilisateur(Ligne);
        const std::string code = TBaseUtilisateurs::CodeComparable(u.Code);
        if (code.empty() || code == kCodeInvite) return false;
        if (!UtilisateurAutoriseAdministration(Ligne) && !UtilisateurEstSuperviseur(Ligne)) return false;
        std::string motDePasse = Base.MotDePasseComparable(Ligne);
        TAdministrateurGarde garde;
        if (Anciens != nullptr) {
            for (const TAdministrateurGarde& a : Anciens->Administrateurs)
                if (a.Code == code && EmpreinteEgale(a, motDePasse)) garde = a;
        }
        if (garde.Code.empty()) {
            garde.Code = code;
            garde.Iterations = kIterations;
            garde.Sel.assign(kTailleSel, '\0');
            if (RAND_bytes(reinterpret_cast<unsigned char*>(garde.Sel.data()),
                           static_cast<int>(kTailleSel)) != 1)
                throw std::runtime_error(
                    "RAND_bytes a \xE9"
                    "chou\xE9");
            garde.Empreinte = EmpreinteGarde(motDePasse, garde.Sel, garde.Iterations);
        }
        EffacerTexteGarde(motDePasse);
        gardes.Administrateurs.push_back(std::move(garde));
        return false;
    });
    return gardes;
}

TypeResultatReponseLogin TAdministrateursGardes::Verifier(std::string_view Code,
                                                          std::string_view MotDePasse) const {
    const std::string code = TBaseUtilisateurs::CodeComparable(Code);
    for (const TAdministrateurGarde& a : Administrateurs) {
        if (a.Code != code) continue;
        std::string motDePasse = TBaseUtilisateurs::MotDePasseComparable(MotDePasse);
        const bool egal = EmpreinteEgale(a, motDePasse);
        EffacerTexteGarde(motDePasse);
        return egal ? LoginOk : MotDePasseIncorrect;
    }
    return LoginInconnu;
}

std::string TAdministrateursGardes::Texte() const {
    std::string texte = std::string(kEnteteGardes) + std::to_string(Date) + "\n";
    for (const TAdministrateurGarde& a : Administrateurs)
        texte += HexaGarde(a.Code) + " " + std::to_string(a.Iterations) + " " + HexaGarde(a.Sel) + " " +
                 HexaGarde(a.Empreinte) + "\n";
    return texte;
}

std::optional<TAdministrateursGardes> TAdministrateursGardes::Lire(std::string_view Texte) {
    if (Texte.substr(0, kEnteteGardes.size()) != kEnteteGardes || Texte.empty() || Texte.back() != '\n')
        return std::nullopt;
    Texte.remove_prefix(kEnteteGardes.size());
    TAdministrateursGardes gardes;
    bool entete = true;
    while (!Texte.empty()) {
        const std::size_t fin = Texte.find('\n');
        const std::string_view ligne = Texte.substr(0, fin);
        Texte.remove_prefix(fin + 1);
        if (entete) {
            const std::optional<std::uint64_t> date = NombreGarde(ligne);
            if (!date) return std::nullopt;
            gardes.Date = static_cast<std::int64_t>(*date);
            entete = false;
            continue;
        }
        const std::vector<std::string_view> mots = MotsGarde(ligne);
        if (mots.size() != 4) return std::nullopt;
        const std::optional<std::string> code = DeHexaGarde(mots[0]);
        const std::optional<std::uint64_t> iterations = NombreGarde(mots[1]);
        const std::optional<std::string> sel = DeHexaGarde(mots[2]);
        const std::optional<std::string> empreinte = DeHexaGarde(mots[3]);
        if (!code || code->empty() || code->size() > 3 || !iterations || *iterations == 0 ||
            *iterations > kIterationsMaxGardes || !sel || sel->size() != kTailleSel || !empreinte ||
            empreinte->size() != kTailleEmpreinte)
            return std::nullopt;
        gardes.Administrateurs.push_back({*code, static_cast<std::uint32_t>(*iterations), *sel, *empreinte});
    }
    if (entete) return std::nullopt;
    return gardes;
}

std::string FichierAdministrateursGardes(plateforme::EPorteeReglages Portee) {
    const std::string reglages = plateforme::FichierReglages(Portee);
    const std::size_t barre = reglages.rfind('/');
    return (barre == std::string::npos ? std::string() : reglages.substr(0, barre + 1)) +
           "Administrateurs.gardes";
}

std::optional<TAdministrateursGardes> LireFichierAdministrateursGardes(const std::string& Fichier,
                                                                       std::string& Avis) {
    Avis.clear();
    const auto refus = [&](const std::string& Raison) {
        Avis = "\"" + Fichier + "\" n'est pas lu : " + Raison + ".";
        return std::nullopt;
    };
    std::string raison;
    const std::optional<std::string> texte = plateforme::LireFichierPrive(Fichier, kTailleMaxGardes, raison);
    if (!texte) return raison.empty() ? std::nullopt : refus(raison);
    std::optional<TAdministrateursGardes> gardes = TAdministrateursGardes::Lire(*texte);
    if (!gardes) return refus("son contenu n'est pas celui d'une liste d'administrateurs");
    return gardes;
}

std::optional<TAdministrateursGardes> ChargerAdministrateursGardes(std::string& Avis) {
    Avis.clear();
    std::optional<TAdministrateursGardes> choisie;
    for (const plateforme::EPorteeReglages portee :
         {plateforme::EPorteeReglages::Machine, plateforme::EPorteeReglages::Utilisateur}) {
        std::string avis;
        std::optional<TAdministrateursGardes> lue =
            LireFichierAdministrateursGardes(FichierAdministrateursGardes(portee), avis);
        if (!avis.empty()) Avis += (Avis.empty() ? "" : " ") + avis;
        if (lue && (!choisie || lue->Date > choisie->Date)) choisie = std::move(lue);
    }
    return choisie;
}

std::vector<std::string> GarderAdministrateurs(TBaseUtilisateurs& Base) {
    const plateforme::EPorteeReglages portees[] = {plateforme::EPorteeReglages::Machine,
                                                   plateforme::EPorteeReglages::Utilisateur};
    // The lists kept now; the newest lends the entries that still match (one digest per administrator).
    std::optional<TAdministrateursGardes> anciennes[2];
    const TAdministrateursGardes* reference = nullptr;
    for (int i = 0; i < 2; ++i) {
        std::string avis;
        anciennes[i] = LireFichierAdministrateursGardes(FichierAdministrateursGardes(portees[i]), avis);
        if (anciennes[i] && (reference == nullptr || anciennes[i]->Date > reference->Date))
            reference = &*anciennes[i];
    }
    const TAdministrateursGardes gardes = TAdministrateursGardes::DeLaBase(Base, reference);
    std::vector<std::string> echecs;
    bool ecrit = false;
    for (int i = 0; i < 2; ++i) {
        const std::string fichier = FichierAdministrateursGardes(portees[i]);
        if (anciennes[i] && anciennes[i]->Administrateurs == gardes.Administrateurs) {
            ecrit = true;
            continue;
        }
        const std::size_t barre = fichier.rfind('/');
        if (barre != std::string::npos && barre > 0) {
            if (const int erreur = plateforme::CreerDossiersHerites(fichier.substr(0, barre))) {
                echecs.push_back(
                    "Impossible d'\xE9"
                    "crire le fichier \"" +
                    fichier + "\" : " + RaisonSysteme(erreur));
                continue;
            }
        }
        try {
            plateforme::RemplacerFichierPrive(fichier, gardes.Texte());
            ecrit = true;
        } catch (const plateforme::EStreamError& e) {
            echecs.emplace_back(e.what());
        }
    }
    if (ecrit) echecs.clear();
    return echecs;
}
