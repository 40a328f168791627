// Test support of the students theme: network base 0 declared at a chosen version with every table created
// empty and the counters cleared; network orders applied through a table's network layer; student records
// built in any of the five layouts; a few places, countries, admission modes and resources to refer to.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "clientserver/data/net_base.h"
#include "clientserver/data/net_xi.h"
#include "foundation/results/erreur.h"
#include "foundation/serialization/codage_fixe.h"
#include "timetable/base/essai_octets_test.h"
#include "timetable/base/tables_replique.h"
#include "timetable/base/vel_net_base.h"
#include "timetable/resources/ressource.h"
#include "timetable/students/eleve.h"
#include "timetable/students/relation_eleve.h"

namespace essai_eleves {

using essai_octets::Version;

// A record of Taille bytes filled field by field.
struct TEnregistrement {
    explicit TEnregistrement(std::size_t Taille) : Octets(Taille, 0) {}
    TEnregistrement& Entier(std::size_t Position, std::uint32_t Valeur) {
        EncoderFixe32(Octets.data() + Position, Valeur);
        return *this;
    }
    TEnregistrement& Reel(std::size_t Position, double Valeur) {
        EncoderFixeDouble(Octets.data() + Position, Valeur);
        return *this;
    }
    TEnregistrement& Octet(std::size_t Position, std::uint8_t Valeur) {
        Octets[Position] = Valeur;
        return *this;
    }
    // A short text: its length byte, then its characters (the length byte is not checked here).
    TEnregistrement& Texte(std::size_t Position, const std::string& T) {
        Octets[Position] = static_cast<std::uint8_t>(T.size());
        std::memcpy(Octets.data() + Position + 1, T.data(), T.size());
        return *this;
    }
    TEnregistrement& Brut(std::size_t Position, const std::string& T) {
        std::memcpy(Octets.data() + Position, T.data(), T.size());
        return *this;
    }
    std::vector<std::uint8_t> Octets;
};

// A student as its network record carries it. Texts are CP1252; references are network numbers.
struct TEleve {
    std::uint32_t Identifiant = 0;
    std::string IdentifiantTexte, Nom, ChampEleve1, Prenom, ChampEleve2, ChampEleve3, ChampEleve4;
    std::uint32_t Lieu1 = 0;
    std::string ChampEleve5, ChampEleve6, ChampEleve7;
    double DateNaissance = 0.0;
    std::uint32_t Lieu2 = 0, Pays = 0;
    std::uint8_t IndicateurEleve1 = 0, IndicateurEleve2 = 0;
    std::string ChampEleve8;
    std::uint32_t ModaliteAdmission = 0;
    std::string ChampEleve9;
    std::uint8_t IndicateurEleve3 = 0;
    std::string Code;  // raw characters, at most 13
    std::string CodeUtilisateur;
};

// Offsets of one layout, -1 where it lacks the field (the same order as the record's fields).
struct TDecalages {
    std::size_t Taille;
    int IdentifiantTexte, Nom, ChampEleve1, Prenom, ChampEleve2, ChampEleve3, ChampEleve4, Lieu1, ChampEleve5,
        ChampEleve6, ChampEleve7, DateNaissance, Lieu2, Pays, IndicateurEleve1, IndicateurEleve2, ChampEleve8,
        ModaliteAdmission, ChampEleve9, IndicateurEleve3, Code, CodeUtilisateur;
};

inline const TDecalages& Decalages(TypeFormatEleve F) {
    static const TDecalages d[] = {
        {184, -1, 4, -1, 30, -1, -1, -1, -1, -1, -1, 56, 80, 88, 92, 96, 104, -1, -1, 105, -1, 166, 179},
        {448, -1,  4,   30,  56,  84,  145, 206, 212, 216, 237, 258,
         280, 288, 292, 296, 304, 305, -1,  366, -1,  427, 440},
        {456, -1,  4,   30,  56,  84,  145, 206, 212, 216, 237, 258,
         280, 288, 292, 296, 304, 305, 368, 372, -1,  433, 446},
        {536, 4,   85,  111, 137, 164, 225, 286, 292, 296, 317, 338,
         360, 368, 372, 376, 384, 385, 448, 452, -1,  513, 526},
        {536, 4,   85,  111, 137, 164, 225, 286, 292, 296, 317, 338,
         360, 368, 372, 376, 384, 385, 448, 452, 513, 514, 527},
    };
    return d[static_cast<std::size_t>(F)];
}

// The record of the student in layout F (the fields the layout lacks are left out).
inline std::vector<std::uint8_t> Enregistrement(const TEleve& E, TypeFormatEleve F) {
    const TDecalages& d = Decalages(F);
    TEnregistrement r(d.Taille);
    const auto texte = [&](int o, const std::string& t) {
        if (o >= 0) r.Texte(static_cast<std::size_t>(o), t);
    };
    const auto entier = [&](int o, std::uint32_t v) {
        if (o >= 0) r.Entier(static_cast<std::size_t>(o), v);
    };
    const auto octet = [&](int o, std::uint8_t v) {
        if (o >= 0) r.Octet(static_cast<std::size_t>(o), v);
    };
    r.Entier(0, E.Identifiant);
    texte(d.IdentifiantTexte, E.IdentifiantTexte);
    texte(d.Nom, E.Nom);
    texte(d.ChampEleve1, E.ChampEleve1);
    texte(d.Prenom, E.Prenom);
    texte(d.ChampEleve2, E.ChampEleve2);
    texte(d.ChampEleve3, E.ChampEleve3);
    texte(d.ChampEleve4, E.ChampEleve4);
    entier(d.Lieu1, E.Lieu1);
    texte(d.ChampEleve5, E.ChampEleve5);
    texte(d.ChampEleve6, E.ChampEleve6);
    texte(d.ChampEleve7, E.ChampEleve7);
    r.Reel(static_cast<std::size_t>(d.DateNaissance), E.DateNaissance);
    entier(d.Lieu2, E.Lieu2);
    entier(d.Pays, E.Pays);
    octet(d.IndicateurEleve1, E.IndicateurEleve1);
    octet(d.IndicateurEleve2, E.IndicateurEleve2);
    texte(d.ChampEleve8, E.ChampEleve8);
    entier(d.ModaliteAdmission, E.ModaliteAdmission);
    texte(d.ChampEleve9, E.ChampEleve9);
    octet(d.IndicateurEleve3, E.IndicateurEleve3);
    r.Brut(static_cast<std::size_t>(d.Code), E.Code.substr(0, 13));
    texte(d.CodeUtilisateur, E.CodeUtilisateur);
    return r.Octets;
}

// Network base 0 at version V with its tables created empty. Reference rows for the students to name:
// places 36 and 72 (.LIE), countries 66 and 132 (.PAY), admission modes 61 and 122 (.MAD).
class TBaseEleves {
  public:
    explicit TBaseEleves(const TypeVersion& V) {
        DefinirNetBaseZero(&Base);
        Base.SetVersion(V);
        CreerTablesReplique();
        CompteursTables().fill(0);
    }
    ~TBaseEleves() {
        LibererTablesReplique();
        DefinirNetBaseZero(nullptr);
    }
    TBaseEleves(const TBaseEleves&) = delete;
    TBaseEleves& operator=(const TBaseEleves&) = delete;

