// The timetable's zoom: a whole number of steps from the default (step 0, factor 1), each "Zoom +" one step
// up, each "Zoom -" one step down, within the first and last step. The factor is computed from the step each
// time, never by multiplying the previous factor, so that coming back to step 0 gives exactly the factor 1 and
// every step always the same factor. The drawing scales the grid's places, its text and its days by it.

/** The factor of one step. */
export const FACTEUR_CRAN = 1.25;
/** The first step (factor 0.64, the timetable's text still some 8 px) and the last (factor 2.44). */
export const CRAN_MIN = -2;
export const CRAN_MAX = 4;

/** The factor of a step: FACTEUR_CRAN to its power, 1 at step 0; a step past the ends counts as the end. */
export function FacteurZoom(cran: number): number {
    return FACTEUR_CRAN ** CranBorne(cran);
}

/** The step within the ends (a step that is not a whole number goes to the default). */
export function CranBorne(cran: number): number {
    if (!Number.isInteger(cran)) return 0;
    return Math.min(CRAN_MAX, Math.max(CRAN_MIN, cran));
}

/** Whether a step in `sens` (+1 up, -1 down) from `cran` stays within the ends: its button is active. */
export function CranPossible(cran: number, sens: 1 | -1): boolean {
    const c = CranBorne(cran);
    return CranBorne(c + sens) !== c;
}

/** The step after one press in `sens`: the same at the end it reaches. */
export function CranSuivant(cran: number, sens: 1 | -1): number {
    return CranBorne(CranBorne(cran) + sens);
}
