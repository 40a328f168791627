// Installs the table units of the course groupings and the course memos in place of their stand-ins.
#pragma once

void InstallerUnitesMemosCours();
