// Installs the table units of the reference tables (.CIV, .CAL, .JRF, .MAD, .PAY, .LIE, .FMR, .SFM, .STP,
// .RFM, .LCL, .LSL) in place of their stand-ins, family 03's executor of server-pushed requests, and the
// links with the base parameters and the preferences block (liens_parametres.h).
#pragma once

void InstallerUnitesReference();
