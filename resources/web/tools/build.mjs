// Bundles the client of each web space into a classic script under its served name, and the node tests.
//
//   node tools/build.mjs --sortie <wwwroot folder> [--tests <folder>]
//
// The scripts are deterministic for given sources and package versions (no time stamps, no paths), so
// the digests the server checks follow the sources.
import { build } from 'esbuild';
import { readdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const racine = join(dirname(fileURLToPath(import.meta.url)), '..');
const args = process.argv.slice(2);
const option = (nom) => {
    const i = args.indexOf(nom);
    return i >= 0 ? args[i + 1] : undefined;
};
const sortie = option('--sortie');
const tests = option('--tests');
if (!sortie && !tests) {
    console.error('usage: build.mjs --sortie <wwwroot folder> [--tests <folder>]');
    process.exit(2);
}

// Space script and its served name.
const espaces = {
    Accueil: 'Accueil-32042.js',
    Enseignant: 'Enseignant-50298.js',
    Etudiant: 'Etudiant-50298.js',
    Invite: 'Invite-50298.js',
    KRN: 'KRN-50298.js',
};

const commun = { bundle: true, target: 'es2020', legalComments: 'none', logLevel: 'warning', charset: 'ascii' };

if (sortie) {
    await Promise.all(
        Object.entries(espaces).map(([espace, servi]) =>
            build({
                ...commun,
                entryPoints: [join(racine, 'src', 'espaces', `${espace}.ts`)],
                outfile: join(sortie, servi),
                format: 'iife',
                platform: 'browser',
                minify: true,
                banner: { js: `/* Client de l'espace ${espace} */` },
            }),
        ),
    );
}

if (tests) {
    const fichiers = readdirSync(join(racine, 'test')).filter((f) => f.endsWith('.test.ts'));
    await build({
        ...commun,
        entryPoints: fichiers.map((f) => join(racine, 'test', f)),
        outdir: tests,
        outExtension: { '.js': '.mjs' },
        format: 'esm',
        platform: 'node',
    });
}
