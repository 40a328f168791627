// Installs the table units of the subjects, subject relations, resource subjects, typologies, curricula,
// modules, curriculum modules, subject contributions and contribution periods in place of their stand-ins.
#pragma once

void InstallerUnitesCurricula();
