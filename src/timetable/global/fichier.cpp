/*
 * Implements the file component's setters, each returning early on an unchanged value and
 * otherwise storing it before firing its event, and TKSStream's sized-block write.
 */
#include "timetable/global/fichier.h"

#include "foundation/serialization/binary_formatter_with_size.h"

TFichier::~TFichier() {
    charge_ = false;
    modifie_ = false;
    active_ = false;
}

std::string TFichier::NormaliserRepertoire(std::string_view Valeur) {
    if (Valeur.empty()) return {};
    // A three-character value ending in a backslash ("C:\") and "/" stay as given; otherwise one
    // trailing separator goes: "C:\Data\" gives "C:\Data", "a//" gives "a/".
    if (Valeur.size() == 3 && Valeur[2] == '\\') return std::string(Valeur);
    if (Valeur == "/") return std::string(Valeur);
    if (Valeur.back() == '\\' || Valeur.back() == '/') Valeur.remove_suffix(1);
    return std::string(Valeur);
}

void TFichier::SetNomFichier(std::string_view Valeur) {
    if (Valeur == nomFichier_) return;
    nomFichier_ = std::string(Valeur);
    if (OnNomFichier) OnNomFichier(*this);
}

void TFichier::SetRepertoire(std::string_view Valeur) {
    std::string r = NormaliserRepertoire(Valeur);
    if (r == repertoire_) return;
    repertoire_ = std::move(r);
    if (OnNomFichier) OnNomFichier(*this);
}

void TFichier::SetModifie(bool Valeur) {
    if (Valeur == modifie_) return;
    modifie_ = Valeur;
    if (OnModifie) OnModifie(*this);
}

void TFichier::SetCharge(bool Valeur) {
    if (Valeur == charge_) return;
    charge_ = Valeur;
    if (OnCharge) OnCharge(*this);
    // OnCharge fires first; SetModifie then fires OnModifie only if Modifie was set.
    if (!Valeur) SetModifie(false);
}

void TFichier::SetActive(bool Valeur, std::int32_t Argument) {
    if (Valeur == active_) return;
    active_ = Valeur;
    if (NotificationActivation) NotificationActivation(*this, Argument);
}

bool TKSStream::EcrireTampon(plateforme::TStream& Flux, const void* Tampon, std::int32_t Longueur) {
    TBinaryFormatterWithSize formatter(&Flux, nullptr, false);
    // A short write gives false.
    return formatter.EcrireBloc(Tampon, Longueur) == Longueur;
}
