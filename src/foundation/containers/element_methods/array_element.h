// Helpers shared by the element methods of the array families.
//
// TracerElement gives the dump of one element whose value is one line of text:
//   OuvrirBloc("Element", TexteType), the level raised by one, TracerValeur("Valeur", TexteValeur), the level
//   lowered by one, FermerBloc("Element"); the texts concatenated. A nil tracer means the default tracer.
// With a tracer at level 0, no counter and no time stamp, the Cardinal 7 gives "CARDINAL" then
// "  Valeur = 7", each line ended by CR LF.
#pragma once

#include <string>
#include <string_view>

class TCustomTraceur;

namespace detail {

std::string TracerElement(std::string_view TexteType, std::string_view TexteValeur, TCustomTraceur* Traceur);

}  // namespace detail
