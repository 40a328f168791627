// The XML functions the pages call: each builds its request document, calls it in the session and reads
// the answer. Only the functions of the server's dispatch table are called.
import { ChiffrerChargeSession, DechiffrerChargeSession } from '../protocole/codage';
import {
    FicheCours,
    InfosRessource,
    Jour,
    ListeRessources,
    Parametres,
    RefusEssai,
    SemaineAffichee,
    Seance,
    LireDisponibilite,
    LireEmploiDuTemps,
    LireFicheCours,
    LireIdentification,
    LireInfosRessource,
    LireListe,
    LireListeSeances,
    LireOngletValide,
    LireRefusEssai,
    LireParametres,
    LireNonConfirme,
    LireNonEnregistre,
    LireTraitement,
} from '../protocole/reponses';
import { CRYPTAGE_AES, SessionClient } from '../protocole/session';
import { AnalyserReponse, Booleen, Chaine, Requete } from '../protocole/xml';

export const GENRE_AFFICHAGE_LISTE_SIMPLE = 0;
export const GENRE_AFFICHAGE_LISTE_DETAILLEE = 1;
export const GENRE_AFFICHAGE_GRILLE = 2;

export interface Selection {
    genre: number; // web resource kind 0 teacher, 1 diploma, 2 student, 3 room
    numero: number;
    position: number;
}

export type EtatTraitement = 'enAttente' | 'fini' | 'nonEnregistre' | 'nonConfirme';

export class Appels {
    constructor(readonly session: SessionClient) {}

    /** Why the last password check was not looked at (a blocked or slowed address); null when it was. */
    refusEssai: RefusEssai | null = null;

    private async appeler(fonction: string, requete: Requete, cryptage?: string): Promise<Element> {
        const texte = await this.session.Appeler(fonction, requete.document(), cryptage);
        const racine = AnalyserReponse(texte);
        if (!racine) throw new Error(`réponse illisible de ${fonction}`);
        return racine;
    }

    async Parametres(espace: number): Promise<Parametres> {
        const r = new Requete('FonctionParametres');
        r.element('Espace', { G: espace });
        const parametres = LireParametres(await this.appeler('FonctionParametres', r));
        this.session.Lier(parametres.challengeBis);
        return parametres;
    }

    private requeteListe(fonction: string, genre: number, genreRecherche: number, filtre: string, numero: number): Requete {
        return new Requete(fonction)
            .genreDouble('GenreRecherche', genreRecherche)
            .entier('GenreRessource', genre)
            .entier('NumeroRessource', numero)
            .chaine('NomRessource', filtre);
    }

    async ListeRessources(genre: number, genreRecherche: number, filtre: string, numeroConnecte = 0): Promise<ListeRessources> {
        const f = 'FonctionRenvoyerListeDeRessource';
        return LireListe(await this.appeler(f, this.requeteListe(f, genre, genreRecherche, filtre, numeroConnecte)));
    }

    async DomaineDePresence(s: Selection): Promise<InfosRessource> {
        const r = new Requete('FonctionDomaineDePresence')
            .entier('NumeroRessource', s.numero)
            .entier('GenreRessource', s.genre)
            .entier('PositionRessource', s.position);
        return LireInfosRessource(await this.appeler('FonctionDomaineDePresence', r));
    }

    async EmploiDuTemps(s: Selection, semaine: number, genreAffichage: number): Promise<SemaineAffichee[]> {
        const r = new Requete('FonctionEmploiDuTemps')
            .entier('GenreRessource', s.genre)
            .entier('NumeroRessource', s.numero)
            .entier('PositionRessource', s.position)
            .entier('NumeroSemaine', semaine)
            .entier('GenreAffichageKRN', genreAffichage);
        return LireEmploiDuTemps(await this.appeler('FonctionEmploiDuTemps', r));
    }

    async CoursMultiple(s: Selection, semaine: number, debut: number, fin: number, nombre: number, genreAffichage: number) {
        const r = new Requete('FonctionRenvoyerKRNCoursMultiple')
            .entier('GenreRessource', s.genre)
            .entier('NumeroRessource', s.numero)
            .entier('PositionRessource', s.position)
            .entier('NumeroSemaine', semaine)
            .entier('Debut', debut)
            .entier('Fin', fin)
            .entier('NombreCours', nombre)
            .entier('GenreAffichageKRN', genreAffichage);
        return LireEmploiDuTemps(await this.appeler('FonctionRenvoyerKRNCoursMultiple', r))[0] ?? null;
    }

    async FicheCours(s: Selection, cours: number, semaine: number): Promise<FicheCours | null> {
        const r = new Requete('FonctionRenvoyerFicheCours')
            .entier('GenreRessource', s.genre)
            .entier('NumeroCours', cours)
            .entier('NumeroSemaine', semaine)
            .entier('RechercheNumeroRessource', s.numero);
        return LireFicheCours(await this.appeler('FonctionRenvoyerFicheCours', r));
    }

