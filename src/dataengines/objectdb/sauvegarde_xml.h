// ISauvegardeXML: the XML-export interface of the object database, answered by bases, tables, indexes,
// columns and articles. SaveToXMLNode adds the object's element under Noeud and hands it back in Element.
// Modes: 0 referential, 1 schema, 2 data (what each object writes in each mode is given with the object).
//
// The documents are pugixml DOMs built in memory; the export only adds elements, attributes and texts.
// No document type definition or external entity is ever read by the object database.
#pragma once

#include <cstdint>

#include <pugixml.hpp>

#include "foundation/object/interface.h"

struct ISauvegardeXML : virtual IInterface {
    static constexpr TGUID IID = TGUID::Lire("{5C0B3F6A-2E41-4D7A-9B13-7A6E0C1D9F24}");
    virtual void SaveToXMLNode(pugi::xml_node Noeud, uint8_t Mode, pugi::xml_node& Element) = 0;

  protected:
    ~ISauvegardeXML() = default;
};
