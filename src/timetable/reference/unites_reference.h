// Installs the table units of the reference tables (.CIV, .CAL, .JRF, .MAD, .PAY, .LIE, .FMR, .SFM, .STP,
// .RFM, .LCL, .LSL) in place of their stand-ins, and family 03's executor of server-pushed requests.
#pragma once

void InstallerUnitesReference();
