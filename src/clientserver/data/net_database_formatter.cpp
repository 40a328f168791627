/*
 * Reads and writes base files that use the header word kMotFormatBase. The header is a fixed block
 * of kTailleEnteteBase bytes holding that word and the software version, followed by the
 * parameters section when the file is a TNetFichierParametres. After the header come records, each
 * opened by a length-prefixed tag, "DATA" or "CMD". A reader probes with DonneeSuivante or
 * CommandeSuivante, which rewind on a mismatch, and then calls LireDonnee or LireCommande.
 * Commands are always appended at the end of the stream.
 */
#include "clientserver/data/net_database_formatter.h"

#include <cstring>
#include <stdexcept>

#include "clientserver/data/commande_modification.h"
#include "clientserver/data/custom_net_donnee.h"
#include "clientserver/data/net_base.h"
#include "clientserver/data/net_fichier.h"
#include "clientserver/network/format_ordre_reseau.h"
#include "foundation/serialization/codage_fixe.h"
#include "foundation/serialization/formatter_format.h"
#include "foundation/system/version.h"
#include "foundation/text/majuscules_ascii.h"

TV_DEFINIR_CLASSE(TNetDatabaseFormatter, TNetFormatter)

TClasseNetFormatter TNetDatabaseFormatter::Info() {
    // The descriptor is built once and returned by address, so every caller shares the same
    // recognizer, write check and factory.
    static const TClasseNetFormatterInfo info{
        TNetDatabaseFormatter::Classe(), &TNetDatabaseFormatter::ReconnaitFormat,
        &TNetDatabaseFormatter::PeutEcrire, [](TNetFichier* F) -> std::unique_ptr<TNetFormatter> {
            return std::make_unique<TNetDatabaseFormatter>(F);
        }};
    return &info;
}

bool TNetDatabaseFormatter::ReconnaitFormat(uint16_t Mot, const std::string&) {
    return Mot == kMotFormatBase;
}

bool TNetDatabaseFormatter::PeutEcrire(TNetFichier* Fichier) {
    // The extension is uppercased first, so ".krn" matches as well.
    return MajusculesAscii(Fichier->GetExtension()) == ".KRN";
}

TErreur* TNetDatabaseFormatter::EcrireEntete() {
    uint8_t entete[kTailleEnteteBase] = {};
    // Layout: format word at offsets 0-1, bytes 2 and 3 fixed, version from offset 4, and any
    // remaining bytes left zero by the initializer.
    EncoderFixe16(entete, kMotFormatBase);
    entete[2] = 1;
    entete[3] = 0;
    TypeVersion version{};
    // Without a base, the version written stays value-initialized.
    if (TNetBase* base = Fichier->GetBase()) base->VersionDuLogiciel(version);
    EncoderVersion(entete + 4, version);
    // On a short write the parameters section is not written.
    if (Ecrire(entete, kTailleEnteteBase) != kTailleEnteteBase)
        return TErreur::Creer("EcrireEntete " + Fichier->GetNomFichier() + " : Erreur écriture");
    if (auto* p = dynamic_cast<TNetFichierParametres*>(Fichier)) return p->EcrireParametres(this, 2147483647);
    return nullptr;
}

TErreur* TNetDatabaseFormatter::LireEnteteFichier() {
    uint8_t entete[kTailleEnteteBase];
    // Lire returns no count, so truncation shows only through GetLectureIncomplete.
    Lire(entete, kTailleEnteteBase);
    if (GetLectureIncomplete())
        return TErreur::Creer("LireEnteteFichier " + Fichier->GetNomFichier() + " : Erreur chargement");
    // The version at offset 4 is the only header field used on reading.
    const TypeVersion version = DecoderVersion(entete + 4);
    if (TNetBase* base = Fichier->GetBase()) {
        base->SetVersion(version);
        base->ViderTables();
    }
    if (auto* p = dynamic_cast<TNetFichierParametres*>(Fichier)) return p->LireParametres(this, 2147483647);
    return nullptr;
}