    async ListeSeances(cours: number): Promise<Seance[]> {
        const r = new Requete('FonctionListeDeSeance').entier('NumeroCours', cours);
        return LireListeSeances(await this.appeler('FonctionListeDeSeance', r));
    }

    /** The diploma with its parts and options (kind 1), or the student's diplomas, parts and options (2). */
    async ListeTDEtOptions(genre: number, numero: number): Promise<ListeRessources> {
        const r = new Requete('FonctionListeDeTDEtOptionDuDiplome').entier('GenreRessource', genre).entier('NumeroRessource', numero);
        return LireListe(await this.appeler('FonctionListeDeTDEtOptionDuDiplome', r));
    }

    /** The teachers to choose from and the identification challenge. */
    async IdentificationSecurise(genreRecherche: number, filtre: string): Promise<{ liste: ListeRessources; challenge: string }> {
        const f = 'FonctionIdentificationSecurise';
        const racine = await this.appeler(f, this.requeteListe(f, 0, genreRecherche, filtre, 0));
        return { liste: LireListe(racine), challenge: Chaine(racine, 'Challenge') };
    }

    /**
     * Answers the challenge with the typed password as key (the password itself never travels); on success
     * the session key is read with the same password and the session switches to it. Answers the coded key,
     * kept to check the current password later without sending it.
     */
    async AuthentificationSecurise(numero: number, challenge: string, motDePasse: string): Promise<string | null> {
        const r = new Requete('FonctionAuthentificationSecurise')
            .entier('NumeroRessource', numero)
            .chaine('Challenge', ChiffrerChargeSession(challenge, motDePasse, 1));
        const racine = await this.appeler('FonctionAuthentificationSecurise', r);
        this.refusEssai = LireRefusEssai(racine);
        const id = LireIdentification(racine);
        if (!id.identifie) return null;
        const cle = DechiffrerChargeSession(id.cle, motDePasse, 1);
        if (cle === '') return null;
        this.session.Authentifier(cle);
        return id.cle;
    }

    /** A tab's password checked as a challenge on the session's second key. */
    async MotDePasseOnglet(genreOnglet: number, challengeBis: string, motDePasse: string): Promise<boolean> {
        const r = new Requete('FonctionMotDePasseOngletValide')
            .entier('NumeroGenreOnglet', genreOnglet)
            .chaine('Challenge', ChiffrerChargeSession(challengeBis, motDePasse, 1));
        const racine = await this.appeler('FonctionMotDePasseOngletValide', r);
        this.refusEssai = LireRefusEssai(racine);
        return LireOngletValide(racine);
    }

    async Disponibilite(): Promise<Jour[]> {
        return LireDisponibilite(await this.appeler('FonctionDisponibilite', new Requete('FonctionDisponibilite')));
    }

    /** Queues an unavailability entry; answers its sequence number, -1 when it was not queued. */
    async SaisieIndisponibilites(jours: Jour[]): Promise<number> {
        const r = new Requete('SaisieIndisponibilites');
        const liste = r.element('ListeJour');
        for (const jour of jours) {
            const j = liste.element('Jour', { G: jour.genre, L: jour.libelle });
            for (const d of jour.demiJours)
                j.element('DemiJour', { G: d.genre, L: d.libelle })
                    .ensemble('Indisponibilite', d.indisponible)
                    .ensemble('PartiellementIndisponible', d.partiel);
        }
        return LireTraitement(await this.appeler('SaisieIndisponibilites', r));
    }

    /** Queues a password change, sent enciphered with the session key; answers its sequence number or -1. */
    async ChangerMotDePasse(nouveau: string): Promise<number> {
        const r = new Requete('FonctionChangerMotDePasse').chaine('MotDePasseNouveau', nouveau);
        return LireTraitement(await this.appeler('FonctionChangerMotDePasse', r, CRYPTAGE_AES));
    }

    async VerifierMotDePasse(): Promise<boolean> {
        return Booleen(await this.appeler('FonctionVerifierMotDePasse', new Requete('FonctionVerifierMotDePasse')), 'MotDePasseModifie');
    }

    /**
     * Where the queued entry stands: still waiting in the server's queue, done (the database server took it),
     * done without the database server taking it (refused, or never sent: a stop), or done without an answer (a
     * lost link: the database server may have taken it).
     */
    async TraitementEnCours(numero: number): Promise<EtatTraitement> {
        const r = new Requete('TraitementEnCours');
        r.element('Traitement', { N: numero });
        const reponse = await this.appeler('TraitementEnCours', r);
        if (LireTraitement(reponse) === numero) return 'enAttente';
        if (LireNonEnregistre(reponse) === numero) return 'nonEnregistre';
        return LireNonConfirme(reponse) === numero ? 'nonConfirme' : 'fini';
    }
}
