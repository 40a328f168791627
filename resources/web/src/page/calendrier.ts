// Weeks, days and places of the timetable year (pure computations, tested under node).
//
// Week k (1..52) starts on the first date of the year + 7 (k - 1) days; day d of a week is that start + d
// days; a place p is day floor(p / places per day) at place p mod places per day. Week sets are texts of
// 52 characters "0"/"1" (character k - 1 for week k).

export const NOMBRE_SEMAINES = 52;

export function AjouterJours(date: Date, jours: number): Date {
    return new Date(date.getFullYear(), date.getMonth(), date.getDate() + jours);
}

export function DebutSemaine(premiereDate: Date, semaine: number): Date {
    return AjouterJours(premiereDate, 7 * (semaine - 1));
}

export function DateDePlace(premiereDate: Date, semaine: number, place: number, placesParJour: number): Date {
    return AjouterJours(DebutSemaine(premiereDate, semaine), Math.floor(place / Math.max(1, placesParJour)));
}

export function JourEtPlace(place: number, placesParJour: number): { jour: number; place: number } {
    const p = Math.max(1, placesParJour);
    return { jour: Math.floor(place / p), place: place % p };
}

/** Index of the weekday, Monday 0 to Sunday 6. */
export function IndiceJourSemaine(date: Date): number {
    return (date.getDay() + 6) % 7;
}

/** The week of the year that holds a date (1..52), or 0 when the date is outside the year. */
export function SemaineDeDate(premiereDate: Date, date: Date): number {
    const debut = Date.UTC(premiereDate.getFullYear(), premiereDate.getMonth(), premiereDate.getDate());
    const jour = Date.UTC(date.getFullYear(), date.getMonth(), date.getDate());
    const k = Math.floor((jour - debut) / 86400000 / 7) + 1;
    return k >= 1 && k <= NOMBRE_SEMAINES ? k : 0;
}

/** The ISO 8601 week number of a date (the calendar numbers some institutions keep). */
export function NumeroCalendaire(date: Date): number {
    const d = new Date(Date.UTC(date.getFullYear(), date.getMonth(), date.getDate()));
    const jour = d.getUTCDay() || 7;
    d.setUTCDate(d.getUTCDate() + 4 - jour);
    const debutAnnee = Date.UTC(d.getUTCFullYear(), 0, 1);
    return Math.ceil(((d.getTime() - debutAnnee) / 86400000 + 1) / 7);
}

export function DeuxChiffres(n: number): string {
    return String(n).padStart(2, '0');
}

export function JourMois(date: Date): string {
    return `${DeuxChiffres(date.getDate())}/${DeuxChiffres(date.getMonth() + 1)}`;
}

export function DateComplete(date: Date): string {
    return `${JourMois(date)}/${date.getFullYear()}`;
}

export function DansEnsemble(ensemble: string, semaine: number): boolean {
    return ensemble.charAt(semaine - 1) === '1';
}

export function EnsembleVide(): string {
    return '0'.repeat(NOMBRE_SEMAINES);
}

export function EnsembleDe(semaines: Iterable<number>): string {
    const t = EnsembleVide().split('');
    for (const k of semaines) if (k >= 1 && k <= NOMBRE_SEMAINES) t[k - 1] = '1';
    return t.join('');
}

export function SemainesDe(ensemble: string): number[] {
    const r: number[] = [];
    for (let k = 1; k <= NOMBRE_SEMAINES; k++) if (DansEnsemble(ensemble, k)) r.push(k);
    return r;
}

export function Intersection(a: string, b: string): string {
    let r = '';
    for (let i = 0; i < NOMBRE_SEMAINES; i++) r += a.charAt(i) === '1' && b.charAt(i) === '1' ? '1' : '0';
    return r;
}

/** The week to show first: the first week of the set at or after the given one, else the last before it. */
export function SemaineInitiale(ensemble: string, courante: number): number {
    for (let k = Math.max(1, courante); k <= NOMBRE_SEMAINES; k++) if (DansEnsemble(ensemble, k)) return k;
    for (let k = Math.min(NOMBRE_SEMAINES, courante); k >= 1; k--) if (DansEnsemble(ensemble, k)) return k;
    return 0;
}

/** The next (sens 1) or previous (sens -1) week of the set, or 0 when there is none. */
export function SemaineVoisine(ensemble: string, semaine: number, sens: 1 | -1): number {
    for (let k = semaine + sens; k >= 1 && k <= NOMBRE_SEMAINES; k += sens) if (DansEnsemble(ensemble, k)) return k;
    return 0;
}

/** Whether day d (0-based from the first date) of week k is a holiday, from the 365-character text. */
export function EstFerie(joursFeries: string, semaine: number, jour: number): boolean {
    return joursFeries.charAt(7 * (semaine - 1) + jour) === '1';
}
