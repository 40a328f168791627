// The builder's resources, partitions, resource relations, labels, quotas and students.
#include <algorithm>
#include <cmath>

#include "constructeur_interne.h"

namespace basegen {

namespace {

const char* const kTypesRessources[6] = {"teacher", "group", "diploma", "part", "option", "room"};

int GenreDuType(const std::string& type) {
    for (int genre = 0; genre < 6; ++genre) {
        if (type == kTypesRessources[genre]) return genre;
    }
    return -1;
}

}  // namespace

int TConstructeur::Ressource(const TNouvelleRessource& n, const TChamps* c) {
    // A resource with neither name nor code is a blank default row. Its info is still pushed, but
    // the early return below skips every companion row.
    const bool defaut = n.nom.empty() && n.code.empty();
    std::int32_t identifiantPartition = 0;
    // A calendar rank of 0 means none was given, so the builder's default calendar is used.
    int calendrier = n.calendrier != 0 ? n.calendrier : calendrierDefaut_;
    int diplome = 0;
    // Partition ranks are 1-based. Partition() fills the parallel vectors at the same index, so
    // this yields both the partition's identifier and its diploma's resource rank.
    if (n.partition != 0) {
        identifiantPartition = identifiantsPartitions_[n.partition - 1];
        diplome = diplomesPartitions_[n.partition - 1];
    }
    // The key joins genre, partition identifier and lowercased name, first name and code with \x01
    // separators. A part named G1 in one partition and a part named G1 in another therefore get
    // different keys.
    Unique(tRES, 1,
           std::to_string(n.genre) + '\x01' + std::to_string(identifiantPartition) + '\x01' +
               MinusculesCP1252(n.nom) + '\x01' + MinusculesCP1252(n.prenom) + '\x01' +
               MinusculesCP1252(n.code),
           c, "(genre, partition, nom, prénom, code)");
    // The external number is written at offset 176 and in the note, and is reported through
    // Relever once the row is inserted.
    const std::int32_t externe = Compteur(tRES);
    TRangee r = Nouvelle(tRES);
    r.Texte(0, 80, "identifiant", n.identifiant);
    r.Texte(81, 30, "nom", n.nom);
    r.Texte(112, 16, "code", n.code);
    r.Entier(132, "identifiantPartition", identifiantPartition);
    r.Entier(140, "effectifSaisi", n.effectif);
    r.Entier(144, "effectifCalcule", 0);
    r.Octet(152, "publie", n.publie);
    r.Octet(153, "indicateurPartie", 0);
    r.Domaine(164, "domaine", n.domaine);
    r.Texte(171, 3, "codeUtilisateur", n.codeUtilisateurDonne ? n.codeUtilisateur : base_.codeUtilisateur);
    r.article.Cardinal(176, static_cast<std::uint32_t>(externe));
    r.Note("numeroExterne", std::to_string(externe));
    r.Octet(180, "genre", n.genre);
    if (n.genre == 0) {
        // A teacher takes its figures from its status, as the creation of a teacher does.
        const int statut = n.statut != 0 ? n.statut : statutDefaut_;
        // Status ranks are 1-based; 0 falls back to statutDefaut_.
        const auto& [a, b, cc, d] = valeursStatuts_[statut - 1];
        // The ratio is zero when B is not positive, which avoids a division by zero. With A=96000,
        // B=64000, C=1 and D=12000 the ratio is 19999/64000, and B times the ratio rounds to
        // 19999.
        const double ratio = b > 0 ? static_cast<double>(a - b - cc - d) / b : 0.0;
        const auto selonRatio = static_cast<std::int32_t>(std::lround(b * ratio));
        r.Entier(184, "service", n.service);
        // Seven integers are written at offsets 188 to 212. The fifth is whatever remains of the
        // service: 5200 - 64000 - 19999 = -78799.
        const std::int32_t detail[7] = {b, 0, 0, selonRatio, n.service - b - selonRatio, 12, 0};
        for (int i = 0; i < 7; ++i)
            r.article.Entier(188 + 4 * static_cast<std::size_t>(i), detail[i]);
        r.Note("detailService", std::to_string(detail[0]) + "," + std::to_string(detail[3]) + "," +
                                    std::to_string(detail[4]) + "," + std::to_string(detail[5]));
        r.Octet(216, "indicateurService", 0);
        // A teacher without a name gets an empty civility reference.
        r.Reference(220, "civilite", n.nom.empty() ? TRef{} : TRef{tCIV, n.civilite});
        r.Reference(224, "statut", TRef{tSTP, statut});
        // Without a given password, the teacher's name is stored as the password.
        r.Texte(228, 30, "motDePasse", n.motDePasseDonne ? n.motDePasse : n.nom);
        r.Texte(259, 30, "prenom", n.prenom);
        r.Reference(500, "lieu", TRef{tLIE, n.lieu});
    } else if (n.genre == 5) {
        r.Entier(184, "nombreSalles", n.nombreSalles);
        r.Octet(188, "salleProtegee", n.protegee);
        // Site ranks are 1-based; 0 means siteDefaut_. The stored value is the site's identifier,
        // not its rank.
        r.Entier(192, "site", identifiantsSites_[(n.site != 0 ? n.site : siteDefaut_) - 1]);
    } else {
        r.Reference(184, "calendrier", TRef{tCAL, calendrier});
        r.Reference(188, "cursus", TRef{tCUR, n.cursus});
        // This byte is 1 only for diplomas (genre 2).
        r.Octet(192, "indicateurEnsemble", n.genre == 2 ? 1 : 0);
    }
    // The symbol comes from the description line, or is empty when no fields are passed.
    const std::string symbole = c != nullptr ? c->ligne().symbole : "";
    const int rang = Inserer(r, kTypesRessources[n.genre], symbole, c);
    Relever(tRES, externe);
    TInfoRessource info;
    info.genre = n.genre;
    info.identifiantPartition = identifiantPartition;
    info.diplome = diplome;
    info.nombreSalles = n.nombreSalles;
    info.defaut = defaut;
    ressources_.push_back(info);
    if (defaut) return rang;

    // The companion rows of a new resource.
    if (n.genre == 0) Quotite(rang, n.service, c);
    if (n.genre >= 2 && n.genre <= 4) Libelle(tLCL, rang, n.libelle, c);
    if (n.genre == 5) Libelle(tLSL, rang, n.libelle, c);
    // Each named diploma gets an unnamed partition. Options later join that partition through
    // partitionSansNom.
    if (n.genre == 2) ressources_[rang - 1].partitionSansNom = Partition(rang, "", "", c);
    // Every resource is related to itself with value 0. A resource inside a partition is also
    // related from the partition's diploma.
    RelationRessources(rang, rang, 0, c);
    if (diplome != 0) RelationRessources(diplome, rang, 0, c);
    return rang;
}

// The uniqueness key is the diploma plus the lowercased name, so a diploma has at most one unnamed
// partition. The three vectors below are indexed by rank minus one, so the inserted rank must
// follow their size.
int TConstructeur::Partition(int diplome, const std::string& nom, const std::string& symbole,
                             const TChamps* c) {
    Unique(tPRT, 1, std::to_string(diplome) + '\x01' + MinusculesCP1252(nom), c, "(diplôme, nom)");
    const std::int32_t identifiant = Compteur(tPRT);
    TRangee r = Nouvelle(tPRT);
    r.Texte(0, 30, "nom", nom);
    r.Entier(32, "identifiant", identifiant);
    r.Reference(36, "diplome", TRef{tRES, diplome});
    // The colour starts at 0; ColorerPartitions overwrites it once every resource exists.
    r.Entier(40, "couleur", 0);
    const int rang = Inserer(r, "partition", symbole, c);
    Relever(tPRT, identifiant);
    identifiantsPartitions_.push_back(identifiant);
    diplomesPartitions_.push_back(diplome);
    nomsPartitions_.push_back(nom);
    return rang;
}

// a and b are 1-based resource ranks that must already be in ressources_. The key includes both
// genres and both ranks, in order.
void TConstructeur::RelationRessources(int a, int b, std::int32_t valeur, const TChamps* c) {
    const TInfoRessource& ia = ressources_[a - 1];
    const TInfoRessource& ib = ressources_[b - 1];
    Unique(tRLR, 1,
           std::to_string(ia.genre) + ',' + std::to_string(a) + ',' + std::to_string(ib.genre) + ',' +
               std::to_string(b),
           c, "(genre A, A, genre B, B)");
    TRangee r = Nouvelle(tRLR);
    r.Reference(0, "a", TRef{tRES, a});
    r.Reference(4, "b", TRef{tRES, b});
    r.Entier(8, "valeur", valeur);
    Inserer(r, "", "", c);
}

// There is one label row per resource in the given table: tLCL for diplomas, parts and options,
// tLSL for rooms.
void TConstructeur::Libelle(int table, int ressource, const std::string& texte, const TChamps* c) {
    Unique(table, 1, std::to_string(ressource), c, "de la ressource");
    TRangee r = Nouvelle(table);
    r.Reference(0, "ressource", TRef{tRES, ressource});
    r.Texte(4, 73, "libelle", texte);
    Inserer(r, "", "", c);
}

void TConstructeur::Quotite(int enseignant, std::int32_t service, const TChamps* c) {
    // Without the statuses' service (flag 0x80010e00 off) and with the annual-volume flag on, every week of
    // the year holds the teacher's service divided by 52.
    Unique(tAPP, 1, std::to_string(enseignant), c, "de la ressource");
    TRangee r = Nouvelle(tAPP);
    r.Reference(0, "ressource", TRef{tRES, enseignant});
    // Integer division truncates. A service of 5200 gives 100 per week, while 5199 gives 99 and
    // the remainder is dropped.
    const std::int32_t valeur = service / 52;
    for (std::size_t semaine = 1; semaine <= 52; ++semaine)
        r.article.Entier(4 * semaine, valeur);
    r.Note("valeurs", "1-52:" + std::to_string(valeur));
    Inserer(r, "", "", c);
}

void TConstructeur::RessourceDecrite(TChamps& c) {
    const int genre = GenreDuType(c.ligne().type);
    TNouvelleRessource n;
    n.genre = static_cast<std::uint8_t>(genre);
    n.nom = Texte(c, "name", 30);
    n.code = Texte(c, "code", 16);
    if (n.nom.empty() && n.code.empty())
        c.Erreur("une ressource a un nom ou un code (la ressource vide est celle de la base)");
    // The identifier of web addresses defaults to the symbol.
    std::string symbole;
    // The symbol serves as the default identifier only if it converts to CP1252 and fits in 80
    // bytes; otherwise the default is empty.
    if (!VersCP1252(c.ligne().symbole, symbole) || symbole.size() > 80) symbole.clear();
    n.identifiant = Texte(c, "id", 80, symbole);
    if (const auto code = c.Lire("user")) {
        if (!VersCP1252(*code, n.codeUtilisateur) || n.codeUtilisateur.size() > 3)
            c.Erreur("code utilisateur de 3 caractères au plus");
        n.codeUtilisateurDonne = true;
    }
    n.publie = static_cast<std::uint8_t>(Entier(c, "published", 0, 1, 1));
    n.domaine = Domaine(c, "weeks", SemainesDe(1, 52));
    // Rooms read "seats" and other kinds read "headcount". Both go to effectif, written at offset
    // 140.
    n.effectif = Entier(c, genre == 5 ? "seats" : "headcount", 0, INT32_MAX, 0);
    if (genre == 0) {
        n.prenom = Texte(c, "firstname", 30);
        // These references are optional. A rank of 0 lets Ressource apply the default civility,
        // status or place.
        n.civilite = Ref(c, "civility", {"civility"}, false).rang;
        n.statut = Ref(c, "status", {"status"}, false).rang;
        if (const auto motDePasse = c.Lire("password")) {
            if (!VersCP1252(*motDePasse, n.motDePasse) || n.motDePasse.size() > 30)
                c.Erreur("mot de passe de 30 caractères CP1252 au plus");
            n.motDePasseDonne = true;
        }
        n.service = Entier(c, "service", INT32_MIN, INT32_MAX, 0);
        n.lieu = Ref(c, "place", {"place"}, false).rang;
    } else if (genre == 5) {
        // The range 1 to 255 keeps the room count within the uint8 field.
        n.nombreSalles = static_cast<std::uint8_t>(Entier(c, "rooms", 1, 255, 1));
        n.protegee = static_cast<std::uint8_t>(Entier(c, "protected", 0, 1, 0));
        n.site = Ref(c, "site", {"site"}, false).rang;
        n.libelle = Texte(c, "label", 73);
    } else {
        n.calendrier = Ref(c, "calendar", {"calendar"}, false).rang;
        n.cursus = Ref(c, "curriculum", {"curriculum"}, false).rang;
        if (genre >= 2) n.libelle = Texte(c, "label", 73);
        if (genre == 3) {
            // A part must belong to a named partition, because the unnamed one is where the
            // diploma's options go.
            n.partition = Ref(c, "partition", {"partition"}, true).rang;
            if (nomsPartitions_[n.partition - 1].empty())
                c.Erreur("une partie appartient à une partition nommée");
        } else if (genre == 4) {
            const TRef diplome = Ref(c, "diploma", {"diploma"}, true);
            // An option joins its diploma's unnamed partition, found through the diploma's entry
            // in ressources_.
            n.partition = ressources_[diplome.rang - 1].partitionSansNom;
        }
        // A part or option without its own calendar reads the diploma's calendar reference at
        // bytes 184 to 187 as a little-endian int32. Dividing by the tCAL record size gives back
        // the rank; for example, 262 / 131 = 2.
        if (n.partition != 0 && n.calendrier == 0) {
            // A part or option takes the calendar of its diploma.
            const Octets& diplome = base_.tables[tRES].articles[diplomesPartitions_[n.partition - 1] - 1];
            const std::int32_t numero =
                static_cast<std::int32_t>(diplome[184] | diplome[185] << 8 | diplome[186] << 16 |
                                          static_cast<std::uint32_t>(diplome[187]) << 24);
            n.calendrier = numero / static_cast<std::int32_t>(DeclarationsTables()[tCAL].taille);
        }
    }
    // Members are read before the resource exists. Groups accept diplomas, parts, options,
    // teachers and rooms; rooms accept only rooms; other kinds take none.
    const std::vector<TRef> membres =
        genre == 1   ? Refs(c, "members", {"diploma", "part", "option", "teacher", "room"})
        : genre == 5 ? Refs(c, "members", {"room"})
                     : std::vector<TRef>{};
    const int rang = Ressource(n, &c);
    for (const TRef& membre : membres) {
        // A member equal to the new resource itself is rejected, since Ressource already related
        // it to itself.
        if (membre.rang == rang) c.Erreur("une ressource n'est pas son propre membre");
        RelationRessources(rang, membre.rang, 0, &c);
    }
}

// Lines are dispatched by type: the six resource kinds first, then the link and student tables.
// Any other type goes to TablesCours.
void TConstructeur::TablesRessources(TChamps& c) {
    const std::string& type = c.ligne().type;
    const std::string& symbole = c.ligne().symbole;
    if (GenreDuType(type) >= 0) {
        RessourceDecrite(c);
    } else if (type == "partition") {
        const TRef diplome = Ref(c, "diploma", {"diploma"}, true);
        const std::string nom = Texte(c, "name", 30);
        // A named partition is required here, because the unnamed one is made by Ressource along
        // with its diploma.
        if (nom.empty()) c.Erreur("la partition sans nom d'un diplôme est créée avec lui");
        Partition(diplome.rang, nom, symbole, &c);
    } else if (type == "relation") {
        const TRef a = Ref(c, "a", {"teacher", "group", "diploma", "part", "option", "room"}, true);
        const TRef b = Ref(c, "b", {"teacher", "group", "diploma", "part", "option", "room"}, true);
        const std::uint8_t genreA = ressources_[a.rang - 1].genre;
        // A part or option on side A may only be related to itself.
        if ((genreA == 3 || genreA == 4) && a.rang != b.rang)
            c.Erreur("une partie ou une option ne contient qu'elle-même");
        RelationRessources(a.rang, b.rang, Entier(c, "value", 0, 255, 0), &c);
    } else if (type == "part-link") {
        const TRef a = Ref(c, "a", {"diploma", "part", "option"}, true);
        const TRef b = Ref(c, "b", {"diploma", "part", "option"}, true);
        if (a.rang == b.rang) c.Erreur("un lien entre parties relie deux ressources différentes");
        std::int32_t valeur = Entier(c, "value", INT32_MIN, INT32_MAX, 0);
        // If either side is an option, the value is forced to 0, whatever was given.
        if (ressources_[a.rang - 1].genre == 4 || ressources_[b.rang - 1].genre == 4) valeur = 0;
        // Two rows are written, A to B and then B to A, each with its own uniqueness check.
        for (int sens = 0; sens < 2; ++sens) {
            const int x = sens == 0 ? a.rang : b.rang;
            const int y = sens == 0 ? b.rang : a.rang;
            Unique(tLPP, 1, std::to_string(x) + ',' + std::to_string(y), &c, "(A, B)");
            TRangee r = Nouvelle(tLPP);
            r.Reference(0, "a", TRef{tRES, x});
            r.Reference(4, "b", TRef{tRES, y});
            r.Entier(8, "valeur", valeur);
            Inserer(r, "", "", &c);
        }
    } else if (type == "family-link") {
        const TRef famille = Ref(c, "family", {"family"}, true);
        const TRef sousFamille = Ref(c, "subfamily", {"subfamily"}, true);
        // The family's genre decides what kind of element may be linked. Genres 0, 3, 5 and 6 name
        // subjects, students, curricula and modules; any other genre takes a resource.
        const std::uint8_t genre = genresFamilles_[famille.rang - 1];
        const TRef element =
            genre == 0   ? Ref(c, "element", {"subject"}, true)
            : genre == 3 ? Ref(c, "element", {"student"}, true)
            : genre == 5 ? Ref(c, "element", {"curriculum"}, true)
            : genre == 6 ? Ref(c, "element", {"module"}, true)
                         : Ref(c, "element", {"teacher", "group", "diploma", "part", "option", "room"}, true);
        Unique(tRFM, 1,
               std::to_string(element.rang) + ',' + std::to_string(famille.rang) + ',' +
                   std::to_string(sousFamille.rang),
               &c, "(élément, famille, sous-famille)");
        TRangee r = Nouvelle(tRFM);
        r.Reference(0, "element", element);
        r.Reference(4, "famille", famille);
        r.Reference(8, "sousFamille", sousFamille);
        Inserer(r, type, symbole, &c);
    } else if (type == "student") {
        const std::string nom = Texte(c, "name", 25);
        const std::string prenom = Texte(c, "firstname", 25);
        const double naissance = Date(c, "birth", 0);
        // The key includes the birth date's double as text, so namesakes born on different days
        // remain distinct.
        Unique(tELE, 2,
               MinusculesCP1252(nom) + '\x01' + MinusculesCP1252(prenom) + '\x01' + std::to_string(naissance),
               &c, "(nom, prénom, date de naissance)");
        const std::int32_t identifiant = Compteur(tELE);
        TRangee r = Nouvelle(tELE);
        r.Entier(0, "identifiant", identifiant);
        r.Texte(4, 80, "identifiantTexte", Texte(c, "idtext", 80));
        r.Texte(85, 25, "nom", nom);
        r.Texte(137, 25, "prenom", prenom);
        r.Reference(292, "lieu1", Ref(c, "place", {"place"}, false));
        // The date field is written only for a positive date; otherwise only a "0" note is
        // recorded.
        if (naissance > 0) {
            r.Reel(360, "dateNaissance", naissance);
        } else {
            r.Note("dateNaissance", "0");
        }
        r.Reference(368, "lieu2", Ref(c, "place2", {"place"}, false));
        r.Reference(372, "pays", Ref(c, "country", {"country"}, false));
        r.Reference(448, "modaliteAdmission", Ref(c, "admission", {"admission"}, false));
        const std::string code = Texte(c, "code", 12);
        // The code is copied as raw bytes at 514, with no length byte in front, unlike the short
        // strings around it.
        r.article.Brut(514, reinterpret_cast<const std::uint8_t*>(code.data()), code.size());
        r.Note("codeEleve", DepuisCP1252(code));
        // The web publication flag: a student the spaces list and show.
        r.Octet(513, "publie", static_cast<std::uint8_t>(Entier(c, "published", 0, 1, 1)));
        r.Texte(527, 3, "codeUtilisateur", Texte(c, "user", 3, base_.codeUtilisateur));
        Inserer(r, type, symbole, &c);
        Relever(tELE, identifiant);
    } else if (type == "enrolment") {
        const TRef eleve = Ref(c, "student", {"student"}, true);
        const TRef ressource = Ref(c, "resource", {"diploma", "part", "option"}, true);
        const std::uint8_t genre = ressources_[ressource.rang - 1].genre;
        Unique(
            tRRE, 2,
            std::to_string(genre) + ',' + std::to_string(ressource.rang) + ',' + std::to_string(eleve.rang),
            &c, "(genre, ressource, étudiant)");
        TRangee r = Nouvelle(tRRE);
        r.Octet(0, "genre", genre);
        r.Reference(4, "ressource", ressource);
        r.Reference(8, "eleve", eleve);
        Inserer(r, type, symbole, &c);
    } else if (type == "unavailability") {
        const TRef ressource =
            Ref(c, "resource", {"teacher", "group", "diploma", "part", "option", "room"}, true);
        TRangee r = Nouvelle(tIRS);
        r.Reference(0, "proprietaire", ressource);
        const int jours = base_.NombreJoursOuvres();
        // Days are 1-based up to the number of working days. The "to" place may not be earlier
        // than "from", so the range is never reversed.
        const std::int32_t jour = Entier(c, "day", 1, jours, 1);
        const std::int32_t de = Entier(c, "from", 0, base_.placesParJour - 1, 0);
        const std::int32_t a = Entier(c, "to", de, base_.placesParJour - 1, base_.placesParJour - 1);
        r.Octet(4, "genre", static_cast<std::uint8_t>(Entier(c, "kind", 0, 1, 1)));
        // Places are counted across the week. With 20 places a day, day 5 from 10 to 19 gives
        // 4*20+10 = 90 and 4*20+19 = 99.
        r.Entier(8, "premierePlace", (jour - 1) * base_.placesParJour + de);
        r.Entier(12, "dernierePlace", (jour - 1) * base_.placesParJour + a);
        r.Domaine(16, "semaines", Domaine(c, "weeks", SemainesDe(1, 52)));
        Inserer(r, type, symbole, &c);
    } else if (type == "room-grant") {
        const TRef salle = Ref(c, "room", {"room"}, true);
        const auto mode = static_cast<std::uint8_t>(Entier(c, "mode", 0, 1, 1));
        const std::string nom = Texte(c, "name", 32);
        // Genre 5 (room) is fixed both in the key and in the row.
        Unique(tRRU, 1,
               "5," + std::to_string(salle.rang) + ',' + std::to_string(mode) + ',' + MinusculesCP1252(nom),
               &c, "(genre, ressource, mode, nom)");
        TRangee r = Nouvelle(tRRU);
        r.Octet(0, "genre", 5);
        r.Reference(4, "ressource", salle);
        r.Octet(8, "mode", mode);
        r.Texte(9, 32, "nom", nom);
        Inserer(r, type, symbole, &c);
    } else if (type == "resource-subject") {
        const TRef ressource = Ref(c, "resource", {"teacher", "diploma", "part", "option"}, true);
        const TRef matiere = Ref(c, "subject", {"subject"}, true);
        const std::uint8_t genre = ressources_[ressource.rang - 1].genre;
        Unique(
            tRRM, 2,
            std::to_string(genre) + ',' + std::to_string(ressource.rang) + ',' + std::to_string(matiere.rang),
            &c, "(genre, ressource, matière)");
        TRangee r = Nouvelle(tRRM);
        r.Octet(0, "genre", genre);
        r.Reference(4, "ressource", ressource);
        r.Reference(8, "matiere", matiere);
        Inserer(r, type, symbole, &c);
    } else {
        TablesCours(c);
    }
}

// This must run after every resource and partition exists. It counts the parts and options in each
// partition, then gives colours to each diploma's partitions and writes them into the tPRT
// records.
void TConstructeur::ColorerPartitions() {
    // Named partitions of each diploma in name order: those with members take teal and purple in turn; the
    // unnamed partition (the options') takes yellow.
    std::vector<int> membres(identifiantsPartitions_.size(), 0);
    for (const TInfoRessource& info : ressources_) {
        // Members are matched by partition identifier, not by rank.
        if ((info.genre == 3 || info.genre == 4) && info.identifiantPartition != 0) {
            for (std::size_t p = 0; p < identifiantsPartitions_.size(); ++p) {
                if (identifiantsPartitions_[p] == info.identifiantPartition) ++membres[p];
            }
        }
    }
    std::vector<std::int32_t> couleurs(identifiantsPartitions_.size(), 0);
    for (std::size_t d = 0; d < ressources_.size(); ++d) {
        // Only diplomas that are not blank default rows own partitions to colour.
        if (ressources_[d].genre != 2 || ressources_[d].defaut) continue;
        std::vector<std::size_t> nommees;
        for (std::size_t p = 0; p < diplomesPartitions_.size(); ++p) {
            // Diploma ranks are 1-based, so diploma index d has rank d+1.
            if (diplomesPartitions_[p] == static_cast<int>(d + 1) && !nomsPartitions_[p].empty())
                nommees.push_back(p);
        }
        // Named partitions are sorted by lowercased name, so the colours follow name order
        // regardless of case.
        std::sort(nommees.begin(), nommees.end(), [&](std::size_t x, std::size_t y) {
            return MinusculesCP1252(nomsPartitions_[x]) < MinusculesCP1252(nomsPartitions_[y]);
        });
        // The starting value makes the first named partition with members take 0x808000 and the
        // next 0x800080, alternating from there. Named partitions without members keep 0.
        std::int32_t courante = 0xFFFF;
        for (const std::size_t p : nommees) {
            if (membres[p] == 0) continue;
            courante = courante == 0x808000 ? 0x800080 : 0x808000;
            couleurs[p] = courante;
        }
        // partitionSansNom is a partition rank, used as an index into couleurs.
        if (ressources_[d].partitionSansNom != 0) couleurs[ressources_[d].partitionSansNom - 1] = 0xFFFF;
    }
    auto& table = base_.tables[tPRT];
    for (std::size_t p = 0; p < couleurs.size(); ++p) {
        const auto valeur = static_cast<std::uint32_t>(couleurs[p]);
        // Each colour is written little-endian at bytes 40 to 43 of its record, replacing the 0
        // from Partition.
        for (int i = 0; i < 4; ++i)
            table.articles[p][40 + i] = static_cast<std::uint8_t>(valeur >> (8 * i));
        // The manifest row's "couleur" text is updated too, when such a row exists.
        if (p < table.lignes.size()) {
            for (auto& [nom, texte] : table.lignes[p].champs) {
                if (nom == "couleur") texte = std::to_string(couleurs[p]);
            }
        }
    }
}

}  // namespace basegen
