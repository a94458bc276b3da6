// The campaign: the ordered list of missions read from the mission list files, with their
// folders, codes, allies, dependencies and types.
#pragma once

class DocumentoMsb;

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

enum TipoMision : int32_t { kMisionPrincipal = 0, kMisionBonus = 1, kMisionTutorial = 2 };

struct EntradaMision {
    std::string mis;
    std::string dir;
    int32_t idTitulo = 0;
    const char* titulo = nullptr; // belongs to the string table
    std::vector<std::string> aliados;
    std::optional<std::string> rolling;
    char claveFacil[6] = {};
    char claveNormal[6] = {};
    char claveDificil[6] = {};
    std::optional<std::string> dependeDe;
    std::string ficheroProgreso;
    int32_t conceptosPuntua = 0;
    int32_t tipo = kMisionPrincipal;
    // The mission file the list names and the data lack; empty while it is there.
    std::string ficheroFalta;

    int32_t GetNumAliados() const { return int32_t(aliados.size()); }
};

class ListaMisiones {
public:
    // Reads MISIONES.DAT, then the extra list of the install paths; 1 (and an empty list) when the
    // last entry read lacks MIS or a list does not parse.
    int Load();
    // Appends the entries of "DATA\MISIONES\<nombre>", text or compiled; a missing file adds
    // nothing. 1 when the file does not parse (reported with its name and the reason) or its last
    // entry lacks MIS, else 0.
    int LoadFichero(const char* nombre);
    // Appends the entries of a list text already in memory (same result as LoadFichero).
    int LoadTexto(const char* texto, size_t tamano);
    // Notes in each entry whether its mission file (DATA\MISIONES\<dir>\<mis>.MIS, loose or in an
    // archive) is there, naming each missing one on the error output; the number missing.
    int CompruebaFicheros();
    // Why the entry cannot be played, in the string table's words; empty when it can.
    static std::string GetMotivoNoJugable(const EntradaMision& e);
    void Free();

    bool IsCargada() const { return cargada; }
    int32_t GetNumMisiones() const { return int32_t(entradas.size()); }
    EntradaMision* GetMision(int indice) const;
    int FindMision(const char* mis, const char* dir) const;
    int FindMisionPorClave(const char* clave) const;
    const char* GetRolling(const char* dir, const char* mis) const;
    const char* GetClave(int indice, int dificultad) const;
    int GetValorMision(int indice) const;
    bool EsPrincipal(int indice) const;
    bool GetValorMisionB(int indice) const;
    bool EsTutorial(int indice) const;
    bool EsDependiente(int indice) const;
    int FindDependiente(int indice) const;
    int SiguientePrincipal(int indice) const;

    bool cargada = false;
    std::vector<std::unique_ptr<EntradaMision>> entradas;

private:
    int IndiceDeMis(const std::string& mis) const;
    // Appends the entries of a document's root and frees the document.
    int LeeDocumento(DocumentoMsb* doc);
};

// The application manager's campaign list; null before it exists.
ListaMisiones* GetListaCampana();
