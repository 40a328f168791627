#include "timetable/resources/services_ressources.h"

#include <random>

TServicesRessources& ServicesRessources() {
    static TServicesRessources Services;
    return Services;
}

void DefinirMotDePasseNouvelEnseignant(const std::string& Valeur) {
    TypeMotDePasseNouvelEnseignant& m = ServicesRessources().MotDePasseNouvelEnseignant;
    if (Valeur == "nom") {
        m = TypeMotDePasseNouvelEnseignant::Nom;
    } else if (Valeur == "aucun") {
        m = TypeMotDePasseNouvelEnseignant::Aucun;
    } else if (Valeur == "aleatoire") {
        m = TypeMotDePasseNouvelEnseignant::Aleatoire;
    }
}

std::string MotDePasseInitialEnseignant(const std::string& Nom) {
    switch (ServicesRessources().MotDePasseNouvelEnseignant) {
        case TypeMotDePasseNouvelEnseignant::Nom:
            return Nom;
        case TypeMotDePasseNouvelEnseignant::Aucun:
            return {};
        case TypeMotDePasseNouvelEnseignant::Aleatoire: {
            static constexpr char kCaracteres[] = "abcdefghijkmnopqrstuvwxyz23456789";
            std::random_device source;
            std::uniform_int_distribution<std::size_t> tirage(0, sizeof kCaracteres - 2);
            std::string m(12, ' ');
            for (char& c : m)
                c = kCaracteres[tirage(source)];
            return m;
        }
    }
    return Nom;
}

bool AutorisationRessources(std::int32_t Droit) {
    const auto& f = ServicesRessources().AutorisationConnectee;
    return f ? f(Droit) : true;
}

std::string CodeUtilisateurConnecteRessources() {
    const auto& f = ServicesRessources().CodeUtilisateurConnecte;
    return f ? f() : std::string();
}

bool DrapeauBaseRessources(std::uint32_t Code) {
    const auto& f = ServicesRessources().DrapeauBase;
    return f ? f(Code) : false;
}

std::int32_t ParametreBaseRessources(std::uint32_t Code) {
    const auto& f = ServicesRessources().ParametreBase;
    return f ? f(Code) : 0;
}
