// Script of the home page: defines the page shell's `Start`.
import { DemarrerAccueil } from '../page/accueil';
import { ExposerStart } from '../page/demarrage';

ExposerStart(DemarrerAccueil);