    TNetXi* Table(std::int32_t Indice) {
        return dynamic_cast<TNetXi*>(Base.GetDonnee(NumerosTables()[static_cast<std::size_t>(Indice)]));
    }

    // Applies a network order to the table of index Indice; answers whether it went without error.
    bool Ordre(std::int32_t Indice, TypeGenreModif Genre, std::uint32_t Article,
               const std::vector<std::uint8_t>& Octets = {}) {
        TErreur* e = essai_octets::AppliquerOrdre(Base, Indice, Genre, Article, Octets);
        return e == nullptr;  // a temporary result, freed by the collector
    }

    void AjouterReferences() {
        for (std::uint32_t i = 1; i <= 2; ++i) {
            const std::string n = std::to_string(i);
            ASSERT_TRUE(Ordre(
                5, GM_Creation, 66 * i,
                TEnregistrement(66).Texte(0, "P" + n).Texte(4, "Pays " + n).Texte(35, "Land " + n).Octets));
            ASSERT_TRUE(Ordre(6, GM_Creation, 36 * i, TEnregistrement(36).Texte(0, "Lieu " + n).Octets));
            ASSERT_TRUE(Ordre(4, GM_Creation, 61 * i, TEnregistrement(61).Texte(0, "Admission " + n).Octets));
        }
    }

    // A resource row of kind Genre and network number Numero (names and external numbers made distinct).
    std::uint32_t AjouterRessource(std::int32_t Numero, TypeGenreRessource Genre) {
        TypeArticleRessource* l = URessource::Ligne();
        std::memset(static_cast<void*>(l), 0, sizeof *l);
        l->Numero = Numero;
        l->Genre = Genre;
        l->Nom.Affecter("R" + std::to_string(Numero));
        l->NumeroExterne = static_cast<std::uint32_t>(Numero);
        EXPECT_TRUE(XiAjouter(URessource::Table));
        return XiNumeroCourant(URessource::Table);
    }

    // A student created by an order in the base's layout, made current; answers its record number (0 when
    // refused).
    std::uint32_t AjouterEleve(std::uint32_t Article, const TEleve& E) {
        if (!Ordre(kIndiceTableEleves, GM_Creation, Article, Enregistrement(E, FormatEleve()))) return 0;
        return ChercherEleveParNumero(Article) ? XiNumeroCourant(UEleve::Table) : 0;
    }

    // An enrolment record: kind, the resource's and the student's network numbers.
    static std::vector<std::uint8_t> Inscription(std::uint8_t Genre, std::uint32_t Ressource,
                                                 std::uint32_t Eleve) {
        return TEnregistrement(12).Octet(0, Genre).Entier(4, Ressource).Entier(8, Eleve).Octets;
    }

    TVelNetBase Base;
};

}  // namespace essai_eleves
