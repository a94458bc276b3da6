// The string table: the texts shown to the player, looked up by four-character identifier.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Packs up to four characters, the first in the highest byte ("DIFF" is 0x44494646); an empty
// text gives 0, which no entry has.
uint32_t IdCadena(const char* texto);

class TablaCadenas {
public:
    static constexpr size_t kMaxTexto = 255;

    // Empties the table and reads the file; 1 when it cannot be read (the table is then empty and
    // not loaded).
    int Load(const char* ruta);
    // The same for "%s%s" of a folder and a name.
    int Load(const char* carpeta, const char* nombre);
    // Reads entries from text in memory (what Load does with the file's bytes).
    void LoadTexto(const char* datos, size_t tamano);
    void Clear();
    bool IsCargada() const { return cargada_; }
    size_t GetNumEntradas() const { return entradas_.size(); }

    // The text of the first entry with the identifier, or the shared " " when the table is not
    // loaded or has no such entry; "falta" (may be null) gets 1 then, else 0.
    const char* GetCadena(uint32_t id, uint32_t* falta = nullptr) const;
    const char* GetCadenaNombre(const char* nombre, uint32_t* falta = nullptr) const;

private:
    struct Entrada {
        uint32_t id;
        std::string texto;
    };
    std::vector<Entrada> entradas_;
    bool cargada_ = false;
};

// Packs the first four characters of a text, first character in the high byte; 0 when empty.
int32_t EmpaquetaIdTexto(const char* texto);

extern TablaCadenas* g_TablaCadenas;

// The number of "%s" in a format that holds no other conversion ("%%" is a plain '%'); -1 when it
// holds any other, or a '%' that ends it.
int CuentaTextosFormato(const char* formato);

// A notice's format from a table: the text under "clave" when it is not empty and holds as many "%s" as the
// built-in "porDefecto" and no other conversion, else "porDefecto". A table is data and must not
// steer printf; the compiler checks the arguments against "porDefecto".
const char* FormatoTabla(const TablaCadenas* tabla, const char* clave, const char* porDefecto)
    __attribute__((format_arg(3)));
// The same from the global table.
const char* FormatoAviso(const char* clave, const char* porDefecto) __attribute__((format_arg(2)));
