// What the program asks of its data: every data file opened, structured-text key read with a
// default, string looked up and global parameter read, and whether the data held it. Nothing
// listens unless someone sets a listener (the demo data's completeness test does).
#pragma once

#include <cstdint>

enum TipoLectura { LECTURA_FICHERO, LECTURA_CLAVE, LECTURA_CADENA, LECTURA_PARAMETRO };

struct RegistroLecturas {
    virtual void Lectura(TipoLectura tipo, const char* nombre, bool hallada) = 0;
    virtual ~RegistroLecturas() = default;
};

// The listener, or null for none; returns the one it replaces.
RegistroLecturas* SetRegistroLecturas(RegistroLecturas* r);
void AnotaLectura(TipoLectura tipo, const char* nombre, bool hallada);
bool HayRegistroLecturas();
// The same for a four-character identifier (first character in the high byte), told after a
// prefix that says where it is looked up.
void AnotaLecturaId(TipoLectura tipo, const char* prefijo, uint32_t id, bool hallada);
