// The functions as the pages call them: what travels for the secure identification, the tab password and
// the password change (never the password nor its bare digest), and the size of an unavailability entry.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import './outils';
import { CalculerMD5, ChiffrerChargeSession, DechiffrerChargeSession } from '../src/protocole/codage';
import { ErreurSession, SessionClient } from '../src/protocole/session';
import { Appels } from '../src/page/appels';
import { EnsembleDe } from '../src/page/calendrier';

const MDP = 'Motdepasse1';
const K1 = 'Cle1Cle1Cle1Cle1';
const K2 = 'Defi2Defi2Defi22';
const K3 = 'Onglet3Onglet333';

/** Answers each function as the server would, remembering every form sent. */
function serveur() {
    const envois: Record<string, string>[] = [];
    let cle: string | null = null;
    let ordre = 0;
    const transport = async (champs: Record<string, string>) => {
        envois.push(champs);
        const k = cle ?? '';
        const requete = DechiffrerChargeSession(champs.parametre, k, cle !== null && champs.cryptage === 'AES' ? 1 : 2);
        const f = champs.nomdefonction;
        let corps = '';
        if (f === 'FonctionIdentificationSecurise')
            corps = `<LISTE><NOM T="3">DUPONT</NOM><NUMERO T="3">4</NUMERO></LISTE><Challenge T="3">${K2}</Challenge>`;
        else if (f === 'FonctionAuthentificationSecurise') {
            const defi = /<Challenge T="3">([^<]*)</.exec(requete)?.[1] ?? '';
            corps = DechiffrerChargeSession(defi, MDP, 1) === K2
                ? `<IDENTIFICATION><ISIDENTIFIED T="2">true</ISIDENTIFIED><Cle T="3">${ChiffrerChargeSession(K1, MDP, 1)}</Cle></IDENTIFICATION>`
                : '<IDENTIFICATION/>';
        } else if (f === 'FonctionMotDePasseOngletValide') {
            const defi = /<Challenge T="3">([^<]*)</.exec(requete)?.[1] ?? '';
            corps = DechiffrerChargeSession(defi, 'onglet', 1) === K3 ? '<PARAMETRE><VALIDE T="2">true</VALIDE></PARAMETRE>' : '<PARAMETRE/>';
        } else if (f === 'FonctionChangerMotDePasse' || f === 'SaisieIndisponibilites') corps = '<Traitement N="3"/>';
        const texte = `<?xml version="1.0" encoding="iso-8859-1"?><${f}Reponse>${corps}</${f}Reponse>`;
        ordre++;
        const reponse = '2##' + ChiffrerChargeSession(String(ordre), k, 1) + '&&' + ChiffrerChargeSession(texte, k, 2);
        if (f === 'FonctionAuthentificationSecurise' && corps.includes('ISIDENTIFIED')) cle = K1;
        return reponse;
    };
    return { envois, transport, requetes: () => envois.map((c) => c.parametre) };
}

test('secure identification: a wrong password is refused, the right one gives the session key', async () => {
    const s = serveur();
    const session = new SessionClient(0, s.transport);
    const appels = new Appels(session);
    const { liste, challenge } = await appels.IdentificationSecurise(1, '*');
    assert.deepEqual([liste.noms, liste.numeros, challenge], [['DUPONT'], [4], K2]);
    assert.equal(await appels.AuthentificationSecurise(4, challenge, 'faux'), null);
    assert.equal(session.authentifiee, false);
    const cleCodee = await appels.AuthentificationSecurise(4, challenge, MDP);
    assert.ok(cleCodee);
    assert.equal(session.authentifiee, true);
    assert.equal(DechiffrerChargeSession(cleCodee!, MDP, 1), K1, 'the kept key checks the current password');

    assert.equal(await appels.MotDePasseOnglet(5, K3, 'onglet'), true);
    assert.equal(await appels.MotDePasseOnglet(5, K3, 'autre'), false);
    assert.equal(await appels.ChangerMotDePasse('Nouveau2'), 3);

    // Nothing sent holds a password or the digest of one, whatever the coding.
    const secrets = [MDP, 'Nouveau2', 'onglet', 'faux'].flatMap((m) => [m, CalculerMD5(m), CalculerMD5(m).toLowerCase()]);
    for (const champs of s.envois) {
        const clair = [DechiffrerChargeSession(champs.parametre, '', 2), DechiffrerChargeSession(champs.parametre, K1, 2)];
        for (const texte of [...Object.values(champs), ...clair])
            for (const secret of secrets) assert.ok(!texte.includes(secret), `${champs.nomdefonction} carries ${secret}`);
    }
    const changement = s.envois.find((c) => c.nomdefonction === 'FonctionChangerMotDePasse')!;
    assert.equal(changement.cryptage, 'AES');
    assert.match(DechiffrerChargeSession(changement.parametre, K1, 1), /<MotDePasseNouveau T="3">Nouveau2<\/MotDePasseNouveau>/);
});

test('an unavailability entry of a whole week stays well under the 16 KiB body limit', async () => {
    const s = serveur();
    const appels = new Appels(new SessionClient(0, s.transport));
    const semaines = EnsembleDe(Array.from({ length: 52 }, (_, i) => i + 1));
    const jours = [1, 2, 3, 4, 5, 6, 7].map((g) => ({
        genre: g,
        libelle: 'Mercredi',
        demiJours: [0, 1, 2].map((d) => ({ genre: d, libelle: 'ApresMidi', indisponible: semaines, partiel: semaines, travail: semaines })),
    }));
    assert.equal(await appels.SaisieIndisponibilites(jours), 3);
    const envoi = s.envois[0];
    assert.ok(new URLSearchParams(envoi).toString().length < 12 * 1024);
    const texte = DechiffrerChargeSession(envoi.parametre, '', 2);
    assert.equal((texte.match(/<DemiJour /g) ?? []).length, 21);
    assert.match(texte, /<Jour G="1" L="Mercredi"><DemiJour G="0" L="ApresMidi"><Indisponibilite T="8">1{52}<\/Indisponibilite><PartiellementIndisponible T="8">1{52}<\/PartiellementIndisponible><\/DemiJour>/);
});

// A list or timetable call the server refuses (a session it no longer holds, a call without a session) is a
// failure the page says, never an empty list: the error answer (session 0), and an answer framed with nothing
// in it (what the server gave such a call before it refused it as such), both reject.
test('a refused list or timetable call rejects, never reads as an empty list', async () => {
    const erreur = '0##0&&' + ChiffrerChargeSession('<?xml version="1.0" encoding="iso-8859-1"?><ErreurReponse/>', '', 2);
    const vide = '3##' + ChiffrerChargeSession('2', '', 1) + '&&' + ChiffrerChargeSession('', '', 2);
    const selection = { genre: 1, numero: 4, position: 0 };
    for (const [nom, reponse, numero, genre] of [
        ['error answer, no session', erreur, 0, 'refusee'],
        ['error answer, a session', erreur, 3, 'session'],
        ['nothing in it, no session', vide, 0, 'session'],
        ['nothing in it, a session', vide, 3, 'session'],
    ] as const) {
        for (const appel of ['liste', 'emploi du temps'] as const) {
            const session = new SessionClient(1, async () => reponse);
            session.numero = numero;
            const appels = new Appels(session);
            const promesse = appel === 'liste' ? appels.ListeRessources(1, 0, '*') : appels.EmploiDuTemps(selection, 10, 0);
            await assert.rejects(promesse, (e: unknown) => e instanceof ErreurSession && e.genre === genre, `${nom}, ${appel}`);
        }
    }
});
