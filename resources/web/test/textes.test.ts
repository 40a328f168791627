// The client's texts without a translation tree: every text a page asks for has a French default; a key that is
// itself a French word (Oui, Fermer...) may stand for its text, a composed key never.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Contexte, TexteEchec } from '../src/page/contexte';
import { Parametres } from '../src/protocole/reponses';
import { ErreurSession, RaisonTransport } from '../src/protocole/session';

const TEXTES = ['Actualiser', 'AdresseBloquee', 'AffichageEnGrille', 'AffichageEnListe', 'AffichageEnPlanning', 'Annuler', 'Au', 'AucunElement',
    'DeplierDetail', 'Du', 'EchecIdentification', 'EmploiDuTemps', 'EssaiTropTot', 'Ferie', 'Fermer', 'HintCasMDPPourAccesOnglet', 'Imprimer',
    'Infos', 'ListeNonChargee', 'MessageAideALaRecherche', 'MessageAideALaRechercheTotale', 'MessageAttendre', 'MessageAucuneDonneeExistante',
    'MessageCasMDPPourAccesOnglet', 'MessageCasOngletInactif', 'MessageConnexionPerdue', 'MessageDelaiDepasse', 'MessageErreur',
    'MessageErreurPage', 'MessageSaturation', 'MessageServeurInjoignable',
    'MessageSelectionHorsDomConsult', 'MessageSelectionHorsDomPres', 'MotDePasse', 'MotDePasseIncorrect', 'Nom', 'Non',
    'NonPlace', 'OngletNonCharge', 'Oui', 'Reessayer', 'SaisieAucuneModification', 'SaisieEnregistree', 'SaisieNonConfirmee', 'SaisieNonEnregistree',
    'SaisiePartielleNonRetablie', 'SaisieRelueDifferente', 'SaisieRetablie', 'SaisieSessionPerdue', 'SaisieSessionPerdueApresEnvoi', 'SeConnecter', 'SeDeconnecter', 'Seances', 'Semaine', 'SemainePrecedente', 'SemaineSuivante',
    'TexteDetailMotDePasse', 'TexteExplicatifMotDePasse', 'TexteExplicatifSelection', 'TitreAideALaRecherche',
    'TitreEchecIdentification', 'TraitementEnCours', 'Valider', 'Zoom'];

test('every text of the pages has a French default', () => {
    const ctx = new Contexte(0, 0, 0);
    ctx.parametres = { arbre: { nom: '', index: 0, type: 0, valeur: '', enfants: [] } } as unknown as Parametres;
    const compose = (nom: string) => /[a-z][A-Z]/.test(nom);
    const sansTexte = TEXTES.filter((nom) => (compose(nom) && ctx.t(nom) === nom) || ctx.t(nom).trim() === '');
    assert.deepEqual(sansTexte, [], 'texts shown as their keys');
});

test('before the parameters are answered the texts are the French defaults, and the parameters are not read', () => {
    const ctx = new Contexte(1, 0, 0);
    assert.equal(ctx.arbre, null);
    assert.equal(ctx.t('MessageAttendre'), 'Veuillez patienter...');
    assert.equal(ctx.dossierEspace, null);
    assert.throws(() => ctx.parametres.general, /pas encore reçus/);
});

test('a password check the server did not look at: blocked or to try later, with the time, never "incorrect"', () => {
    const ctx = new Contexte(0, 0, 0);
    const cas: [boolean, number, RegExp][] = [
        [true, 540, /votre adresse.*pendant 9 minutes\./],
        [true, 61, /votre adresse.*pendant 2 minutes\./],
        [false, 1, /patienter 1 seconde avant/],
        [false, 60, /patienter 60 secondes avant/],
    ];
    for (const [bloque, attente, attendu] of cas) {
        const texte = ctx.texteRefusEssai({ bloque, attente });
        assert.match(texte, attendu);
        assert.doesNotMatch(texte, /incorrect/);
    }
});

test('a failed call says its cause until an entry left the page, then that the entry is not confirmed whatever failed', () => {
    const ctx = new Contexte(0, 0, 0);
    const t = (nom: string) => ctx.t(nom);
    const transport = (raison: RaisonTransport) => new ErreurSession('', 'transport', raison);
    const APRES = 'pas confirmée';
    const RELAIS = 'relais';
    // The failure, the text before the entry left without and with a text for HTTP errors.
    const cas: [string, unknown, string, string][] = [
        ['saturation', transport('saturation'), t('MessageSaturation'), t('MessageSaturation')],
        ['coupure', transport('coupure'), t('MessageConnexionPerdue'), t('MessageConnexionPerdue')],
        ['injoignable', transport('injoignable'), t('MessageServeurInjoignable'), t('MessageServeurInjoignable')],
        ['delai', transport('delai'), t('MessageDelaiDepasse'), t('MessageDelaiDepasse')],
        ['http', transport('http'), t('MessageErreur'), RELAIS],
        ['refus', new ErreurSession('', 'refus'), t('MessageErreur'), t('MessageErreur')],
        ['illisible', new Error('réponse illisible'), t('MessageErreur'), t('MessageErreur')],
    ];
    for (const [nom, e, avant, avantRelais] of cas) {
        assert.equal(TexteEchec(e, null, null, t), avant, nom);
        assert.equal(TexteEchec(e, null, RELAIS, t), avantRelais, nom);
        assert.equal(TexteEchec(e, APRES, null, t), APRES, nom);
        assert.equal(TexteEchec(e, APRES, RELAIS, t), APRES, nom);
    }
    assert.match(t('SaisieInterrompue'), /n’est pas confirmé/);
});
