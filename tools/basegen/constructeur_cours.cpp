// The builder's courses, their relations, memos, unavailabilities and grants, the contributions and periods,
// and the user scenario.
#include <cstdio>

#include "constructeur_interne.h"

namespace basegen {

namespace {

// True when every week set in a is also set in b, checked byte by byte over the seven bytes.
bool Inclus(const Semaines& a, const Semaines& b) {
    for (int i = 0; i < 7; ++i) {
        if ((a[i] & ~b[i]) != 0) return false;
    }
    return true;
}

// Counts only weeks 1 to 52: week 1 is bit 1 of byte 0 and week 52 is bit 4 of byte 6, so bit 0 of
// byte 0 and the high bits of byte 6 are never counted.
int NombreSemaines(const Semaines& s) {
    int n = 0;
    for (int semaine = 1; semaine <= 52; ++semaine)
        n += (s[semaine / 8] >> (semaine % 8)) & 1;
    return n;
}

// The rank of a course state in the combination of children's states (a parent takes the strongest).
int RangEtat(std::uint8_t etat) {
    // Indexed by state; a state above 5 ranks 0, below all others. For example, starting from
    // state 4 (rank 1), a child in state 3 (rank 5) replaces it.
    static const int rangs[6] = {6, 2, 4, 5, 1, 3};
    return etat < 6 ? rangs[etat] : 0;
}

}  // namespace

// Writes one course row, its memo row when it has a memo, its parent relation when it is a child,
// and one resource link per listed resource. The course's TInfoCours is pushed in the same order
// as its row, so cours_[rank - 1] describes the course of that rank.
void TConstructeur::Cours(TChamps& c) {
    const std::string genreTexte = c.Lire("kind").value_or("");
    const TRef parent = Ref(c, "parent", {"course"}, false);
    // Kind 2 for a simple course, 0 for a parent, 1 for a child; a row that names a parent becomes
    // a child whatever its kind text, unless that text is "parent", which is refused.
    std::uint8_t genre = 2;
    if (genreTexte == "parent") {
        genre = 0;
        if (parent.Existe()) c.Erreur("un cours parent n'a pas de parent");
    } else if (!genreTexte.empty() && genreTexte != "simple" && genreTexte != "child") {
        c.Erreur("kind vaut parent, child ou simple");
    }
    if (parent.Existe()) {
        genre = 1;
        // The parent must already be written, and must itself be a parent course (kind 0), so
        // children never nest.
        if (cours_[parent.rang - 1].genre != 0) c.Erreur("le parent d'un cours enfant est un cours parent");
    } else if (genreTexte == "child") {
        c.Erreur("un cours enfant nomme son parent");
    }
    // Weeks default to 1 to 52 and the potential weeks default to the weeks, so by default the
    // inclusion check below always holds.
    const Semaines domaine = Domaine(c, "weeks", SemainesDe(1, 52));
    const Semaines potentiel = Domaine(c, "potential", domaine);
    if (!Inclus(domaine, potentiel)) c.Erreur("les semaines du cours sortent de ses semaines potentielles");
    const bool auChoix = Entier(c, "choice", 0, 1, 0) != 0;
    // The duration can never exceed a whole day; the day-end check below also bounds where it
    // starts.
    const std::int32_t duree = Entier(c, "duration", 0, base_.placesParJour, 2);
    // The wanted count defaults to the number of weeks in the domain, e.g. 12 for weeks 1 to 12.
    const std::int32_t voulu = Entier(c, "wanted", 0, 52, NombreSemaines(domaine));
    const std::optional<std::string> jourTexte = c.Lire("day");
    const std::optional<std::string> creneauTexte = c.Lire("slot");
    // An unplaced course keeps this place and state 3; a placed one gets state 1 unless "state"
    // overrides it.
    std::int32_t place = base_.PlacesParSemaine();
    std::uint8_t etat = 3;
    if (jourTexte || creneauTexte) {
        // Erreur does not return, so both texts are present past this point.
        if (!jourTexte || !creneauTexte) c.Erreur("un cours placé a un jour (day) et un créneau (slot)");
        // Both fields are already consumed from c; a one-off row with the same line number lets
        // Entier parse and bound them so that errors still name this line.
        TLigneDescription sous;
        sous.numero = c.ligne().numero;
        sous.champs = {{"day", *jourTexte}, {"slot", *creneauTexte}};
        TChamps placement(sous);
        const std::int32_t jour = Entier(placement, "day", 1, base_.NombreJoursOuvres(), 1);
        const std::int32_t creneau = Entier(placement, "slot", 0, base_.placesParJour - 1, 0);
        // For example, with 10 places per day, slot 8 with duration 3 ends at 11 and is refused.
        if (creneau + duree > base_.placesParJour) c.Erreur("le cours dépasse la fin de la journée");
        // Places count from the start of the week: day 2, slot 3 with 10 places per day gives
        // place 13.
        place = (jour - 1) * base_.placesParJour + creneau;
        etat = 1;
    }
    etat = static_cast<std::uint8_t>(Entier(c, "state", 0, 5, etat));
    const TRef matiere = Ref(c, "subject", {"subject"}, false);
    const TRef typologie = Ref(c, "typology", {"typology"}, false);
    const TRef ponderation = Ref(c, "weighting", {"weighting"}, false);
    const TRef ponderation2 = Ref(c, "weighting2", {"weighting"}, false);
    const TRef regroupement = Ref(c, "grouping", {"grouping"}, false);
    const TRef site = Ref(c, "site", {"site"}, false);
    const auto protege = static_cast<std::uint8_t>(Entier(c, "protected", 0, 1, 0));
    // Only a protected course gets a default code, the current user's.
    const std::string codeProtection = Texte(c, "protection-code", 3, protege ? base_.codeUtilisateur : "");
    const std::string memo = Texte(c, "memo", 255);
    const std::vector<TRef> ressources =
        Refs(c, "resources", {"teacher", "group", "diploma", "part", "option", "room"});

    std::int32_t identifiantMemo = 0;
    // The memo's identifier is drawn from the memo table's counter and reported back with Relever,
    // so the counter ends at the largest identifier used.
    if (!memo.empty()) {
        identifiantMemo = Compteur(tMCR);
        Unique(tMCR, 1, std::to_string(identifiantMemo), &c, "de l'identifiant");
        TRangee m = Nouvelle(tMCR);
        m.Entier(4, "identifiant", identifiantMemo);
        m.Texte(8, 255, "texte", memo);
        Inserer(m, "", "", &c);
        Relever(tMCR, identifiantMemo);
    }

    TRangee r = Nouvelle(tCRS);
    r.Octet(0, "genre", genre);
    r.Octet(1, "etat", etat);
    r.Domaine(2, "domaine", domaine);
    r.Domaine(9, "domainePotentiel", potentiel);
    r.Octet(16, "semainesAuChoix", auChoix ? 1 : 0);
    r.Octet(17, "optionsCours", 0);
    r.Octet(18, "modeCours", 0);
    // The 16-bit fields are written straight into the record, so their manifest entries are added
    // by hand with Note.
    r.article.Mot(19, static_cast<std::uint16_t>(place));
    r.Note("place", std::to_string(place));
    r.article.Mot(21, static_cast<std::uint16_t>(duree));
    r.Note("duree", std::to_string(duree));
    r.article.Mot(23, static_cast<std::uint16_t>(voulu));
    r.Note("nombreSemainesVoulu", std::to_string(voulu));
    // Absent references fall back to the base's empty subject, neutral weighting and typology
    // "Aucun"; the second weighting falls back to weighting rank 1.
    r.Reference(27, "matiere", matiere.Existe() ? matiere : TRef{tMAT, matiereVide_});
    r.Reference(31, "ponderation1", ponderation.Existe() ? ponderation : TRef{tPON, ponderationNeutre_});
    r.Reference(35, "ponderation2", ponderation2.Existe() ? ponderation2 : TRef{tPON, 1});
    r.Reference(39, "typologie", typologie.Existe() ? typologie : TRef{tTYP, typologieAucun_});
    r.Reference(47, "regroupement", regroupement);
    r.Octet(69, "protege", protege);
    r.Texte(70, 3, "codeProtection", codeProtection);
    r.Entier(74, "memo", identifiantMemo);
    r.Texte(82, 3, "codeModificateur", base_.codeUtilisateur);
    r.Reel(86, "dateModification", base_.premiereDate);
    // The site is stored by its identifier, not its rank; 0 when none is given.
    r.Entier(98, "site", site.Existe() ? identifiantsSites_[site.rang - 1] : 0);
    const int rang = Inserer(r, "course", c.ligne().symbole, &c);
    TInfoCours info;
    info.genre = genre;
    info.etat = etat;
    info.domaine = domaine;
    info.potentiel = potentiel;
    info.auChoix = auChoix;
    cours_.push_back(info);

    if (parent.Existe()) {
        // A child appears at most once in the parent relation, so it has only one parent.
        Unique(tRPC, 3, std::to_string(rang), &c, "de l'enfant");
        TRangee p = Nouvelle(tRPC);
        p.Reference(0, "parent", parent);
        p.Reference(4, "enfant", TRef{tCRS, rang});
        Inserer(p, "", "", &c);
        cours_[parent.rang - 1].enfants.push_back(rang);
    }
    std::vector<int> dejaVues;
    for (const TRef& ressource : ressources) {
        for (const int vue : dejaVues) {
            // A repeated resource is refused unless it is a room worth several rooms (nombreSalles
            // above 1).
            if (vue == ressource.rang && ressources_[ressource.rang - 1].nombreSalles <= 1) {
                c.Erreur(
                    "une ressource n'assiste qu'une fois à un cours (sauf une salle qui en vaut plusieurs)");
            }
        }
        dejaVues.push_back(ressource.rang);
        TRangee l = Nouvelle(tRLC);
        l.Reference(0, "ressource", ressource);
        l.Reference(4, "cours", TRef{tCRS, rang});
        // A course with a choice of weeks links its resources over its potential weeks, otherwise
        // over its weeks.
        l.Domaine(8, "domaine", auChoix ? potentiel : domaine);
        Inserer(l, "", "", &c);
    }
}

// A parent's state combines its children's states, which are known only once every child row has
// been read. Parents without children keep their own state.
void TConstructeur::EtatsParents() {
    auto& table = base_.tables[tCRS];
    for (std::size_t i = 0; i < cours_.size(); ++i) {
        if (cours_[i].genre != 0 || cours_[i].enfants.empty()) continue;
        // Start from state 4, which is overridden by any child whose state ranks at least as high.
        std::uint8_t etat = 4;
        for (const int enfant : cours_[i].enfants) {
            const std::uint8_t etatEnfant = cours_[enfant - 1].etat;
            if (RangEtat(etatEnfant) >= RangEtat(etat)) etat = etatEnfant;
        }
        cours_[i].etat = etat;
        // Byte 1 of the record is the state; the manifest row, kept only when rows are listed,
        // gets the same value.
        table.articles[i][1] = etat;
        if (i < table.lignes.size()) {
            for (auto& [nom, texte] : table.lignes[i].champs) {
                if (nom == "etat") texte = std::to_string(etat);
            }
        }
    }
}

// Routes a row by its type. An unknown type is refused.
void TConstructeur::TablesCours(TChamps& c) {
    const std::string& type = c.ligne().type;
    const std::string& symbole = c.ligne().symbole;
    if (type == "course") {
        Cours(c);
    } else if (type == "course-unavailability") {
        const TRef cours = Ref(c, "course", {"course"}, true);
        TRangee r = Nouvelle(tICR);
        r.Reference(0, "proprietaire", cours);
        const std::int32_t jour = Entier(c, "day", 1, base_.NombreJoursOuvres(), 1);
        const std::int32_t de = Entier(c, "from", 0, base_.placesParJour - 1, 0);
        // "to" cannot be before "from" and defaults to the day's last place. Both ends become week
        // places, e.g. day 3, from 2 to 5 with 10 places per day gives 22 to 25.
        const std::int32_t a = Entier(c, "to", de, base_.placesParJour - 1, base_.placesParJour - 1);
        r.Octet(4, "genre", static_cast<std::uint8_t>(Entier(c, "kind", 0, 1, 1)));
        r.Entier(8, "premierePlace", (jour - 1) * base_.placesParJour + de);
        r.Entier(12, "dernierePlace", (jour - 1) * base_.placesParJour + a);
        r.Domaine(16, "semaines", Domaine(c, "weeks", SemainesDe(1, 52)));
        Inserer(r, type, symbole, &c);
    } else if (type == "course-grant") {
        const TRef cours = Ref(c, "course", {"course"}, true);
        const auto mode = static_cast<std::uint8_t>(Entier(c, "mode", 0, 1, 1));
        const std::string nom = Texte(c, "name", 32);
        // The name is compared case-insensitively through its CP1252 lowercase form.
        Unique(tPRC, 1, std::to_string(cours.rang) + ',' + std::to_string(mode) + ',' + MinusculesCP1252(nom),
               &c, "(cours, mode, nom)");
        TRangee r = Nouvelle(tPRC);
        r.Reference(0, "cours", cours);
        r.Octet(4, "mode", mode);
        r.Texte(5, 32, "nom", nom);
        Inserer(r, type, symbole, &c);
    } else if (type == "contribution") {
        const TRef element = Ref(c, "element", {"curriculum", "module"}, true);
        const TRef matiere = Ref(c, "subject", {"subject"}, true);
        const TRef typologie = Ref(c, "typology", {"typology"}, false);
        // Kind 0 for a curriculum element, 2 for a module; with no typology its rank 0 enters the
        // key.
        const std::uint8_t genre = element.table == tCUR ? 0 : 2;
        Unique(tPAM, 1,
               std::to_string(genre) + ',' + std::to_string(element.rang) + ',' +
                   std::to_string(matiere.rang) + ',' + std::to_string(typologie.rang),
               &c, "(genre, élément, matière, typologie)");
        TRangee r = Nouvelle(tPAM);
        r.Entier(0, "valeur", Entier(c, "value", INT32_MIN, INT32_MAX, 0));
        r.Reference(4, "matiere", matiere);
        r.Octet(8, "genre", genre);
        r.Reference(12, "element", element);
        r.Reference(16, "typologie", typologie);
        Inserer(r, type, symbole, &c);
    } else if (type == "curriculum-module") {
        const TRef cursus = Ref(c, "curriculum", {"curriculum"}, true);
        const TRef module = Ref(c, "module", {"module"}, true);
        Unique(tRCM, 1, std::to_string(cursus.rang) + ',' + std::to_string(module.rang), &c,
               "(cursus, module)");
        TRangee r = Nouvelle(tRCM);
        r.Reference(0, "cursus", cursus);
        r.Reference(4, "module", module);
        Inserer(r, type, symbole, &c);
    } else if (type == "period") {
        const TRef ressource = Ref(c, "resource", {"diploma", "part", "option"}, true);
        const TRef apport = Ref(c, "contribution", {"contribution"}, true);
        const TRef calendrier = Ref(c, "calendar", {"calendar"}, false);
        Unique(tRAP, 2, std::to_string(ressource.rang) + ',' + std::to_string(apport.rang), &c,
               "(ressource, apport)");
        TRangee r = Nouvelle(tRAP);
        r.Reference(0, "ressource", ressource);
        r.Reference(4, "apport", apport);
        r.Reference(8, "calendrier", calendrier);
        // The period field is read only when a calendar is given, so a period with no calendar is
        // left unread.
        r.Entier(12, "periode", calendrier.Existe() ? Entier(c, "period", INT32_MIN, INT32_MAX, 0) : 0);
        r.Octet(16, "coche", static_cast<std::uint8_t>(Entier(c, "tick", 0, 1, 0)));
        Inserer(r, type, symbole, &c);
    } else if (type == "user" || type == "user-profile" || type == "server-profile" || type == "assignment") {
        Utilisateurs(c);
    } else {
        c.Erreur("type de ligne inconnu : " + type);
    }
}

// Builds the user scenario, not base tables. Numbers are 1-based in order of rows, and uniqueness
// is tracked in clesScenario_ with a prefix per kind of key.
void TConstructeur::Utilisateurs(TChamps& c) {
    // Texts of the scenario stay UTF-8 but must fit their CP1252 fields.
    const auto texte = [&](const char* nom, std::size_t largeur, const std::string& defaut) {
        const std::string cp1252 = Texte(c, nom, largeur, defaut);
        return DepuisCP1252(cp1252);
    };
    const auto unique = [&](const std::string& cle, const std::string& quoi) {
        if (!clesScenario_.insert(cle).second) c.Erreur("doublon sur la clé unique " + quoi);
    };
    TScenario& s = base_.scenario;
    const std::string& type = c.ligne().type;
    const std::string& symbole = c.ligne().symbole;
    if (type == "user") {
        TUtilisateurScenario u;
        u.code = symbole;
        // The user's code is its symbol: one to three letters A to Z.
        if (u.code.empty() || u.code.size() > 3 ||
            u.code.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") != std::string::npos) {
            c.Erreur("le code d'un utilisateur est son symbole, de 1 à 3 lettres majuscules");
        }
        u.numero = static_cast<std::int32_t>(s.utilisateurs.size()) + 1;
        u.nom = texte("name", 32, "");
        u.identifiant = texte("identifier", 30, "");
        u.motDePasse = texte("password", 255, "");
        u.texte = texte("text", 20, "");
        u.motDePasseModifiable = Entier(c, "modifiable", 0, 1, 1) != 0;
        // The user whose code is KXF can always administer, whatever "admin" says.
        u.peutAdministrer = Entier(c, "admin", 0, 1, u.code == "KXF" ? 1 : 0) != 0 || u.code == "KXF";
        u.resultatLogin = Entier(c, "login", 0, 10, 0);
        u.statutConnexion = Entier(c, "status", 0, 9, 0);
        unique("code:" + u.code, "du code utilisateur");
        if (!u.identifiant.empty())
            unique("identifiant:" + MinusculesCP1252(Texte(c, "identifier", 30, "")), "de l'identifiant");
        s.utilisateurs.push_back(u);
        // Symbols of scenario entries use tables -2, -3 and -4, outside the base tables, carrying
        // the entry's number as rank.
        symboles_["user:" + symbole] = TRef{-2, u.numero};
    } else if (type == "user-profile") {
        TProfilUtilisateurScenario p;
        p.numero = static_cast<std::int32_t>(s.profilsUtilisateurs.size()) + 1;
        const std::string nomProfil = Texte(c, "name", 32, "");
        p.nom = DepuisCP1252(nomProfil);
        if (p.nom.empty()) c.Erreur("un profil d'utilisateur a un nom");
        p.genre = Entier(c, "kind", 0, 2, 1);
        const std::string droits = c.Lire("rights").value_or("all");
        if (droits == "all") {
            // "all" sets every bit except bit 0, since rights are numbered from 1.
            p.droits.fill(0xFF);
            p.droits[0] = 0xFE;
        } else if (droits != "none") {
            std::size_t debut = 0;
            while (debut < droits.size()) {
                std::size_t fin = droits.find(',', debut);
                if (fin == std::string::npos) fin = droits.size();
                TLigneDescription sous;
                sous.numero = c.ligne().numero;
                sous.champs = {{"right", droits.substr(debut, fin - debut)}};
                TChamps un(sous);
                const std::int32_t droit = Entier(un, "right", 1, 255, 1);
                // Right n sets bit n mod 8 of byte n div 8, e.g. right 10 sets bit 2 of byte 1.
                p.droits[droit / 8] |= static_cast<std::uint8_t>(1u << (droit % 8));
                debut = fin + 1;
            }
        }
        p.deconnexionAutomatique = Entier(c, "disconnect", 0, 1, 0) != 0;
        p.delai = Entier(c, "delay", 0, INT32_MAX, 900);
        unique("profil:" + MinusculesCP1252(nomProfil), "du nom de profil");
        s.profilsUtilisateurs.push_back(p);
        // Only a profile with a symbol gets a name, and a second profile with the same symbol is
        // refused.
        if (symboles_.count("user-profile:" + symbole))
            c.Erreur("le symbole user-profile:" + symbole + " est déjà défini");
        if (!symbole.empty()) symboles_["user-profile:" + symbole] = TRef{-3, p.numero};
    } else if (type == "server-profile") {
        TProfilServeurScenario p;
        p.numero = static_cast<std::int32_t>(s.profilsServeurs.size()) + 1;
        p.nom = texte("name", 32, "");
        p.port = texte("port", 30, "49300");
        // The default path is the base's name followed by ".SMP".
        p.chemin = texte("path", 255, DepuisCP1252(base_.nom) + ".SMP");
        p.poste = texte("workstation", 30, "");
        p.adresse = texte("address", 15, "127.0.0.1");
        p.chargee = Entier(c, "loaded", 0, 1, 1) != 0;
        p.publiee = Entier(c, "published", 0, 1, 1) != 0;
        unsigned a = 0, b = 0, d = 0, e = 0;
        char reste = 0;
        // The trailing %c makes sscanf answer 5 when anything follows the fourth number, so only
        // exactly four numbers, each up to 255, are accepted.
        if (std::sscanf(p.adresse.c_str(), "%u.%u.%u.%u%c", &a, &b, &d, &e, &reste) != 4 || a > 255 ||
            b > 255 || d > 255 || e > 255) {
            c.Erreur("adresse IPv4 mal écrite");
        }
        unique("serveur:" + MinusculesCP1252(p.nom), "du nom de profil serveur");
        unique("port:" + MinusculesCP1252(p.port), "du port");
        s.profilsServeurs.push_back(p);
        if (symboles_.count("server-profile:" + symbole))
            c.Erreur("le symbole server-profile:" + symbole + " est déjà défini");
        if (!symbole.empty()) symboles_["server-profile:" + symbole] = TRef{-4, p.numero};
    } else {
        TAffectationScenario a;
        a.numero = static_cast<std::int32_t>(s.affectations.size()) + 1;
        a.utilisateur = Ref(c, "user", {"user"}, true).rang;
        a.profilUtilisateur = Ref(c, "user-profile", {"user-profile"}, true).rang;
        a.profilServeur = Ref(c, "server-profile", {"server-profile"}, true).rang;
        // A profile of kind 0 is an administration profile: it can be given only to a user who can
        // administer.
        if (s.profilsUtilisateurs[a.profilUtilisateur - 1].genre == 0 &&
            !s.utilisateurs[a.utilisateur - 1].peutAdministrer) {
            c.Erreur("un profil d'administration ne s'affecte qu'à un utilisateur qui peut administrer");
        }
        // A user gets at most one assignment per server profile.
        unique("affectation:" + std::to_string(a.profilServeur) + ',' + std::to_string(a.utilisateur),
               "(profil serveur, utilisateur) des affectations");
        s.affectations.push_back(a);
    }
}

}  // namespace basegen
