#include "webserver/publishing/sessions/liste_seances.h"

#include <array>
#include <map>
#include <utility>

#include "webserver/xml/xml_donnees_modele_produit.h"

namespace {

bool RencontreAnnee(const TypeDomaineHebdomadaire& Semaines) {
    for (std::int32_t w = 1; w <= 52; ++w)
        if (Semaines.Contient(w)) return true;
    return false;
}

}  // namespace

void ComposerListeSeances(ISourceSeances& Source, pugi::xml_node Requete, pugi::xml_node Racine) {
    using TXml = TXmlDonneesModeleProduit;
    bool echec = false;
    const std::uint32_t numero = TXml::LireCardinal(Requete, "NumeroCours", echec);
    TCoursSeances cours;
    if (echec || numero > 0x7FFFFFFF || !Source.LireCours(static_cast<std::int32_t>(numero), cours)) return;

    std::vector<TCoursSeances> consideres;
    if (cours.TypeGenreCours == 2) {
        consideres.push_back(cours);
    } else {
        const std::int32_t parent = cours.Parent != 0 ? cours.Parent : cours.Numero;
        for (const std::int32_t f : Source.CoursFils(parent)) {
            TCoursSeances fils;
            if (Source.LireCours(f, fils) && (fils.Etat == 2 || fils.Etat == 5) &&
                RencontreAnnee(fils.Semaines))
                consideres.push_back(std::move(fils));
        }
    }
    pugi::xml_node liste = TXmlDonnees::AjouterNoeud(Racine, "ListeSeances");

    // The resources gathered (kind and name, in the order met) and, per week, which of them are present.
    std::vector<std::pair<std::int32_t, std::string>> ressources;
    std::map<std::pair<std::int32_t, std::string>, std::size_t> index;
    std::array<std::vector<bool>, 53> presentes;
    for (const TCoursSeances& c : consideres) {
        for (const TRessourceSeances& r : Source.RessourcesCours(c.Numero)) {
            if (r.Genre < 0 || r.Genre > 5) continue;
            const auto [it, nouvelle] = index.try_emplace({r.Genre, r.Nom}, ressources.size());
            if (nouvelle) ressources.emplace_back(r.Genre, r.Nom);
            const std::size_t i = it->second;
            for (std::int32_t w = 1; w <= 52; ++w) {
                if (!r.Semaines.Contient(w)) continue;
                if (presentes[w].size() <= i) presentes[w].resize(i + 1, false);
                presentes[w][i] = true;
            }
        }
    }
    const double premiere = Source.PremiereDate();
    const std::int32_t placesParJour = Source.PlacesParJour();
    for (std::int32_t w = 1; w <= 52; ++w) {
        for (const TCoursSeances& c : consideres) {
            if (!c.Semaines.Contient(w)) continue;
            pugi::xml_node seance = TXmlDonnees::AjouterNoeud(liste, "Seance");
            const std::int32_t jour = placesParJour > 0 ? c.Place / placesParJour : 0;
            TXml::AjouterDate(seance, "Date", premiere + 7.0 * (w - 1) + jour);
            TXml::AjouterChaine(seance, "Heure", c.LibellePlace);
            TXml::AjouterChaine(seance, "Typologie", c.Typologie);
            for (std::size_t i = 0; i < presentes[w].size(); ++i)
                if (presentes[w][i])
                    TXml::AjouterElement(seance, "Ressource", ressources[i].first, -1, ressources[i].second,
                                         -1, true);
        }
    }
}

TComposeurXml ComposeurListeSeances(ISourceSeances& Source) {
    return [&Source](const TContexteComposition&, pugi::xml_node Requete, pugi::xml_node Racine) {
        ComposerListeSeances(Source, Requete, Racine);
        return TResultatComposition::Compose;
    };
}
