// Script of the space "Etudiant": defines the page shell's `Start`.
import { ExposerStart } from '../page/demarrage';
import { PageEspace } from '../page/espace';

ExposerStart((ctx) => new PageEspace(ctx).Demarrer());
