// The shipped space scripts (their folder in TV_WWWROOT): classic scripts that define the shell's global
// `Start`, and that hold none of the ways to put markup or code built from data into the page.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { runInNewContext } from 'node:vm';

const dossier = process.env.TV_WWWROOT;
const scripts = ['Accueil-32042.js', 'Enseignant-50298.js', 'Etudiant-50298.js', 'Invite-50298.js', 'KRN-50298.js'];

test('each space script defines Start', { skip: !dossier && 'TV_WWWROOT not set' }, () => {
    for (const nom of scripts) {
        const code = readFileSync(join(dossier!, nom), 'latin1');
        const global: Record<string, unknown> = {};
        global.globalThis = global;
        global.window = global;
        runInNewContext(code, global, { filename: nom });
        assert.equal(typeof global.Start, 'function', nom);
        assert.equal((global.Start as (...a: number[]) => void).length, 3, nom);
        assert.ok(/^[\x09\x0a\x0d\x20-\x7e]*$/.test(code), `${nom} is plain ASCII, whatever the page's character set`);
        for (const interdit of ['innerHTML', 'outerHTML', 'insertAdjacentHTML', 'document.write', 'eval(', 'new Function'])
            assert.ok(!code.includes(interdit), `${nom} uses ${interdit}`);
    }
});
