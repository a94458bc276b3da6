// Structured-text look-ups shared by the readers: a child taken from an overriding node first,
// and a section given inline or in a file of its own.
#pragma once

class DocumentoMsb;
class NodoMsb;

// The child of that name of the overriding node when it has one, else the node's (null when the
// node is null).
const NodoMsb* FindHijoPreferente(const NodoMsb* nodo, const NodoMsb* preferente, const char* nombre);

// When the node has a child clave naming a file (prefix + its text, up to 259 characters), that
// document is opened: its root is the section and the caller frees the document with
// ParserMsb::FreeDocumento; true. Otherwise the section is the child seccion, no document, false.
bool LeeSeccionOFichero(const NodoMsb* nodo, const char* seccion, const char* clave, const char* prefijo,
                        const NodoMsb*& resultado, DocumentoMsb*& documento);