bool TNetDatabaseFormatter::ChaineSuivante(const char* Attendue) {
    // The position is saved so that a failed probe leaves the stream as it found it.
    const int32_t position = GetPosition();
    // A record tag is short: a longer announced length is not a tag, and nothing is read for it.
    int32_t longueur = 0;
    LireEntier(longueur);
    // Probing "CMD" expects length 3; a record announcing 4 ("DATA") fails here without reading
    // the tag bytes.
    if (!GetLectureIncomplete() && longueur == static_cast<int32_t>(std::strlen(Attendue))) {
        std::string s(static_cast<size_t>(longueur), '\0');
        Lire(s.data(), longueur);
        if (!GetLectureIncomplete() && s == Attendue) return true;
    }
    // This is reached on a length mismatch, a text mismatch or a truncated read.
    SetPosition(position);
    return false;
}

bool TNetDatabaseFormatter::DonneeSuivante() {
    return ChaineSuivante("DATA");
}
bool TNetDatabaseFormatter::CommandeSuivante() {
    return ChaineSuivante("CMD");
}

TErreur* TNetDatabaseFormatter::LireDonnee(TCustomNetDonnee*& Donnee) {
    // Donnee is cleared first, so a caller sees null when one of the throws below fires.
    Donnee = nullptr;
    std::string nom, nomClasse;
    LireChaine(nom);
    // Truncated names and unknown data throw instead of returning a TErreur; only exceptions from
    // Donnee->Lire are caught below.
    if (GetLectureIncomplete()) throw plateforme::EReadError("LireDonnee : nom de donnée tronqué");
    LireChaine(nomClasse);
    if (GetLectureIncomplete()) throw plateforme::EReadError("LireDonnee : nom de classe tronqué");
    TNetBase* base = Fichier->GetBase();
    Donnee = base != nullptr ? base->ChercherDonnee(nom) : nullptr;
    if (Donnee == nullptr) throw std::runtime_error("LireDonnee : donnée '" + nom + "' inconnue");
    // A table content is positioned from the start of its own stream: read here it would take the file's
    // header for rows.
    if (dynamic_cast<TCustomNetTable*>(Donnee) != nullptr)
        throw std::runtime_error("LireDonnee : la donnée '" + nom + "' est une table");
    try {
        // An exception from the data's reader is wrapped in a named error, with its message nested
        // as a second TErreur.
        return Donnee->Lire(this);
    } catch (const std::exception& e) {
        return ErreurAvec("LireDonnee " + nom + " : Erreur chargement", TErreur::Creer(e.what()));
    }
}

TErreur* TNetDatabaseFormatter::LireCommande(TCommandeModification*& Commande) {
    // The command comes back through Commande; this method itself never returns an error.
    Commande = LireObjetDe<TCommandeModification>(*this, TFSModeRequete::ClasseFormat());
    return nullptr;
}

TErreur* TNetDatabaseFormatter::EcrireDonnee(TCustomNetDonnee* Donnee) {
    try {
        // This order (tag, name, class name, payload) is what DonneeSuivante and then LireDonnee
        // consume.
        EcrireChaine("DATA");
        EcrireChaine(Donnee->Nom);
        EcrireChaine(std::string(Donnee->ClassName()));
        return Donnee->Ecrire(this);
    } catch (const std::exception& e) {
        return ErreurAvec("EcrireDonnee " + Donnee->Nom + " : Erreur écriture", TErreur::Creer(e.what()));
    }
}

TErreur* TNetDatabaseFormatter::EcrireCommande(TOrdreReseau* Ordre) {
    // Seeking to the end appends the command after all existing records, whatever the current
    // position.
    GetFlux()->Seek(0, plateforme::soEnd);
    EcrireChaine("CMD");
    EcrireObjet(Ordre, TFSModeRequete::ClasseFormat());
    return nullptr;
}
