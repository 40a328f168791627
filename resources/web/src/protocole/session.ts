// The client side of a numbered session with the server.
//
// Every call is a POST of "appelfonction" with the form fields espace, utilisateur, nomdefonction,
// parametre (the coded request), session (0 for the first call), numeroordrecommunication and cryptage.
// The answer is framed as: session number, "##", the coded order number, "&&", the coded answer.
// Before secure authentication requests and answers travel in integrity envelopes without key (mode 2);
// the server's order numbers are enciphered without key, and ours, from the second call on, with the
// second challenge ("ChallengeBis" of the parameters, which only the opener of the session received), so
// that nobody else can drive the session. After it, both use the session key (key 1), requests in mode 2
// (word "Controle") or enciphered (word "AES", used for the password change), order numbers are
// enciphered with it. The server checks our order numbers: each call sends one more than the highest
// number seen, within the server's window of nine.
// Calls run one at a time, in the order they were made.
import { ChiffrerChargeSession, DechiffrerChargeSession, SourceAleatoire, aleatoireNavigateur, VersTexteOctets } from './codage';

export const CRYPTAGE_AES = 'AES';
export const CRYPTAGE_CONTROLE = 'Controle';

export interface ReponseTramee {
    session: number;
    ordre: string;
    charge: string;
}

/** Cuts a framed answer; null when it is not one. */
export function DecouperReponse(texte: string): ReponseTramee | null {
    const diese = texte.indexOf('##');
    if (diese < 0) return null;
    const numero = texte.slice(0, diese);
    if (!/^[0-9]+$/.test(numero)) return null;
    const reste = texte.slice(diese + 2);
    const et = reste.indexOf('&&');
    if (et < 0) return null;
    return { session: parseInt(numero, 10), ordre: reste.slice(0, et), charge: reste.slice(et + 2) };
}

/** Sends one form and answers the body text; rejects on a transport failure. */
export type Transport = (champs: Record<string, string>) => Promise<string>;

export const transportNavigateur: Transport = async (champs) => {
    const reponse = await fetch('appelfonction', {
        method: 'POST',
        headers: { 'Content-Type': 'application/x-www-form-urlencoded' },
        body: new URLSearchParams(champs).toString(),
        credentials: 'same-origin',
        cache: 'no-store',
    });
    if (!reponse.ok) throw new Error(`HTTP ${reponse.status}`);
    // The server's texts are ISO-8859-1 bytes; only hexadecimal digits travel in coded answers.
    const octets = new Uint8Array(await reponse.arrayBuffer());
    let texte = '';
    for (const o of octets) texte += String.fromCharCode(o);
    return texte;
};

export class ErreurSession extends Error {
    constructor(
        message: string,
        // 'refusee': the server could not open a session (all its places taken).
        readonly genre: 'transport' | 'refus' | 'session' | 'refusee',
    ) {
        super(message);
    }
}

export class SessionClient {
    numero = 0;
    private cle: string | null = null;
    private cleBis: string | null = null;
    private ordre = 0;
    private file: Promise<unknown> = Promise.resolve();

    constructor(
        readonly espace: number,
        private readonly transport: Transport = transportNavigateur,
        private readonly aleatoire: SourceAleatoire = aleatoireNavigateur,
    ) {}

    get authentifiee(): boolean {
        return this.cle !== null;
    }

    /** From now on payloads and order numbers are coded with the session key. */
    Authentifier(cleSession: string): void {
        this.cle = cleSession;
    }

    /** The second challenge of the session's parameters: our order numbers prove it until authentication. */
    Lier(challengeBis: string): void {
        this.cleBis = challengeBis || null;
    }

    /** Forgets the session: the next call opens a new one. */
    Oublier(): void {
        this.numero = 0;
        this.cle = null;
        this.cleBis = null;
        this.ordre = 0;
    }

    get dernierOrdre(): number {
        return this.ordre;
    }

    /** Calls a function with a request document; answers the decoded answer text ("" for an empty root). */
    Appeler(fonction: string, requete: string, cryptage: string = CRYPTAGE_CONTROLE): Promise<string> {
        const appel = this.file.then(() => this.appelerMaintenant(fonction, requete, cryptage));
        this.file = appel.catch(() => undefined);
        return appel;
    }

    /** The form fields of one call (exposed for the tests). */
    Champs(fonction: string, requete: string, cryptage: string, ordre: number): Record<string, string> {
        const cle = this.cle ?? '';
        const texte = VersTexteOctets(requete);
        const parametre =
            this.cle !== null && cryptage === CRYPTAGE_AES
                ? ChiffrerChargeSession(texte, cle, 1, this.aleatoire)
                : ChiffrerChargeSession(texte, cle, 2, this.aleatoire);
        return {
            espace: String(this.espace),
            utilisateur: '',
            nomdefonction: fonction,
            parametre,
            session: String(this.numero),
            numeroordrecommunication: ChiffrerChargeSession(String(ordre), this.cle ?? this.cleBis ?? '', 1, this.aleatoire),
            cryptage: this.cle !== null ? cryptage : CRYPTAGE_CONTROLE,
        };
    }

    /** Reads a framed answer and updates the session; answers the decoded text. */
    Lire(texte: string): string {
        const trame = DecouperReponse(texte);
        if (trame === null) throw new ErreurSession('réponse vide ou refusée', 'refus');
        if (trame.session === 0)
            throw new ErreurSession('session refusée par le serveur', this.numero === 0 ? 'refusee' : 'session');
        if (this.numero !== 0 && trame.session !== this.numero)
            throw new ErreurSession('réponse d’une autre session', 'session');
        const cle = this.cle ?? '';
        const ordre = DechiffrerChargeSession(trame.ordre, cle, 1);
        if (!/^[0-9]+$/.test(ordre)) throw new ErreurSession('numéro d’ordre illisible', 'session');
        const charge = DechiffrerChargeSession(trame.charge, cle, 2);
        if (charge === '') throw new ErreurSession('réponse illisible', 'session');
        this.numero = trame.session;
        this.ordre = Math.max(this.ordre, parseInt(ordre, 10));
        return charge;
    }

    private async appelerMaintenant(fonction: string, requete: string, cryptage: string): Promise<string> {
        // A refused order number (an answer lost on the way moved the server's count) is tried once more
        // with the next number.
        for (let essai = 0; ; essai++) {
            const ordre = this.ordre + 1;
            let texte: string;
            try {
                texte = await this.transport(this.Champs(fonction, requete, cryptage, ordre));
            } catch (e) {
                this.ordre = ordre;
                throw new ErreurSession(String(e), 'transport');
            }
            if (texte === '' && (this.cle !== null || this.cleBis !== null) && essai === 0) {
                this.ordre = ordre;
                continue;
            }
            return this.Lire(texte);
        }
    }
}
